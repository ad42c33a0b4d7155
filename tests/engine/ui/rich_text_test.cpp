/*
 * Checks how ParseRichText cuts text with colour tags into runs, and which spellings of a colour
 * ParseColor accepts. Each row of the table pairs an input with the runs it must give, and one
 * parameterised test compares them in order, text first and then colour. A run without a colour
 * stands for text outside any colour tag, and a tag that cannot be read stays in the text as it
 * was written.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"

namespace engine {
namespace {

constexpr Color kOrange = Color::FromHex(0xFFA500);
constexpr Color kRed = Color::FromHex(0xFF0000);
constexpr Color kPink = Color::FromHex(0xCC79A7);

struct RichCase {
  const char* name;
  const char* input;
  std::vector<TextRun> expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const RichCase& c, std::ostream* os) { *os << c.name; }

class UIRichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(UIRichTextTest, SplitsIntoRuns) {
  const RichCase& c = GetParam();
  std::vector<TextRun> runs = ParseRichText(c.input);
  // Fatal, because the loop indexes expected with the same i; the has_value check below likewise
  // guards both dereferences.
  ASSERT_EQ(runs.size(), c.expected.size()) << c.input;
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].text, c.expected[i].text) << c.input << " run " << i;
    ASSERT_EQ(runs[i].color.has_value(), c.expected[i].color.has_value()) << c.input << " run " << i;
    if (runs[i].color) {
      const Color &a = *runs[i].color, &b = *c.expected[i].color;
      // 1e-3 is less than one step of an 8-bit channel, 1 / 255 = 0.0039, so a channel off by one
      // fails.
      EXPECT_NEAR(a.r, b.r, 1e-3f);
      EXPECT_NEAR(a.g, b.g, 1e-3f);
      EXPECT_NEAR(a.b, b.b, 1e-3f);
      EXPECT_NEAR(a.a, b.a, 1e-3f);
    }
  }
}

// A refused opening tag opens nothing, so its closing tag is text as well and
// "<color=teal>a</color>" comes back as one run. After valid tags, each closing tag undoes the
// innermost one still open.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIRichTextTest,
    ::testing::Values(
        RichCase{"plain", "Level 12", {{"Level 12", {}}}}, RichCase{"empty", "", {}},
        RichCase{
            "quoted name", "Pour <color=\"orange\">3</color> more", {{"Pour ", {}}, {"3", kOrange}, {" more", {}}}},
        RichCase{"bare name, any case", "<COLOR=Red>x</Color>", {{"x", kRed}}},
        RichCase{"hex", "<color=#CC79A7>pink</color>", {{"pink", kPink}}},
        RichCase{"hex with alpha", "<color=#FF000080>half</color>", {{"half", Color{1, 0, 0, 128 / 255.0f}}}},
        RichCase{"spaces in the tag", "<color = 'red' >a</color >", {{"a", kRed}}},
        RichCase{"nested returns to the outer colour",
                 "<color=red>a<color=orange>b</color>c</color>d",
                 {{"a", kRed}, {"b", kOrange}, {"c", kRed}, {"d", {}}}},
        RichCase{"unclosed colours the rest", "a<color=red>b", {{"a", {}}, {"b", kRed}}},
        RichCase{"stray closing tag is text", "a</color>b", {{"a</color>b", {}}}},
        RichCase{"unknown colour is text", "<color=teal>a</color>", {{"<color=teal>a</color>", {}}}},
        RichCase{"short hex is text", "<color=#FFF>a", {{"<color=#FFF>a", {}}}},
        RichCase{"bad hex digit is text", "<color=#GG0000>a", {{"<color=#GG0000>a", {}}}},
        RichCase{"unmatched quote is text", "<color=\"red>a", {{"<color=\"red>a", {}}}},
        RichCase{"no closing bracket", "a <color=red", {{"a <color=red", {}}}},
        RichCase{"other tags are text", "<b>bold</b>", {{"<b>bold</b>", {}}}},
        RichCase{"a less-than sign before a tag", "1 < 2 <color=red>!</color>", {{"1 < 2 ", {}}, {"!", kRed}}},
        RichCase{"empty runs vanish and neighbours merge", "a<color=red></color>b", {{"ab", {}}}},
        RichCase{"same colour twice merges", "<color=red>a</color><color=#FF0000>b</color>", {{"ab", kRed}}},
        RichCase{"extra closing tag after nesting", "<color=red>a</color></color>b", {{"a", kRed}, {"</color>b", {}}}},
        RichCase{"multibyte text passes through", "<color=red>é✓</color>", {{"é✓", kRed}}}),
    [](const ::testing::TestParamInfo<RichCase>& info) {
      // Test names may hold only letters, digits and underscores and must differ from one another:
      // "bare name, any case" becomes bare_name__any_case.
      std::string n;
      for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return n;
    });

TEST(UIRichText, NamedColoursAndGreySpellings) {
  for (const char* name :
       {"white", "black", "red", "green", "blue", "yellow", "orange", "grey", "gray", "cyan", "magenta", "purple"}) {
    EXPECT_TRUE(ParseColor(name).has_value()) << name;
  }
  // The loop has shown that "grey" has a value, so two empty results cannot match here.
  EXPECT_EQ(ParseColor("grey"), ParseColor("GRAY"));
  EXPECT_EQ(ParseColor("#e69f00"), Color::FromHex(0xE69F00));
  EXPECT_FALSE(ParseColor(""));
  EXPECT_FALSE(ParseColor("#"));
  EXPECT_FALSE(ParseColor("#12345"));
}

}  // namespace
}  // namespace engine
