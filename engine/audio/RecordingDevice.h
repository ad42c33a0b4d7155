#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/WavWriter.h"

namespace engine {

// Sends the mix to a WAV file instead of a speaker, paced by the game's frame
// times rather than a sound card's clock: a run of any speed, headless too,
// leaves a file exactly as long as the time its frames covered.
class RecordingAudioDevice final : public AudioDevice {
 public:
  // Check ok() afterwards: the file may not have opened.
  RecordingAudioDevice(Mixer& mixer, const std::filesystem::path& path);

  bool silent() const override { return true; }
  const std::string& name() const override { return name_; }
  // Mixes the frames that bring the file up to the seconds seen so far; the
  // total is rounded once, so frame times never drift against the file.
  // While paused the voices hold and the file gets silence.
  void Update(double seconds) override;
  void SetPaused(bool paused) override { paused_ = paused; }

  // Completes the file. False, with error(), when any write failed.
  bool Finish();
  bool ok() const { return writer_.ok(); }
  const std::string& error() const { return writer_.error(); }
  uint64_t framesWritten() const { return writer_.framesWritten(); }

 private:
  Mixer& mixer_;
  WavWriter writer_;
  std::string name_;
  std::vector<float> buffer_;
  double seconds_ = 0;  // all the time seen
  long updates_ = 0;    // game frames seen
  bool paused_ = false;
};

}  // namespace engine
