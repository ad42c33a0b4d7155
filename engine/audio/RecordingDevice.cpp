/*
 * Writes the mix to a file at the pace of the game's frame times. Update works out how many sound
 * frames the file should hold by now and mixes or pads in chunks until it does. Finish closes the
 * file and logs the totals.
 */
#include "engine/audio/RecordingDevice.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr size_t kChunkFrames = 512;  // the speaker's buffer size, so the mix runs the same way

}  // namespace

RecordingAudioDevice::RecordingAudioDevice(Mixer& mixer, const std::filesystem::path& path)
    : mixer_(mixer), name_("recording to '" + path.string() + "'"), buffer_(kChunkFrames * Mixer::kChannels) {
  writer_.Open(path, mixer.sampleRate(), Mixer::kChannels);
}

void RecordingAudioDevice::Update(double seconds) {
  if (!writer_.isOpen()) return;
  ++updates_;
  if (!(seconds > 0)) return;
  seconds_ += seconds;
  // Rounding the running total keeps small steps: two updates of 0.00001 s at 48000 Hz make 0.96,
  // so one frame, where rounding each 0.48 alone would give none.
  const auto target = static_cast<uint64_t>(std::llround(seconds_ * mixer_.sampleRate()));
  uint64_t done = writer_.framesWritten();
  while (done < target && writer_.ok()) {
    const auto frames = static_cast<int>(std::min<uint64_t>(kChunkFrames, target - done));
    if (paused_) {
      std::fill(buffer_.begin(), buffer_.end(), 0.0f);
    } else {
      mixer_.Mix(buffer_.data(), frames);
    }
    writer_.Append(buffer_.data(), static_cast<size_t>(frames));
    done += static_cast<uint64_t>(frames);
  }
}

bool RecordingAudioDevice::Finish() {
  // With no open file, the writer's own status is returned and nothing is logged.
  if (!writer_.isOpen()) return writer_.ok();
  const uint64_t frames = writer_.framesWritten();
  if (!writer_.Close()) return false;
  Log::Info(name_ + ": " + std::to_string(updates_) + " game frames, " + std::to_string(seconds_) + " s, " +
            std::to_string(frames) + " sound frames");
  return true;
}

}  // namespace engine
