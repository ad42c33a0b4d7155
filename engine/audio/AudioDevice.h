#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Mixer;

// Where the mixer's sound goes. A real device pulls frames from the mixer on
// its own thread; the silent device has no thread and moves the voices on by
// the game's frame times instead, so sounds still start, play and end on time.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // True when nothing reaches a speaker.
  virtual bool silent() const = 0;
  // A short description for the log: driver and device.
  virtual const std::string& name() const = 0;
  // Once per game frame, with the frame's real seconds.
  virtual void Update(double seconds) = 0;
  // Pausing holds every voice where it is (the app went to the background).
  virtual void SetPaused(bool paused) = 0;
};

class NullAudioDevice final : public AudioDevice {
 public:
  explicit NullAudioDevice(Mixer& mixer) : mixer_(mixer) {}
  bool silent() const override { return true; }
  const std::string& name() const override { return name_; }
  void Update(double seconds) override;
  void SetPaused(bool paused) override { paused_ = paused; }

 private:
  Mixer& mixer_;
  std::string name_ = "silent";
  bool paused_ = false;
};

// An SDL2 output stream: float32 stereo at the mixer's rate; SDL converts if
// the hardware wants something else. Opens the audio subsystem for its life.
class SdlAudioDevice final : public AudioDevice {
 public:
  // Null, with the reason in `whyNot`, when there is no usable output.
  static std::unique_ptr<SdlAudioDevice> Open(Mixer& mixer, int bufferFrames, std::string& whyNot);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  bool silent() const override { return false; }
  const std::string& name() const override { return name_; }
  void Update(double) override {}
  void SetPaused(bool paused) override;

 private:
  SdlAudioDevice(uint32_t id, std::string name) : id_(id), name_(std::move(name)) {}
  uint32_t id_;  // SDL_AudioDeviceID
  std::string name_;
};

// What the SDL device's callback does with each buffer it is asked to fill:
// `bytes` of float32 stereo frames straight from the mixer.
void FillDeviceBuffer(Mixer& mixer, uint8_t* stream, int bytes);

// The SDL device when there is one, else the silent device with one info line
// in the log saying why. Never fails.
std::unique_ptr<AudioDevice> OpenAudioDevice(Mixer& mixer, int bufferFrames);

}  // namespace engine
