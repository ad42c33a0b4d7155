#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Names one playing sound. A handle goes stale when its sound ends or is
// stopped; a stale handle never reaches a later sound that reused the voice.
struct VoiceHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0: no voice
  explicit operator bool() const { return generation != 0; }
  bool operator==(const VoiceHandle&) const = default;
};

struct PlayParams {
  float volume = 1;  // 0..1
  // Playback rate: 2 plays twice as fast, an octave up. Kept in [1/64, 64].
  float pitch = 1;
  bool loop = false;
};

// Renders playing voices into interleaved stereo float frames at its own rate.
// The game thread starts and stops voices while the device thread calls Mix;
// one mutex guards the voices, and Mix neither allocates nor frees: voices are
// made up front, and clips of finished voices are let go on the game thread
// (Collect, Play). Mono clips go to both channels at full level.
class Mixer {
 public:
  static constexpr int kChannels = 2;
  static constexpr int kDefaultVoices = 32;
  // A stopped voice fades out over this long instead of cutting (a click).
  static constexpr double kStopFadeSeconds = 0.004;

  explicit Mixer(int sampleRate = AudioClip::kDefaultSampleRate, int maxVoices = kDefaultVoices);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int sampleRate() const { return sampleRate_; }
  int maxVoices() const { return static_cast<int>(voices_.size()); }

  // Starts the clip from its beginning. A null or empty clip starts nothing
  // and gives an empty handle. With every voice busy the oldest one-shot (else
  // the oldest loop) gives way, with a warning the first time.
  VoiceHandle Play(std::shared_ptr<const AudioClip> clip, const PlayParams& params = {});
  // Ends at once for IsPlaying; the sound itself fades out over kStopFadeSeconds.
  void Stop(VoiceHandle voice);
  void StopAll();
  bool IsPlaying(VoiceHandle voice) const;
  int playingCount() const;

  // Changes to a playing voice; ignored for a stale handle.
  void SetVolume(VoiceHandle voice, float volume);
  void SetPitch(VoiceHandle voice, float pitch);
  void SetLoop(VoiceHandle voice, bool loop);

  // Scales the sum of every voice, 0..1.
  void SetMasterVolume(float volume);
  float masterVolume() const;

  // Overwrites `frames` interleaved stereo frames (2 x frames floats) with the
  // sum of the playing voices, clamped to [-1, 1]. Called on the device thread.
  void Mix(float* out, int frames);
  // Moves every voice on by `seconds` without producing sound, exactly as Mix
  // would; fractions of a frame carry over to the next call.
  void Advance(double seconds);
  // Lets go of the clips of voices that have ended. Game thread.
  void Collect();

 private:
  enum class State : uint8_t { Free, Playing, Stopping, Done };
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // in clip samples
    double step = 1;      // clip samples per output frame
    float volume = 1;
    float pitch = 1;
    float fade = 1;  // gain of a stopping voice, falling to 0
    bool loop = false;
    State state = State::Free;
    uint32_t generation = 0;
    uint64_t order = 0;  // when it started, for choosing one to give way
  };

  void Render(float* out, int frames);
  Voice* Find(VoiceHandle voice);
  const Voice* Find(VoiceHandle voice) const;
  int ChooseSlot(bool& stole) const;
  double StepFor(const AudioClip& clip, float pitch) const;

  const int sampleRate_;
  const float fadeStep_;  // per frame
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  float master_ = 1;
  uint64_t nextOrder_ = 1;
  double carry_ = 0;  // frames Advance has not yet run
  bool warnedFull_ = false;
  std::vector<std::shared_ptr<const AudioClip>> released_;  // game thread only
};

}  // namespace engine
