/*
 * Writes a whole file through C stdio, and answers beforehand whether a path looks writable. Both
 * functions return false with one line of text naming the path, and leave `error` untouched on
 * success. The check only inspects the file or its folder, so a later write can still fail and its
 * own result must be read.
 */
#include "engine/core/FileWrite.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

std::string Because(const std::filesystem::path& file, const char* what, int err) {
  return file.string() + ": " + what + " (" + std::strerror(err) + ")";
}

}  // namespace

bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  std::FILE* raw = std::fopen(file.c_str(), "wb");
  if (!raw) {
    error = Because(file, "cannot be written", errno);
    return false;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), raw) == bytes.size();
  // Saved at once because the flush and close may overwrite errno; it is read only after a
  // failure.
  int err = errno;
  if (written && std::fflush(raw) != 0) {
    written = false;
    err = errno;
  }
  // Closes even after a failed write, to release the handle, but the earlier error is the one
  // kept.
  if (std::fclose(raw) != 0 && written) {
    written = false;
    err = errno;
  }
  if (!written) error = Because(file, "could not be written in full", err);
  return written;
}

bool CanWriteFile(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  auto status = std::filesystem::status(file, ec);
  if (std::filesystem::exists(status)) {
    if (std::filesystem::is_directory(status)) {
      error = file.string() + ": is a folder, not a file";
      return false;
    }
    if (::access(file.c_str(), W_OK) != 0) {
      error = Because(file, "cannot be written", errno);
      return false;
    }
    return true;
  }
  std::filesystem::path folder = file.parent_path();
  // A bare name such as "out.txt" has an empty parent path, meaning the current folder.
  if (folder.empty()) folder = ".";
  if (!std::filesystem::is_directory(folder, ec)) {
    error = file.string() + ": no folder " + folder.string() + " to write it in";
    return false;
  }
  if (::access(folder.c_str(), W_OK) != 0) {
    error = Because(file, "cannot be created", errno);
    return false;
  }
  return true;
}

}  // namespace engine
