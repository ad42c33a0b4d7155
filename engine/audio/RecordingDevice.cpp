#include "engine/audio/RecordingDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Mixer.h"

namespace engine {
namespace {

constexpr size_t kChunkFrames = 512;  // the speaker's buffer size, so the mix runs the same way

}  // namespace

RecordingAudioDevice::RecordingAudioDevice(Mixer& mixer, const std::filesystem::path& path)
    : mixer_(mixer), name_("recording to '" + path.string() + "'"), buffer_(kChunkFrames * Mixer::kChannels) {
  writer_.Open(path, mixer.sampleRate(), Mixer::kChannels);
}

void RecordingAudioDevice::Update(double seconds) {
  if (!(seconds > 0) || !writer_.isOpen()) return;
  seconds_ += seconds;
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

bool RecordingAudioDevice::Finish() { return writer_.Close(); }

}  // namespace engine
