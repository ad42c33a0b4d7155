/*
 * Reads JSON values with type and range checks, reporting each refusal with its place in the file.
 * The Read functions handle one value; ObjectReader looks members up by key, passes them to those
 * functions and remembers the keys it was asked for. Finish compares that list with the object, so
 * it must follow the last read. Problems end up in FileProblems, whose count lets callers see
 * whether a step added some.
 */
#include "level/assets/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "util/FileText.h"
#include "util/JsonText.h"

namespace pourfall {
namespace {

// A stream drops trailing zeros: 0.5 prints as "0.5", where std::to_string would give "0.500000".
std::string Number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// A number is shown by value, since its range may be what is wrong; anything else by its type
// name.
std::string Got(const Json& v) {
  if (v.is_number()) return v.dump();
  return v.type_name();
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

std::string ProblemLine(std::string_view file, const LevelProblem& problem) {
  std::string line = std::string(file) + ": ";
  if (!problem.pointer.empty()) line += problem.pointer + ": ";
  return line + problem.what;
}

void FileProblems::Add(const JsonPointer& at, std::string_view what) {
  LevelProblem problem{PointerText(at), std::string(what)};
  // Each constructor sets exactly one of the two sinks, so the other one is known to be set here.
  if (problemSink_) {
    problemSink_->push_back(std::move(problem));
  } else {
    sink_->push_back(ProblemLine(file_, problem));
  }
  ++count_;
}

std::optional<Json> ReadJsonFile(const std::filesystem::path& path, FileProblems& problems) {
  std::error_code ec;
  // The error_code overload returns false instead of throwing, so a path that cannot be examined
  // is reported as missing, as is a directory.
  if (!std::filesystem::is_regular_file(path, ec)) {
    problems.Add(JsonPointer(), "missing file");
    return std::nullopt;
  }
  std::string error;
  std::optional<std::string> text = ReadFileText(path, error);
  if (!text) {
    problems.Add(JsonPointer(), error);
    return std::nullopt;
  }
  ParsedJson parsed = ParseJson(*text);
  // Issues do not by themselves mean failure: the parsed value, if there is one, is returned along
  // with them.
  for (const JsonIssue& issue : parsed.issues) problems.Add(issue.at, issue.what);
  return std::move(parsed.value);
}

bool ReadFloat(const Json& v, const JsonPointer& at, FileProblems& problems, float& out, FloatLimits limits) {
  if (!v.is_number()) {
    problems.Add(at, "expected a number, got " + Got(v));
    return false;
  }
  double value = v.get<double>();
  // The negated comparisons make NaN fail as well. With min 0, a value of 0 passes unless minOpen
  // is set.
  if (limits.minOpen ? !(value > limits.min) : !(value >= limits.min)) {
    problems.Add(at, std::string(limits.minOpen ? "must be greater than " : "must be at least ") + Number(limits.min) +
                         ", got " + v.dump());
    return false;
  }
  if (value > limits.max) {
    problems.Add(at, "must be at most " + Number(limits.max) + ", got " + v.dump());
    return false;
  }
  // With no max given, 1e39 passes the range checks but lies beyond the largest float, about
  // 3.4e38, so the narrowed value is tested too.
  float f = static_cast<float>(value);
  if (!std::isfinite(f)) {
    problems.Add(at, "too large, got " + v.dump());
    return false;
  }
  out = f;
  return true;
}

bool ReadWhole(const Json& v, const JsonPointer& at, FileProblems& problems, long long& out, long long min,
               long long max) {
  // A number written as 5.0 is stored as floating point and refused, even though its value is
  // whole.
  if (!v.is_number_integer()) {
    problems.Add(at, "expected a whole number, got " + Got(v));
    return false;
  }
  // Compared as unsigned first: 18446744073709551615 would become -1 as a long long and be
  // reported as too small. The cast needs max to be zero or more.
  bool tooLarge = v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(max);
  long long value = tooLarge ? max : v.get<long long>();
  if (!tooLarge && value < min) {
    problems.Add(at, "must be at least " + std::to_string(min) + ", got " + v.dump());
    return false;
  }
  if (tooLarge || value > max) {
    problems.Add(at, "must be at most " + std::to_string(max) + ", got " + v.dump());
    return false;
  }
  out = value;
  return true;
}

bool ReadBool(const Json& v, const JsonPointer& at, FileProblems& problems, bool& out) {
  if (!v.is_boolean()) {
    problems.Add(at, "expected true or false, got " + Got(v));
    return false;
  }
  out = v.get<bool>();
  return true;
}

bool ReadString(const Json& v, const JsonPointer& at, FileProblems& problems, std::string& out) {
  if (!v.is_string()) {
    problems.Add(at, "expected a string, got " + Got(v));
    return false;
  }
  const auto& s = v.get_ref<const std::string&>();
  if (s.empty()) {
    problems.Add(at, "must not be empty");
    return false;
  }
  out = s;
  return true;
}

bool ReadHexColor(const Json& v, const JsonPointer& at, FileProblems& problems, engine::Color& out) {
  const std::string* s = v.is_string() ? &v.get_ref<const std::string&>() : nullptr;
  // Checking the length and every digit first means std::stoul below cannot throw: at most 8 hex
  // digits fit an unsigned long.
  bool ok = s != nullptr && (s->size() == 7 || s->size() == 9) && (*s)[0] == '#' &&
            std::all_of(s->begin() + 1, s->end(), IsHexDigit);
  if (!ok) {
    problems.Add(at, "expected a colour \"#RRGGBB\", got " + (s != nullptr ? Quote(*s) : Got(v)));
    return false;
  }
  unsigned long bits = std::stoul(s->substr(1), nullptr, 16);
  if (s->size() == 9) {
    // For "#FF800080" the upper bits give 0xFF8000 and the low byte 0x80 gives alpha 128 / 255,
    // about 0.5.
    out = engine::Color::FromHex(static_cast<unsigned>(bits >> 8), (bits & 0xff) / 255.0f);
  } else {
    out = engine::Color::FromHex(static_cast<unsigned>(bits));
  }
  return true;
}

bool CheckArray(const Json& v, const JsonPointer& at, FileProblems& problems) {
  if (v.is_array()) return true;
  problems.Add(at, "expected a list, got " + Got(v));
  return false;
}

// Keeps pointers to value and problems, so both must outlive the reader.
ObjectReader::ObjectReader(const Json& value, JsonPointer at, FileProblems& problems)
    : at_(std::move(at)), problems_(&problems) {
  if (value.is_object()) {
    object_ = &value;
  } else {
    // Uses at_, because the parameter has already been moved from.
    problems.Add(at_, "expected an object, got " + Got(value));
  }
}

const Json* ObjectReader::Take(std::string_view key, Need need) {
  // Even a required key is not reported here, as the constructor has already reported the value
  // itself.
  if (object_ == nullptr) return nullptr;
  // Noted before the lookup and whatever the value's type, so Finish does not call a badly typed
  // member unknown.
  taken_.emplace_back(key);
  auto it = object_->find(key);
  if (it == object_->end()) {
    if (need == Need::Required) problems_->Add(At(key), "required field is missing");
    return nullptr;
  }
  return &*it;
}

// False means either absent or refused; out then keeps the caller's default, and only the problem
// count tells the two apart.
bool ObjectReader::Float(std::string_view key, float& out, FloatLimits limits, Need need) {
  const Json* v = Take(key, need);
  return v != nullptr && ReadFloat(*v, At(key), *problems_, out, limits);
}

bool ObjectReader::Bool(std::string_view key, bool& out, Need need) {
  const Json* v = Take(key, need);
  return v != nullptr && ReadBool(*v, At(key), *problems_, out);
}

bool ObjectReader::String(std::string_view key, std::string& out, Need need) {
  const Json* v = Take(key, need);
  return v != nullptr && ReadString(*v, At(key), *problems_, out);
}

bool ObjectReader::HexColor(std::string_view key, engine::Color& out, Need need) {
  const Json* v = Take(key, need);
  return v != nullptr && ReadHexColor(*v, At(key), *problems_, out);
}

void ObjectReader::Finish() {
  if (object_ == nullptr) return;
  for (const auto& [key, value] : object_->items()) {
    if (std::find(taken_.begin(), taken_.end(), key) == taken_.end()) problems_->Add(At(key), "unknown field");
  }
}

}  // namespace pourfall
