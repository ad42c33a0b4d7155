#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Our saves say what they are in two fields of the SQLite header, written
// when the store opens a file for writing: application_id names the game and
// user_version the layout of its tables. A save without them (from before
// they were written) is one of ours of the current layout.
constexpr int32_t kSaveApplicationId = 0x506F7572;  // "Pour"
constexpr int32_t kSaveVersion = 1;

// Why the game must leave a save file as it is, checked before SQLite sees it:
// - Link: the file, or its -wal, -shm or -journal, is a symbolic link, so
//   writes would land outside the data folder;
// - Newer: the header names our game with a later user_version, written by a
//   newer version of the game, which this one must not write over.
struct SaveFileGuard {
  enum class Kind { None, Link, Newer };
  Kind kind = Kind::None;
  std::string reason;   // for the log, when kind is not None
  int32_t version = 0;  // the file's user_version, for Newer
};
SaveFileGuard CheckSaveFile(const std::filesystem::path& file);

}  // namespace engine
