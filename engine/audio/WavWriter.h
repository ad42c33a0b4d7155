#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace engine {

// Streams interleaved float frames to a 16-bit PCM WAV file as they come, so a
// long run never holds its whole mix in memory. The sizes in the header are
// filled in by Close. Every write error, the final flush and close included,
// is kept and reported, never lost.
class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();  // closes, dropping any error: call Close to hear of it
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // False, with error() set, when the file cannot be made.
  bool Open(const std::filesystem::path& path, int sampleRate, int channels);
  // Samples beyond [-1, 1] are clamped; NaN is written as 0.
  void Append(const float* interleaved, size_t frames);
  // Writes the sizes and closes. False when anything along the way failed.
  bool Close();

  bool isOpen() const { return file_ != nullptr; }
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  uint64_t framesWritten() const { return frames_; }

 private:
  void Fail(const std::string& what);

  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  int sampleRate_ = 0;
  int channels_ = 0;
  uint64_t frames_ = 0;
  std::string error_;
};

}  // namespace engine
