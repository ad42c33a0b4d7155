#include "engine/store/SaveSalvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {

struct Row {
  sqlite3_int64 rowid = 0;
  std::string key;
  int value = 0;
};

// Collects the rows `sql` gives (rowid, key, value; ?1 bound to `after`),
// until the end or the first that cannot be read. True at the end.
bool Scan(sqlite3* db, const char* sql, sqlite3_int64 after, std::vector<Row>& rows) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return false;
  }
  sqlite3_bind_int64(statement, 1, after);
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const sqlite3_int64 value = sqlite3_column_int64(statement, 2);
    if (sqlite3_column_type(statement, 1) != SQLITE_TEXT || sqlite3_column_type(statement, 2) != SQLITE_INTEGER ||
        value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
      continue;
    }
    const auto* key = static_cast<const char*>(sqlite3_column_blob(statement, 1));
    const int size = sqlite3_column_bytes(statement, 1);
    rows.push_back({sqlite3_column_int64(statement, 0),
                    std::string(key != nullptr ? key : "", static_cast<size_t>(size)), static_cast<int>(value)});
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE;
}

constexpr size_t kHeaderSize = 100;
// A save is a few pages and an outbox of events; anything far larger is not one.
constexpr uintmax_t kLargestImage = uintmax_t{64} << 20;

bool ValidPageSize(unsigned size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// Sets the header fields SQLite refuses a file for to ones it reads. WAL
// mode is turned off: a copy in memory has no log to read.
void RepairHeader(std::string& image, unsigned pageSize) {
  static constexpr char kMagic[] = "SQLite format 3";
  std::memcpy(image.data(), kMagic, sizeof kMagic);
  const unsigned stored = pageSize == 65536 ? 1 : pageSize;
  image[16] = static_cast<char>(stored >> 8);
  image[17] = static_cast<char>(stored & 0xff);
  image[18] = 1;  // write and read format: a rollback journal
  image[19] = 1;
  image[21] = 64;  // payload fractions, fixed by the format
  image[22] = 32;
  image[23] = 32;
  const auto byteAt = [&](size_t at) { return static_cast<unsigned char>(image[at]); };
  if (byteAt(44) != 0 || byteAt(45) != 0 || byteAt(46) != 0 || byteAt(47) < 1 || byteAt(47) > 4) {
    image.replace(44, 4, std::string("\0\0\0\4", 4));  // schema format
  }
  if (byteAt(56) != 0 || byteAt(57) != 0 || byteAt(58) != 0 || byteAt(59) < 1 || byteAt(59) > 3) {
    image.replace(56, 4, std::string("\0\0\0\1", 4));  // text encoding: UTF-8
  }
}

SalvagedValues SalvageImage(const std::string& image) {
  sqlite3* db = nullptr;
  SalvagedValues salvaged;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    if (copy != nullptr) {
      std::memcpy(copy, image.data(), image.size());
      // FREEONCLOSE hands the copy to SQLite, even when this fails.
      if (sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(image.size()),
                              static_cast<sqlite3_int64>(image.size()),
                              SQLITE_DESERIALIZE_READONLY | SQLITE_DESERIALIZE_FREEONCLOSE) == SQLITE_OK) {
        salvaged = SalvageValues(db);
      }
    }
  }
  sqlite3_close(db);
  return salvaged;
}

}  // namespace

SalvagedValues SalvageValues(sqlite3* db) {
  std::vector<Row> rows;
  SalvagedValues salvaged;
  salvaged.complete =
      Scan(db, "SELECT rowid, key, value FROM kv NOT INDEXED WHERE rowid > ?1 ORDER BY rowid", INT64_MIN, rows);
  if (!salvaged.complete) {
    const sqlite3_int64 last = rows.empty() ? INT64_MIN : rows.back().rowid;
    Scan(db, "SELECT rowid, key, value FROM kv NOT INDEXED WHERE rowid > ?1 ORDER BY rowid DESC", last, rows);
  }
  // A key written twice (a damaged index lets a second row in): the later row holds the later value.
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.rowid < b.rowid; });
  for (Row& row : rows) salvaged.values.insert_or_assign(std::move(row.key), row.value);
  return salvaged;
}

SalvagedValues SalvageFileImage(const fs::path& file) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(file, ec);
  if (ec || size < kHeaderSize || size > kLargestImage) return {};
  std::ifstream in(file, std::ios::binary);
  std::string image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (image.size() < kHeaderSize) return {};

  // The page size as written first, then every other one SQLite allows.
  const unsigned stored = (static_cast<unsigned char>(image[16]) << 8) | static_cast<unsigned char>(image[17]);
  std::vector<unsigned> sizes;
  if (ValidPageSize(stored == 1 ? 65536 : stored)) sizes.push_back(stored == 1 ? 65536 : stored);
  for (unsigned candidate = 512; candidate <= 65536; candidate *= 2) {
    if (std::find(sizes.begin(), sizes.end(), candidate) == sizes.end()) sizes.push_back(candidate);
  }
  for (unsigned pageSize : sizes) {
    RepairHeader(image, pageSize);
    SalvagedValues salvaged = SalvageImage(image);
    if (!salvaged.values.empty() || salvaged.complete) return salvaged;
  }
  return {};
}

}  // namespace engine
