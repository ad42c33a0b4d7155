#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` as the whole file. True only once the data is through the
// close: a full disk shows up at the flush, not at the write.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// Whether `file` could be written now, without creating or changing it: its
// folder exists and takes new files, or it exists and is a writable file.
// Lets a run refuse an output path before it spends its frames.
bool CanWriteFile(const std::filesystem::path& file, std::string& error);

}  // namespace engine
