#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace pourfall {

// Every file the game reads (assets, input scripts) is small; a larger one is a
// mistake, and a device like /dev/zero would otherwise be read for ever.
inline constexpr std::size_t kMaxReadFileBytes = 4 * 1024 * 1024;

// The whole file, or nothing with `error` saying why ("cannot be read",
// "larger than 4 MiB").
std::optional<std::string> ReadFileText(const std::filesystem::path& file, std::string& error);

}  // namespace pourfall
