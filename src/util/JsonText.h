#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace pourfall {

// Deeper nesting than any file of the game needs; the limit keeps copying,
// comparing and printing a document well within the stack.
inline constexpr int kMaxJsonDepth = 64;

struct JsonIssue {
  nlohmann::json::json_pointer at;  // empty for the document as a whole
  std::string what;
};

struct ParsedJson {
  std::optional<nlohmann::json> value;  // none when the text could not be read at all
  // Every problem found; a key given twice in one object is reported and the
  // document still read, so later checks can report more.
  std::vector<JsonIssue> issues;
};

// Parses JSON text strictly: malformed text, numbers out of range, nesting
// deeper than kMaxJsonDepth and repeated keys are all issues, never exceptions.
ParsedJson ParseJson(std::string_view text);

}  // namespace pourfall
