#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// `data` as a zlib stream (one fixed-code deflate block and its checksum),
// made for speed over size: each position tries only the last few earlier
// places with the same three bytes. A frame's filtered rows are mostly runs
// and repeats of the row above, which that finds; a screenshot so costs a
// few milliseconds instead of tens, for a file a little larger.
std::vector<uint8_t> ZlibCompress(const uint8_t* data, size_t size);

}  // namespace engine
