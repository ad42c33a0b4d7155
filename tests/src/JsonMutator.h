#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"

namespace pourfall::fuzz {

// Mutates JSON text towards the faults file readers have had: numbers beyond
// every type or not finite, deep nesting, repeated keys, control characters,
// long strings, wrong types, unknown members, bytes flipped, cut or repeated,
// and bytes after the value.
//
// The fuzz tests run a few hundred mutations from a fixed seed. For a long run
// by hand, ideally on the sanitizer build:
//   POURFALL_FUZZ_RUNS=100000 POURFALL_FUZZ_SEED=7 build/asan/tests/game_tests --gtest_filter='*Fuzz*'
// Run i uses seed POURFALL_FUZZ_SEED + i, so a failure names the one seed
// that replays it with POURFALL_FUZZ_RUNS=1.
struct FuzzRuns {
  uint64_t seed = 20261224;
  int runs = 300;
};

inline FuzzRuns FuzzRunsFromEnvironment() {
  FuzzRuns r;
  if (const char* s = std::getenv("POURFALL_FUZZ_SEED")) r.seed = std::strtoull(s, nullptr, 10);
  if (const char* n = std::getenv("POURFALL_FUZZ_RUNS")) r.runs = std::atoi(n);
  return r;
}

class JsonMutator {
 public:
  explicit JsonMutator(uint64_t seed) : random_(seed) {}

  // One to three mutations of a document: on its values, then often on its
  // text, and now and then something after it; or, as often, the document
  // whole with something after it, which only the end of the value refuses.
  std::string Mutate(nlohmann::json doc) {
    trailed_ = random_.Range(5) == 0;
    if (trailed_) return doc.dump(random_.Range(2) == 0 ? -1 : 1) + Trailer();
    for (int n = 1 + random_.Range(3); n > 0; --n) MutateValue(doc);
    std::string text = doc.dump(random_.Range(2) == 0 ? -1 : 1);
    const bool damaged = random_.Range(3) != 0;
    if (damaged) {
      for (int n = 1 + random_.Range(3); n > 0; --n) MutateText(text);
    }
    const bool appended = random_.Range(5) == 0;
    if (appended) text += Trailer();
    // Damaged text may end where the trailer makes it whole again ("[" and "]").
    trailed_ = appended && !damaged;
    return text;
  }

  // The last Mutate put more than whitespace after the text: no reader may take it.
  bool trailed() const { return trailed_; }

 private:
  // Values no reader should take without a word.
  nlohmann::json OddValue() {
    using nlohmann::json;
    switch (random_.Range(14)) {
      case 0: return 2147483648u;
      case 1: return 4294967295u;
      case 2: return 18446744073709551615u;
      case 3: return -2147483649LL;
      case 4: return -1;
      case 5: return 0;
      case 6: return 3.5e38;
      case 7: return 1e-300;
      case 8: return std::string(static_cast<size_t>(random_.Range(1, 200000)), 'x');
      case 9: return std::string("a\0b\x1b\n", 5);
      case 10: return json::array({1, "x", nullptr});
      case 11: return json::object({{"unknownField", 1}});
      case 12: return "";
      default: return random_.Range(2) == 0;
    }
  }

  // Picks a node by walking down from the root, and changes it or a member.
  void MutateValue(nlohmann::json& doc) {
    nlohmann::json* node = &doc;
    while ((node->is_object() || node->is_array()) && !node->empty() && random_.Range(4) != 0) {
      auto it = node->begin();
      std::advance(it, random_.Range(static_cast<int>(node->size())));
      node = &*it;
    }
    switch (random_.Range(4)) {
      case 0:
        if (node->is_object()) {
          (*node)[random_.Range(2) == 0 ? std::string("Extra") : std::string("k\0ey", 4)] = OddValue();
          break;
        }
        [[fallthrough]];
      case 1:
        if ((node->is_object() || node->is_array()) && !node->empty()) {
          auto it = node->begin();
          std::advance(it, random_.Range(static_cast<int>(node->size())));
          node->erase(it);
          break;
        }
        [[fallthrough]];
      default: *node = OddValue();
    }
  }

  // Text no JSON value can express, and plain damage.
  std::string OddText() {
    static const std::vector<std::string> kTokens = {"1e309",
                                                     "-1e309",
                                                     "1e-400",
                                                     "18446744073709551616",
                                                     "123456789012345678901234567890",
                                                     "NaN",
                                                     "-0",
                                                     "\"\\u0000\"",
                                                     "\"\\ud800\"",
                                                     "\"a\": 1, \"a\": 2",
                                                     "\xff\xfe",
                                                     "//",
                                                     "\"t\": 1e9,",
                                                     "Infinity",
                                                     "-Infinity",
                                                     "inf",
                                                     "nan",
                                                     "-nan",
                                                     "1e99999999999"};
    int pick = random_.Range(static_cast<int>(kTokens.size()) + 1);
    if (pick < static_cast<int>(kTokens.size())) return kTokens[static_cast<size_t>(pick)];
    size_t depth = static_cast<size_t>(random_.Range(30, 3000));
    return random_.Range(2) == 0 ? std::string(depth, '[') + std::string(depth, ']')
                                 : std::string(depth, '[') + "{\"a\":" + std::string(depth, ']');
  }

  // Whitespace, then what no reader should take after a value: a NUL byte
  // (where a C string would stop), garbage, a second value.
  std::string Trailer() {
    static const std::vector<std::string> kAfter = {
        std::string("\0{{{{", 5), std::string(1, '\0'), "x", "{}", "[1]", "0", "\"\"", "\x1b[2J", "\xff", "]"};
    static const std::string kSpace = " \t\r\n";
    std::string trailer;
    for (int n = random_.Range(4); n > 0; --n) trailer += kSpace[static_cast<size_t>(random_.Range(4))];
    trailer += kAfter[static_cast<size_t>(random_.Range(static_cast<int>(kAfter.size())))];
    if (random_.Range(2) == 0) {
      for (int n = random_.Range(1, 40); n > 0; --n) trailer += static_cast<char>(random_.Range(256));
    }
    return trailer;
  }

  void MutateText(std::string& text) {
    size_t at = static_cast<size_t>(random_.Range(static_cast<int>(text.size()) + 1));
    size_t span = std::min(text.size() - at, static_cast<size_t>(random_.Range(1, 40)));
    switch (random_.Range(5)) {
      case 0:
        if (at < text.size()) text[at] = static_cast<char>(random_.Range(256));
        break;
      case 1: text.erase(at, span); break;
      case 2: text.insert(at, text.substr(at, span)); break;
      case 3: text.resize(at); break;
      default: {
        // Mostly in place of a number, where the odd ones do the most.
        size_t digit = text.find_first_of("0123456789", at);
        if (digit != std::string::npos) at = digit;
        size_t end = text.find_first_not_of("0123456789.eE+-", at);
        text.replace(at, (end == std::string::npos ? text.size() : end) - at, OddText());
      }
    }
  }

  engine::Random random_;
  bool trailed_ = false;
};

}  // namespace pourfall::fuzz
