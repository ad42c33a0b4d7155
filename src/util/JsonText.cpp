#include "util/JsonText.h"

#include <unordered_set>

#include "util/MessageText.h"

namespace pourfall {
namespace {

using nlohmann::json;

// Thrown from the parser callback to stop at the first level too deep.
struct TooDeep {};

// Follows the parser through the document, so an issue can name where it is.
class Tracker {
 public:
  explicit Tracker(std::vector<JsonIssue>& issues) : issues_(issues) {}

  bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        if (static_cast<int>(open_.size()) >= kMaxJsonDepth) {
          issues_.push_back({Here(), "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"});
          throw TooDeep{};
        }
        open_.push_back(Open{event == json::parse_event_t::array_start, 0, {}, {}});
        break;
      case json::parse_event_t::key: {
        Open& object = open_.back();
        object.key = parsed.get<std::string>();
        if (!object.keys.insert(object.key).second) issues_.push_back({Here(), "repeated key"});
        break;
      }
      case json::parse_event_t::value:
        NextElement();
        whole_ = open_.empty();
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        open_.pop_back();
        NextElement();
        whole_ = open_.empty();
        break;
    }
    return true;
  }

  // The document's value has been read to its end (whatever follows it).
  bool whole() const { return whole_; }

 private:
  struct Open {
    bool array;
    size_t index;     // arrays: of the element being read
    std::string key;  // objects: of the member being read
    std::unordered_set<std::string> keys;
  };

  void NextElement() {
    if (!open_.empty() && open_.back().array) ++open_.back().index;
  }

  json::json_pointer Here() const {
    json::json_pointer at;
    for (const Open& o : open_) at = o.array ? at / o.index : at / o.key;
    return at;
  }

  std::vector<JsonIssue>& issues_;
  std::vector<Open> open_;
  bool whole_ = false;
};

constexpr std::string_view kSpace = " \t\n\r";  // JSON's whitespace

size_t DigitsEnd(std::string_view text, size_t at) {
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  return at;
}

// Where the value that `text` starts with ends. The parser has read that
// value whole, so the scan need not check it, only skip what it holds.
size_t ValueEnd(std::string_view text) {
  // The parser passes over a byte order mark first.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  size_t at = text.find_first_not_of(kSpace, text.rfind(kByteOrderMark, 0) == 0 ? kByteOrderMark.size() : 0);
  if (at == std::string_view::npos) return text.size();
  switch (text[at]) {
    case 't':
    case 'n': return at + 4;
    case 'f': return at + 5;
    case '"':
    case '[':
    case '{': break;
    default: {
      // A number: -12.5e+3
      at = DigitsEnd(text, at + (text[at] == '-'));
      if (at < text.size() && text[at] == '.') at = DigitsEnd(text, at + 1);
      if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        at = DigitsEnd(text, at);
      }
      return at;
    }
  }
  int depth = 0;
  for (; at < text.size(); ++at) {
    char c = text[at];
    if (c == '"') {
      for (++at; at < text.size() && text[at] != '"'; ++at) at += text[at] == '\\';
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}') {
      --depth;
    }
    if (depth == 0) return at + 1;
  }
  return text.size();
}

// Anything but whitespace after the document's value: a file cut into
// another, or padding, would otherwise pass for the value alone.
std::optional<JsonIssue> TextAfterValue(std::string_view text) {
  size_t after = text.find_first_not_of(kSpace, ValueEnd(text));
  if (after == std::string_view::npos) return std::nullopt;
  return JsonIssue{json::json_pointer(), "text after the JSON value at byte " + std::to_string(after) + ": " +
                                             Quote(text.substr(after, kMaxQuotedBytes + 1))};
}

// The library's message without its "[json.exception.parse_error.101] " tag.
std::string WithoutTag(const char* what) {
  std::string_view text = what;
  if (auto end = text.find("] "); text.rfind('[', 0) == 0 && end != std::string_view::npos) text.remove_prefix(end + 2);
  // The message repeats the text it stopped at, which may be long or raw.
  return Printable(text, 2 * kMaxQuotedBytes + 80);
}

}  // namespace

ParsedJson ParseJson(std::string_view text) {
  ParsedJson result;
  Tracker tracker(result.issues);
  try {
    // The parser takes a NUL byte for the end of the text, so text after it
    // is only found below.
    result.value = json::parse(text.begin(), text.end(), std::ref(tracker));
  } catch (const TooDeep&) {
    result.value.reset();
    return result;
  } catch (const json::exception& e) {
    // Parse errors, and numbers too large for a double (out_of_range).
    result.value.reset();
    if (!tracker.whole()) {
      size_t nul = text.find('\0');
      const auto* parse = dynamic_cast<const json::parse_error*>(&e);
      // Stopped at a NUL inside the value: the library would say the text ended there.
      std::string what = parse && nul != std::string_view::npos && parse->byte > nul
                             ? "a NUL byte at byte " + std::to_string(nul)
                             : WithoutTag(e.what());
      result.issues.push_back({json::json_pointer(), "malformed JSON: " + what});
      return result;
    }
  }
  if (std::optional<JsonIssue> after = TextAfterValue(text)) {
    result.value.reset();
    result.issues.push_back(std::move(*after));
  } else if (!result.value) {
    // Cannot happen: the library refused a value followed by nothing.
    result.issues.push_back({json::json_pointer(), "malformed JSON"});
  }
  return result;
}

}  // namespace pourfall
