#include "util/FileText.h"

#include <fstream>

namespace pourfall {

std::optional<std::string> ReadFileText(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return std::nullopt;
  }
  // One byte past the limit tells a file of exactly the limit from a larger one.
  std::string text(kMaxReadFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) {
    error = "cannot be read";
    return std::nullopt;
  }
  auto got = static_cast<std::size_t>(in.gcount());
  if (got > kMaxReadFileBytes) {
    error = "larger than " + std::to_string(kMaxReadFileBytes / (1024 * 1024)) + " MiB";
    return std::nullopt;
  }
  text.resize(got);
  return text;
}

}  // namespace pourfall
