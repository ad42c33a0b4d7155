#pragma once

#include <filesystem>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

// Reads any WAV file SDL understands and converts it to the mixer's format:
// mono float (channels averaged) at `sampleRate` Hz. The clip is named after
// the file's stem. Null, with an error in the log, when it cannot be read.
std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path, int sampleRate = AudioClip::kDefaultSampleRate);

// Writes the clip as 16-bit PCM mono at its own rate; samples beyond [-1, 1]
// are clamped. False, with an error in the log, when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, const AudioClip& clip);

}  // namespace engine
