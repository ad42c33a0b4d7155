#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "util/MessageText.h"

namespace pourfall {

using Json = nlohmann::json;
using JsonPointer = nlohmann::json::json_pointer;

// One problem of a file: where (a JSON pointer, empty for the whole file) and what.
struct LevelProblem {
  std::string pointer;
  std::string what;

  bool operator==(const LevelProblem&) const = default;
};

// "<file>: <pointer>: <what>", the pointer left out for the whole file.
std::string ProblemLine(std::string_view file, const LevelProblem& problem);

// Collects the problems of one asset file as ProblemLine texts, so a designer
// can find each one; or, for a page that shows them beside each field, as they
// are.
class FileProblems {
 public:
  FileProblems(std::string_view file, std::vector<std::string>& sink)
      : file_(Printable(file, kMaxPointerBytes)), sink_(&sink) {}
  explicit FileProblems(std::vector<LevelProblem>& sink) : problemSink_(&sink) {}

  void Add(const JsonPointer& at, std::string_view what);
  const std::string& file() const { return file_; }
  // Problems added through this object so far.
  int count() const { return count_; }

 private:
  std::string file_;
  std::vector<std::string>* sink_ = nullptr;
  std::vector<LevelProblem>* problemSink_ = nullptr;
  int count_ = 0;
};

// Parses a whole file; a missing, unreadable, oversized or malformed file is
// reported and gives nothing. Repeated keys are reported and the file still read.
std::optional<Json> ReadJsonFile(const std::filesystem::path& path, FileProblems& problems);

enum class Need { Optional, Required };

// The game counts moves, goals and currency in int: a larger whole number
// would wrap on the way, so none is read.
inline constexpr long long kLargestWhole = std::numeric_limits<int32_t>::max();

struct FloatLimits {
  double min = -std::numeric_limits<double>::infinity();
  bool minOpen = false;  // min itself is not allowed
  double max = std::numeric_limits<double>::infinity();
};
inline constexpr FloatLimits kNonNegative{0, false, std::numeric_limits<double>::infinity()};

// Value readers: true and `out` set when the value has the right type and range;
// otherwise the problem is reported at `at` and `out` is left alone.
bool ReadFloat(const Json& v, const JsonPointer& at, FileProblems& problems, float& out, FloatLimits limits = {});
bool ReadWhole(const Json& v, const JsonPointer& at, FileProblems& problems, long long& out, long long min,
               long long max);
bool ReadBool(const Json& v, const JsonPointer& at, FileProblems& problems, bool& out);
// Strings must not be empty.
bool ReadString(const Json& v, const JsonPointer& at, FileProblems& problems, std::string& out);
// "#RRGGBB", or "#RRGGBBAA" with alpha.
bool ReadHexColor(const Json& v, const JsonPointer& at, FileProblems& problems, engine::Color& out);
// Reports anything but an array.
bool CheckArray(const Json& v, const JsonPointer& at, FileProblems& problems);

// Reads the members of one JSON object by name; Finish reports every member
// that was never asked for, so a misspelt key cannot pass unnoticed.
class ObjectReader {
 public:
  // Reports a value that is not an object; then every read finds nothing.
  ObjectReader(const Json& value, JsonPointer at, FileProblems& problems);

  bool valid() const { return object_ != nullptr; }
  const JsonPointer& at() const { return at_; }
  JsonPointer At(std::string_view key) const { return at_ / std::string(key); }
  FileProblems& problems() const { return *problems_; }

  // The member, or null when absent (reported when required).
  const Json* Take(std::string_view key, Need need = Need::Optional);

  bool Float(std::string_view key, float& out, FloatLimits limits = {}, Need need = Need::Optional);
  bool Bool(std::string_view key, bool& out, Need need = Need::Optional);
  bool String(std::string_view key, std::string& out, Need need = Need::Optional);
  bool HexColor(std::string_view key, engine::Color& out, Need need = Need::Optional);
  // Bounded by T and by kLargestWhole.
  template <class T>
  bool Whole(std::string_view key, T& out, Need need = Need::Optional,
             long long min = static_cast<long long>(std::numeric_limits<T>::min()),
             long long max = std::min(static_cast<long long>(std::numeric_limits<T>::max()), kLargestWhole)) {
    const Json* v = Take(key, need);
    long long value = 0;
    if (v == nullptr || !ReadWhole(*v, At(key), *problems_, value, min, max)) return false;
    out = static_cast<T>(value);
    return true;
  }

  void Finish();

 private:
  const Json* object_ = nullptr;
  JsonPointer at_;
  FileProblems* problems_;
  std::vector<std::string> taken_;
};

}  // namespace pourfall
