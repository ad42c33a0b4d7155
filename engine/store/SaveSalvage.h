#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

struct sqlite3;

namespace engine {

// What could still be read from a damaged save's kv table: the keys with a
// 32-bit integer value (others read as missing anyway).
struct SalvagedValues {
  std::map<std::string, int, std::less<>> values;
  bool complete = false;  // every row of the table was read
};

// Reads kv row by row through the table, never through its key index (often
// the damaged part): from the first row forward until a row cannot be read,
// then from the last row backward to it.
SalvagedValues SalvageValues(sqlite3* db);

// The same from a copy of the file in memory whose header fields SQLite
// checks before reading anything (its name, format numbers, page size) are
// set to ones it reads: for a file SQLite refuses. Its -wal is not read.
SalvagedValues SalvageFileImage(const std::filesystem::path& file);

}  // namespace engine
