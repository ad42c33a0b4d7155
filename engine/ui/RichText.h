#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A stretch of text in one colour; no colour means the label's own.
struct TextRun {
  std::string text;
  std::optional<Color> color;

  bool operator==(const TextRun&) const = default;
};

// "#RRGGBB", "#RRGGBBAA" or a colour name (white, black, red, green, blue,
// yellow, orange, grey/gray, cyan, magenta, purple), any case.
std::optional<Color> ParseColor(std::string_view value);

// Splits text with <color=...>...</color> tags (the value quoted or not) into
// runs. Tags nest; a closing tag returns to the enclosing colour and an
// unclosed one colours the rest. Anything that is not a well-formed colour tag,
// including a stray closing tag, stays in the text as written. Adjacent runs of
// one colour are merged and empty runs dropped.
std::vector<TextRun> ParseRichText(std::string_view text);

}  // namespace engine
