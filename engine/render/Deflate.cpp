/*
 * Packs bytes into a zlib stream in a single pass. ZlibCompress finds earlier copies through hash
 * chains, looks up their fixed Huffman codes in tables built once, and sends the bits through
 * BitWriter, which shares the output vector. The writer must be flushed before the checksum is
 * appended, since the checksum goes straight into that vector.
 */
#include "engine/render/Deflate.h"

#include <array>
#include <cstring>

namespace engine {
namespace {

constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kHashBits = 15;
constexpr int kProbes = 4;  // earlier places tried per position

struct Code {
  uint16_t bits;  // already reversed: deflate sends Huffman codes high bit first
  uint8_t length;
};

// BitWriter sends the low bit first, so codes are stored mirrored. Symbol 65 has code 0x30 + 65 =
// 0x71 (01110001), stored as 0x8e (10001110).
uint16_t Reverse(uint32_t code, int length) {
  uint32_t out = 0;
  for (int i = 0; i < length; ++i) out |= ((code >> i) & 1u) << (length - 1 - i);
  return static_cast<uint16_t>(out);
}

// The fixed literal/length code of deflate, symbols 0-287.
std::array<Code, 288> MakeFixedCodes() {
  std::array<Code, 288> codes{};
  // Symbols 0-143 take 8 bits from 0x30, 144-255 9 bits from 0x190,
  // 256-279 7 bits from 0 and 280-287 8 bits from 0xc0.
  struct Range {
    int first;
    uint32_t code;
    int length;
  };
  // The last entry is an end mark: the loop reads its `first` as the limit of the fourth range and
  // makes no codes from it.
  constexpr Range kRanges[] = {{0, 0x30, 8}, {144, 0x190, 9}, {256, 0, 7}, {280, 0xc0, 8}, {288, 0, 0}};
  for (int r = 0; r < 4; ++r) {
    for (int s = kRanges[r].first; s < kRanges[r + 1].first; ++s) {
      const uint32_t code = kRanges[r].code + static_cast<uint32_t>(s - kRanges[r].first);
      codes[s] = {Reverse(code, kRanges[r].length), static_cast<uint8_t>(kRanges[r].length)};
    }
  }
  return codes;
}

// The shortest match length of each length symbol, counted from symbol 257; the extra bits below
// say how far above that base the match is.
constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Turns the searches for a length or distance symbol into array reads, since they are needed for
// each match written.
struct Tables {
  std::array<Code, 288> literal = MakeFixedCodes();
  std::array<uint8_t, kMaxMatch + 1> lengthCode{};  // match length -> index into kLengthBase
  std::array<uint8_t, kWindow + 1> distanceCode{};  // distance -> index into kDistanceBase
  std::array<uint16_t, 30> distanceBits{};          // the 5-bit distance codes, reversed

  Tables() {
    // The index only moves forward as the length grows. Length 20 stops at index 12 (base 19), and
    // 258 reaches the last index, which has no extra bits.
    for (int i = 0, len = kMinMatch; len <= kMaxMatch; ++len) {
      while (i + 1 < 29 && kLengthBase[i + 1] <= len) ++i;
      lengthCode[len] = static_cast<uint8_t>(i);
    }
    for (int i = 0, d = 1; d <= kWindow; ++d) {
      while (i + 1 < 30 && kDistanceBase[i + 1] <= d) ++i;
      distanceCode[d] = static_cast<uint8_t>(i);
    }
    for (int i = 0; i < 30; ++i) distanceBits[i] = Reverse(static_cast<uint32_t>(i), 5);
  }
};

const Tables& FixedTables() {
  static const Tables tables;
  return tables;
}

class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}

  // `bits` must be zero above `count`, or it would spoil what is put next. Fewer than 32 bits are
  // pending on entry, so the short codes written here fit in the 64-bit buffer.
  void Put(uint32_t bits, int count) {
    buffer_ |= static_cast<uint64_t>(bits) << count_;
    count_ += count;
    if (count_ >= 32) {
      for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(buffer_ >> (8 * i)));
      buffer_ >>= 32;
      count_ -= 32;
    }
  }

  // Writes the remaining bits and pads the last byte with zeros. With 11 bits pending it writes
  // two bytes and count_ ends at -5, hence the reset.
  void Flush() {
    for (; count_ > 0; count_ -= 8, buffer_ >>= 8) out_.push_back(static_cast<uint8_t>(buffer_));
    count_ = 0;
  }

 private:
  std::vector<uint8_t>& out_;
  uint64_t buffer_ = 0;
  int count_ = 0;
};

// Reads three bytes, so callers must have that many left. The product's top 15 bits pick one of
// 32768 slots; different bytes can share a slot, which is why matches are always compared in full.
uint32_t Hash3(const uint8_t* p) {
  const uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
  return (v * 2654435761u) >> (32 - kHashBits);
}

// How many bytes from `a` and `b` agree, up to `limit`.
int MatchLength(const uint8_t* a, const uint8_t* b, int limit) {
  int n = 0;
  while (n + 8 <= limit) {
    uint64_t x = 0, y = 0;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    // On a little-endian machine the lowest differing bit lies in the first differing byte: bit 17
    // gives 17 / 8 = 2 more equal bytes.
    if (x != y) return n + __builtin_ctzll(x ^ y) / 8;
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

uint32_t Adler32(const uint8_t* data, size_t size) {
  uint32_t a = 1, b = 0;
  while (size > 0) {
    const size_t chunk = size < 5552 ? size : 5552;  // the most bytes before `b` could overflow
    // `a` takes the byte first and `b` then adds the new `a`; the order is part of the checksum.
    for (size_t i = 0; i < chunk; ++i) b += a += data[i];
    a %= 65521;
    b %= 65521;
    data += chunk;
    size -= chunk;
  }
  return (b << 16) | a;
}

}  // namespace

std::vector<uint8_t> ZlibCompress(const uint8_t* data, size_t size) {
  const Tables& t = FixedTables();
  std::vector<uint8_t> out;
  out.reserve(size / 4 + 64);
  out.push_back(0x78);  // deflate with a 32 KiB window
  out.push_back(0x01);  // fastest, no dictionary; the check bits make 0x7801 a multiple of 31
  BitWriter bits(out);
  bits.Put(1, 1);  // the last block
  bits.Put(1, 2);  // with the fixed codes

  // The newest position for each hash, -1 for none. Positions are held as int32_t, so the input
  // must stay below 2 GiB.
  std::vector<int32_t> head(size_t{1} << kHashBits, -1);
  std::vector<int32_t> previous(kWindow, -1);  // the earlier place with the same hash, by position mod the window
  auto insert = [&](size_t pos) {
    const uint32_t h = Hash3(data + pos);
    previous[pos & (kWindow - 1)] = head[h];
    head[h] = static_cast<int32_t>(pos);
  };
  auto literal = [&](uint8_t byte) { bits.Put(t.literal[byte].bits, t.literal[byte].length); };

  size_t i = 0;
  while (i + kMinMatch <= size) {
    // The limit keeps comparisons inside the input and within the longest length deflate can
    // express.
    const int limit = static_cast<int>(size - i < kMaxMatch ? size - i : kMaxMatch);
    int best = 0;
    size_t bestAt = 0;
    int32_t candidate = head[Hash3(data + i)];
    // Checking for a negative candidate comes before the subtraction, which is unsigned. The
    // source may overlap the current place: in a run of equal bytes, distance 1 is a valid match.
    for (int probe = 0; probe < kProbes && candidate >= 0 && i - candidate <= kWindow; ++probe) {
      const int length = MatchLength(data + candidate, data + i, limit);
      if (length > best) {
        best = length;
        bestAt = static_cast<size_t>(candidate);
        if (length == limit) break;
      }
      const int32_t next = previous[candidate & (kWindow - 1)];
      if (next >= candidate) break;  // that slot was reused by a later place
      candidate = next;
    }
    if (best < kMinMatch) {
      // Inserted after the search, so a position never finds itself.
      insert(i);
      literal(data[i++]);
      continue;
    }
    const int lc = t.lengthCode[best];
    const Code& lengthSymbol = t.literal[257 + lc];
    bits.Put(lengthSymbol.bits, lengthSymbol.length);
    // Length 20 sends symbol 257 + 12 = 269 and then 20 - 19 = 1 in two extra bits.
    if (kLengthExtra[lc] != 0) bits.Put(best - kLengthBase[lc], kLengthExtra[lc]);
    const int distance = static_cast<int>(i - bestAt);
    const int dc = t.distanceCode[distance];
    bits.Put(t.distanceBits[dc], 5);
    // Distance 100 uses index 13 (base 97) and sends 3 in five extra bits. Extra bits go out
    // unreversed, unlike the codes.
    if (kDistanceExtra[dc] != 0) bits.Put(distance - kDistanceBase[dc], kDistanceExtra[dc]);
    // Long matches are runs: remembering every place inside them buys little.
    const size_t end = i + best;
    const size_t step = best > 32 ? 4 : 1;
    for (; i + kMinMatch <= size && i < end; i += step) insert(i);
    i = end;
  }
  // The last one or two bytes are too few to hash, so they go out as literals; so does a whole
  // input shorter than three bytes.
  for (; i < size; ++i) literal(data[i]);
  bits.Put(t.literal[256].bits, t.literal[256].length);  // the end of the block
  bits.Flush();

  const uint32_t check = Adler32(data, size);
  // The checksum is stored high byte first and covers the uncompressed input; for empty input it
  // is 1.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(check >> shift));
  return out;
}

}  // namespace engine
