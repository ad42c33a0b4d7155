#include "util/FileText.h"

#include <fstream>

namespace pourfall {

std::optional<std::string> ReadFileText(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return std::nullopt;
  }
  // Read in pieces, so a small file costs little and an endless one stops
  // one piece past the limit.
  std::string text;
  char piece[64 * 1024];
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    text.append(piece, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxReadFileBytes) {
      error = "larger than " + std::to_string(kMaxReadFileBytes / (1024 * 1024)) + " MiB";
      return std::nullopt;
    }
  }
  if (in.bad()) {
    error = "cannot be read";
    return std::nullopt;
  }
  return text;
}

}  // namespace pourfall
