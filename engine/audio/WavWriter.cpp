/*
 * Streams interleaved float samples into a 16-bit PCM WAV file whose length is not known at the
 * start. Open writes a header with a data size of 0, Append converts and adds blocks, and Close
 * goes back to put the real size in. The first failure is remembered and makes later appends do
 * nothing, so a caller can check once, at Close.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace engine {
namespace {

// 12 bytes of RIFF and WAVE, 24 of the fmt chunk and 8 that open the data chunk.
constexpr uint32_t kHeaderBytes = 44;

// Writes the low byte first whatever the host's byte order, as WAV requires, and moves the
// caller's pointer on.
void PutU16(uint8_t*& at, uint16_t v) {
  *at++ = static_cast<uint8_t>(v & 0xff);
  *at++ = static_cast<uint8_t>(v >> 8);
}

void PutU32(uint8_t*& at, uint32_t v) {
  for (int i = 0; i < 4; ++i) *at++ = static_cast<uint8_t>((v >> (8 * i)) & 0xff);
}

void PutTag(uint8_t*& at, const char* tag) {
  std::memcpy(at, tag, 4);
  at += 4;
}

void Header(uint8_t (&out)[kHeaderBytes], uint32_t rate, uint16_t channels, uint32_t dataBytes) {
  uint8_t* at = out;
  PutTag(at, "RIFF");
  // Counts all that follows this field, so 44 - 8 = 36 plus the data: 192000 data bytes give
  // 192036.
  PutU32(at, 36 + dataBytes);
  PutTag(at, "WAVE");
  PutTag(at, "fmt ");
  PutU32(at, 16);  // fmt chunk size
  PutU16(at, 1);   // PCM
  PutU16(at, channels);
  PutU32(at, rate);
  PutU32(at, rate * channels * 2u);                 // bytes a second
  PutU16(at, static_cast<uint16_t>(channels * 2));  // bytes a frame
  PutU16(at, 16);                                   // bits a sample
  PutTag(at, "data");
  PutU32(at, dataBytes);
}

}  // namespace

// Only releases the file; the sizes in the header are filled in by Close.
WavWriter::~WavWriter() {
  if (file_) std::fclose(file_);
}

void WavWriter::Fail(const std::string& what) {
  // Keeps the first message, since later failures tend to follow from it.
  if (error_.empty()) error_ = "cannot write '" + path_.string() + "': " + what;
}

bool WavWriter::Open(const std::filesystem::path& path, int sampleRate, int channels) {
  path_ = path;
  error_.clear();
  frames_ = 0;
  channels_ = std::clamp(channels, 1, 8);
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.string().c_str(), "wb");
  if (!file_) {
    Fail(std::strerror(errno));
    return false;
  }
  uint8_t header[kHeaderBytes];
  Header(header, static_cast<uint32_t>(std::max(1, sampleRate)), static_cast<uint16_t>(channels_), 0);
  if (std::fwrite(header, 1, sizeof header, file_) != sizeof header) Fail(std::strerror(errno));
  sampleRate_ = std::max(1, sampleRate);
  return ok();
}

void WavWriter::Append(const float* interleaved, size_t frames) {
  if (!file_ || !ok() || frames == 0) return;
  // A WAV's sizes are 32-bit; stop short of overflowing them.
  const uint64_t limit = (std::numeric_limits<uint32_t>::max() - kHeaderBytes) / (2u * channels_);
  // For stereo the limit is 1073741812 frames, about 6.2 hours at 48 kHz. A block that would pass
  // it is refused whole.
  if (frames_ + frames > limit) {
    Fail("the recording is longer than a WAV file can hold");
    return;
  }
  const size_t count = frames * static_cast<size_t>(channels_);
  std::vector<uint8_t> bytes(count * 2);
  for (size_t i = 0; i < count; ++i) {
    const float s = interleaved[i];
    // NaN passes through clamp unchanged and has no meaningful integer value, so it becomes
    // silence.
    const float clamped = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
    // Symmetric scaling: 1 gives 32767, -1 gives -32767, and 0.5 gives 16384, stored as bytes 00
    // 40.
    const auto v = static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767.0f)));
    bytes[2 * i] = static_cast<uint8_t>(v & 0xff);
    bytes[2 * i + 1] = static_cast<uint8_t>(v >> 8);
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    Fail(std::strerror(errno));
    return;
  }
  // Counted only after a full write, so the size Close records covers complete blocks.
  frames_ += frames;
}

bool WavWriter::Close() {
  if (!file_) return ok();
  const auto dataBytes = static_cast<uint32_t>(frames_ * 2u * static_cast<uint64_t>(channels_));
  uint8_t header[kHeaderBytes];
  Header(header, static_cast<uint32_t>(sampleRate_), static_cast<uint16_t>(channels_), dataBytes);
  // Same length as the first header, so it replaces that one exactly and leaves the samples alone.
  if (ok() && (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(header, 1, sizeof header, file_) != sizeof header)) {
    Fail(std::strerror(errno));
  }
  // The data may only reach the disk here: a full disk shows at the flush or close.
  if (std::fflush(file_) != 0) Fail(std::strerror(errno));
  if (std::fclose(file_) != 0) Fail(std::strerror(errno));
  file_ = nullptr;
  return ok();
}

}  // namespace engine
