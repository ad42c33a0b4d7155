/*
 * Turns text with colour tags into runs of one colour each. ParseRichText scans left to right,
 * cuts off the literal stretch before each tag it accepts, and keeps the enclosing colours on a
 * stack whose top colours the next stretch. OpeningTagColor decides whether an opening tag counts
 * and leaves its value to ParseColor; a refused tag is never cut out, so it stays part of the
 * literal text.
 */
#include "engine/ui/RichText.h"

#include <cctype>

namespace engine {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Returns 0 to 15, or -1 for any other character, on which ParseColor refuses the whole value.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  const char* name;
  unsigned rgb;
};

// The usual web values, so a name means what a designer expects.
constexpr NamedColor kNamedColors[] = {
    {"white", 0xFFFFFF}, {"black", 0x000000},  {"red", 0xFF0000},     {"green", 0x008000},
    {"blue", 0x0000FF},  {"yellow", 0xFFFF00}, {"orange", 0xFFA500},  {"grey", 0x808080},
    {"gray", 0x808080},  {"cyan", 0x00FFFF},   {"magenta", 0xFF00FF}, {"purple", 0x800080},
};

// The colour a tag's inside names ("color=red", "color = \"#fff000\""), or none.
std::optional<Color> OpeningTagColor(std::string_view inside) {
  inside = Trim(inside);
  constexpr std::string_view kName = "color";
  if (inside.size() < kName.size() || !EqualsIgnoreCase(inside.substr(0, kName.size()), kName)) return std::nullopt;
  std::string_view rest = Trim(inside.substr(kName.size()));
  if (rest.empty() || rest.front() != '=') return std::nullopt;
  std::string_view value = Trim(rest.substr(1));
  if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
    // The size check keeps a lone quote from matching itself as both ends; a value opened with one
    // kind of quote and closed with the other is refused too.
    if (value.size() < 2 || value.back() != value.front()) return std::nullopt;
    value = value.substr(1, value.size() - 2);
  }
  return ParseColor(value);
}

void Append(std::vector<TextRun>& runs, std::string_view text, const std::optional<Color>& color) {
  // Two neighbouring tags leave an empty stretch between them; dropping it lets the text on either
  // side merge when the colours match.
  if (text.empty()) return;
  if (!runs.empty() && runs.back().color == color) {
    runs.back().text.append(text);
  } else {
    runs.push_back({std::string(text), color});
  }
}

}  // namespace

std::optional<Color> ParseColor(std::string_view value) {
  value = Trim(value);
  if (!value.empty() && value.front() == '#') {
    std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 255, so six digits give an opaque colour: "#FF8000" fills in 255, 128 and 0
    // and leaves the fourth byte alone.
    unsigned bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); i += 2) {
      int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      bytes[i / 2] = static_cast<unsigned>(hi * 16 + lo);
    }
    return Color{bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
  }
  for (const NamedColor& n : kNamedColors) {
    if (EqualsIgnoreCase(value, n.name)) return Color::FromHex(n.rgb);
  }
  return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text) {
  std::vector<TextRun> runs;
  std::vector<Color> stack;
  auto current = [&]() -> std::optional<Color> {
    if (stack.empty()) return std::nullopt;
    return stack.back();
  };

  size_t literalStart = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    size_t close = text.find('>', i + 1);
    if (close == std::string_view::npos) break;  // no tag can follow: the rest is literal
    // In "1 < 2 <color=red>x" the first '<' pairs with the tag's '>', so the inside is " 2
    // <color=red" and is refused; the scan then moves on to the real tag.
    std::string_view inside = text.substr(i + 1, close - i - 1);
    bool consumed = false;
    if (auto color = OpeningTagColor(inside)) {
      // The text before the tag belongs to the enclosing colour, so it is appended before the push
      // changes current().
      Append(runs, text.substr(literalStart, i - literalStart), current());
      stack.push_back(*color);
      consumed = true;
    } else if (EqualsIgnoreCase(Trim(inside), "/color") && !stack.empty()) {
      Append(runs, text.substr(literalStart, i - literalStart), current());
      stack.pop_back();
      consumed = true;
    }
    if (consumed) {
      i = close + 1;
      literalStart = i;
    } else {
      ++i;  // the '<' is text; a real tag may still start inside what follows
    }
  }
  Append(runs, text.substr(literalStart), current());
  return runs;
}

}  // namespace engine
