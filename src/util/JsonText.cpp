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
      case json::parse_event_t::value: NextElement(); break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        open_.pop_back();
        NextElement();
        break;
    }
    return true;
  }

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
};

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
    result.value = json::parse(text.begin(), text.end(), std::ref(tracker));
  } catch (const TooDeep&) {
    result.value.reset();
  } catch (const json::exception& e) {
    // Parse errors, and numbers too large for a double (out_of_range).
    result.value.reset();
    result.issues.push_back({json::json_pointer(), "malformed JSON: " + WithoutTag(e.what())});
  }
  return result;
}

}  // namespace pourfall
