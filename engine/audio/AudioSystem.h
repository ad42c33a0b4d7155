#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"

namespace engine {

class Engine;

struct AudioOptions {
  int sampleRate = AudioClip::kDefaultSampleRate;  // Hz
  int maxVoices = Mixer::kDefaultVoices;
  // Frames the device asks for at a time: 512 is about 11 ms at 48 kHz.
  int bufferFrames = 512;
  // False: never touch SDL; use the silent device (tests, tools).
  bool useDevice = true;
  // Set: the mix goes to this WAV file, paced by the frames, and not to a speaker.
  std::filesystem::path recordTo{};
};

// The game's sound: a mixer, the device it plays through, and a record of the
// clips started. The program makes one and hands it to its engine:
//   AudioSystem& audio = engine.AddService(std::make_unique<AudioSystem>(options));
// AudioSource components find it through their engine; without one they stay
// quiet. Tools may also drive one alone, calling Update themselves.
class RecordingAudioDevice;

class AudioSystem : public EngineService, public Tracked {
 public:
  // How many started clip names the record keeps (the newest).
  static constexpr size_t kStartedHistory = 512;

  explicit AudioSystem(AudioOptions options = {});
  ~AudioSystem() override;

  // In an engine: Update with the real seconds of each of its frames, from
  // its render phase, taken from its exact clock so that a recording keeps
  // step with it.
  void OnRegistered(Engine& engine) override;
  void OnRender() override;
  // Once per game frame when alone: the silent device moves voices on by
  // `seconds`; either device lets go of clips of finished voices.
  void Update(double seconds);

  // Starts a sound and notes the clip's name in the record.
  VoiceHandle Play(std::shared_ptr<const AudioClip> clip, const PlayParams& params = {});
  void Stop(VoiceHandle voice) { mixer_.Stop(voice); }
  void StopAll() { mixer_.StopAll(); }
  bool IsPlaying(VoiceHandle voice) const { return mixer_.IsPlaying(voice); }

  void SetMasterVolume(float volume) { mixer_.SetMasterVolume(volume); }
  float masterVolume() const { return mixer_.masterVolume(); }
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  Mixer& mixer() { return mixer_; }
  const Mixer& mixer() const { return mixer_; }
  bool silent() const { return device_->silent(); }
  const std::string& deviceName() const { return device_->name(); }

  // With recordTo: whether the file is still good, and completing it; the
  // error names the file and what failed. Finish is for the end of the run.
  bool recording() const { return recorder_ != nullptr; }
  const std::string& recordingError() const;
  bool FinishRecording();

  // Names of the clips started, oldest first.
  const std::deque<std::string>& startedClips() const { return started_; }
  int StartedCount(std::string_view clipName) const;
  void ClearStartedClips() { started_.clear(); }

 private:
  Mixer mixer_;  // before the device, which uses it until it is closed
  std::unique_ptr<AudioDevice> device_;
  RecordingAudioDevice* recorder_ = nullptr;  // device_, when recording
  std::deque<std::string> started_;
  Engine* engine_ = nullptr;
  double attachedClock_ = 0;  // its exact unscaled time at the last Update
  bool paused_ = false;
};

}  // namespace engine
