/*
 * Looks for links first, on the save and its SQLite companions, and only then reads the header,
 * because opening the file would follow a link. The first finding decides the result; a guard
 * returned unchanged has kind None.
 */
#include "engine/store/SaveFileGuard.h"

#include <fstream>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

bool IsLink(const fs::path& path) {
  // The error is dropped on purpose: a path that does not exist is simply not a link.
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(path, ec));
}

// A big-endian 32-bit field of the header, as SQLite writes them.
int32_t HeaderField(const unsigned char* header, int at) {
  const uint32_t value = (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) |
                         (uint32_t{header[at + 2]} << 8) | uint32_t{header[at + 3]};
  return static_cast<int32_t>(value);
}

}  // namespace

SaveFileGuard CheckSaveFile(const fs::path& file) {
  SaveFileGuard guard;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    fs::path candidate = file;
    candidate += suffix;
    if (!IsLink(candidate)) continue;
    guard.kind = SaveFileGuard::Kind::Link;
    guard.reason = candidate.string() + " is a symbolic link, and the game writes its save only inside the data folder";
    return guard;
  }

  // The fields are read by hand: SQLite may refuse a newer file outright.
  constexpr int kUserVersionAt = 60;
  constexpr int kApplicationIdAt = 68;
  unsigned char header[72] = {};
  std::ifstream in(file, std::ios::binary);
  // A missing file, or one shorter than 72 bytes such as a new empty one, has no complete fields
  // to judge and passes as None.
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return guard;
  const int32_t version = HeaderField(header, kUserVersionAt);
  // Version 2 under our id is Newer; version 1, or another id with whatever version, passes.
  if (HeaderField(header, kApplicationIdAt) == kSaveApplicationId && version > kSaveVersion) {
    guard.kind = SaveFileGuard::Kind::Newer;
    guard.version = version;
    guard.reason = "it is a save of a newer version of the game (save version " + std::to_string(version) +
                   "; this one writes version " + std::to_string(kSaveVersion) + ")";
  }
  return guard;
}

}  // namespace engine
