/*
 * Checks the list helpers through exact results and through what they log. The host in the fixture
 * captures the log, so a refused call can be shown to warn and change nothing, and a valid one to
 * stay silent. Swaps and rotations are compared with fixed lists. Random helpers are checked by
 * properties that hold for whatever order comes out, such as equal contents after sorting.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "board/NormalTile.h"
#include "engine/core/Log.h"
#include "engine/testing/TestHost.h"
#include "util/ExtensionMethodsList.h"
#include "util/Extensions.h"

namespace pourfall {
namespace {

using L = ExtensionMethodsList;
using Ints = std::vector<int>;

class ExtensionMethodsListTest : public ::testing::Test {
 protected:
  engine::testing::TestHost host;
};

TEST_F(ExtensionMethodsListTest, EveryRefusalWarnsAndLeavesTheListAlone) {
  // The call takes a pointer so that one lambda form serves both the null cases and the real list.
  struct Case {
    const char* what;
    std::function<void(Ints*)> call;
    bool nullList;
    std::string warning;
  };
  // The list has five elements, and a range warning names the offending index and then that count,
  // in the same form for negative ones: "9 > 5", "-1 > 5". Range ends are inclusive, so {3, 7} is
  // refused for index 7, and {0, 2} overlaps {2, 3} because both hold index 2.
  const std::vector<Case> cases = {
      {"swap, null", [](Ints* l) { L::Swap(l, 0, 1); }, true, "Can't swap indexes, the list is null"},
      {"swap, past the end", [](Ints* l) { L::Swap(l, 2, 9); }, false,
       "Can't swap indexes, the list is out of range : 9 > 5"},
      {"swap, negative", [](Ints* l) { L::Swap(l, -1, 3); }, false,
       "Can't swap indexes, the list is out of range : -1 > 5"},
      {"swap range, null", [](Ints* l) { L::SwapRange(l, {0, 1}, {2, 3}); }, true,
       "Can't swap index range, the list is null"},
      {"swap range, past the end", [](Ints* l) { L::SwapRange(l, {0, 1}, {3, 7}); }, false,
       "Can't swap index range, the list is out of range : 7 > 5"},
      {"swap range, negative", [](Ints* l) { L::SwapRange(l, {-2, 1}, {3, 4}); }, false,
       "Can't swap index range, the list is out of range : -2 > 5"},
      {"swap range, reversed", [](Ints* l) { L::SwapRange(l, {3, 1}, {4, 4}); }, false,
       "Can't swap index range, baseRange.end < baseRange.start OR destRange.end < destRange.start"},
      {"swap range, overlapping", [](Ints* l) { L::SwapRange(l, {0, 2}, {2, 3}); }, false,
       "Can't swap index range, the ranges overlap"},
      {"shuffle, null", [](Ints* l) { L::Shuffle(l); }, true, "Can't shuffle, the list is null"},
      {"shift, null", [](Ints* l) { L::Shift(l, 1); }, true, "Can't shift, the list is null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ints list{0, 1, 2, 3, 4};
    // Cleared for each case, so the single entry expected below can only come from this call.
    host.log().Clear();
    c.call(c.nullList ? nullptr : &list);
    // An assertion that stops the test, since the next lines index entry 0.
    ASSERT_EQ(host.log().entries().size(), 1u);
    EXPECT_EQ(host.log().entries()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(host.log().entries()[0].message, c.warning);
    EXPECT_EQ(list, (Ints{0, 1, 2, 3, 4}));
  }
}

TEST_F(ExtensionMethodsListTest, ShiftRotatesByTheOffsetModuloTheCount) {
  const std::vector<char> abcde{'a', 'b', 'c', 'd', 'e'};
  struct Case {
    int offset;
    std::vector<char> expected;
  };
  // A positive offset moves elements towards the end, so 1 brings 'e' to the front. Offsets wrap
  // at five: 6 acts as 1, and -7 becomes -2 and then 3, which puts 'c' first.
  const Case cases[] = {
      {1, {'e', 'a', 'b', 'c', 'd'}}, {-1, {'b', 'c', 'd', 'e', 'a'}}, {2, {'d', 'e', 'a', 'b', 'c'}},
      {4, {'b', 'c', 'd', 'e', 'a'}}, {5, abcde},                      {6, {'e', 'a', 'b', 'c', 'd'}},
      {-7, {'c', 'd', 'e', 'a', 'b'}}, {0, abcde},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    std::vector<char> list = abcde;
    L::Shift(&list, c.offset);
    EXPECT_EQ(list, c.expected);
  }
  // The log is not cleared in the loop, so this covers all the offsets above, including 0 and 5,
  // which leave the list as it was.
  EXPECT_EQ(host.log().Count(engine::LogLevel::Warning), 0);

  std::array<char, 5> fixed{'a', 'b', 'c', 'd', 'e'};
  L::Shift(&fixed, 1);
  EXPECT_EQ(fixed, (std::array<char, 5>{'e', 'a', 'b', 'c', 'd'})) << "an indexable list goes through a copy";
}

TEST_F(ExtensionMethodsListTest, ShiftOfFewerThanTwoElementsWarns) {
  // Each list is copied into a variable because initializer list elements are const and Shift
  // takes a pointer it can write through.
  for (Ints list : {Ints{}, Ints{7}}) {
    host.log().Clear();
    L::Shift(&list, 3);
    EXPECT_TRUE(host.log().Contains(engine::LogLevel::Warning, "Can't shift, the list does not have enough elements"));
    Ints* none = nullptr;
    // The size is still 1 from the call before, so this one added nothing. With offset 1 a null
    // list does warn, which means the offset has to be tested before the pointer. The typed
    // variable lets the element type be deduced.
    L::Shift(none, 0);
    EXPECT_EQ(host.log().entries().size(), 1u) << "offset 0 does nothing, even to a missing list";
  }
}

TEST_F(ExtensionMethodsListTest, SwapRangeExchangesRangesOfAnyLength) {
  Ints list{0, 1, 2, 3, 4, 5, 6, 7};
  // The values 5 and 6 move to index 1, the single 1 goes the other way, and 2, 3, 4 between them
  // slide one place right, so 1 ends at index 6 and not 5.
  L::SwapRange(&list, {5, 6}, {1, 1});
  EXPECT_EQ(list, (Ints{0, 5, 6, 2, 3, 4, 1, 7}));
  // The indexes differ from the first call because the unequal lengths moved the blocks: 5 and 6
  // now sit at 1 to 2, and 1 at 6.
  L::SwapRange(&list, {1, 2}, {6, 6});
  EXPECT_EQ(list, (Ints{0, 1, 2, 3, 4, 5, 6, 7})) << "destination after the base swaps back";

  std::array<int, 4> fixed{0, 1, 2, 3};
  L::SwapRange(&fixed, {0, 0}, {2, 3});
  EXPECT_EQ(fixed, (std::array<int, 4>{2, 3, 1, 0}));

  Ints two{4, 9};
  L::Swap(&two, 0, 1);
  EXPECT_EQ(two, (Ints{9, 4}));
  EXPECT_EQ(host.log().Count(engine::LogLevel::Warning), 0);
}

TEST_F(ExtensionMethodsListTest, RandomPicksAndQueries) {
  Ints empty;
  // With nothing to pick, the result is the element type's default value: 0 for int, an empty
  // string for std::string. A caller can't tell that from a real 0.
  EXPECT_EQ(L::GetRandomValue(&empty), 0);
  EXPECT_EQ(L::GetRandomValue<int>(nullptr), 0);
  std::vector<std::string> noWords;
  EXPECT_EQ(L::GetRandomValue(&noWords), "");

  Ints source{1, 2, 3, 4, 5};
  // Asking for more than the five available, or for a negative number, gives no value at all and
  // not a shortened list.
  EXPECT_FALSE(L::GetDistinctRandomValues(&source, 6).has_value());
  EXPECT_FALSE(L::GetDistinctRandomValues(&source, -1).has_value());
  auto picked = L::GetDistinctRandomValues(&source, 5);
  ASSERT_TRUE(picked.has_value());
  EXPECT_TRUE(L::ContainsAll(*picked, source)) << "every element exactly once";

  Ints shuffled = source;
  L::Shuffle(&shuffled);
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, source);

  // Only membership counts: the source holds a single 2, yet asking for 2 twice succeeds.
  EXPECT_TRUE(L::ContainsAll(source, Ints{2, 2, 5}));
  EXPECT_FALSE(L::ContainsAll(source, Ints{2, 6}));
  EXPECT_EQ(L::ToString(Ints{1, 2, 3}, true), "[1,2,3]");
  EXPECT_EQ(L::ToString(Ints{}, true), "[]");
  // The type's name is spelled differently by each compiler, so only the part "vector" is looked
  // for.
  EXPECT_NE(L::ToString(Ints{1, 2, 3}, false).find("vector"), std::string::npos);
}

TEST_F(ExtensionMethodsListTest, ExtensionsPickAndAdd) {
  std::vector<NormalTile*> none;
  EXPECT_EQ(Extensions::GetRandom(&none), nullptr);
  EXPECT_EQ(Extensions::GetRandom<NormalTile>(nullptr), nullptr);

  engine::Object* o = host.Create("o");
  auto* label = Extensions::GetOrAddComponent<NormalTile>(*o);
  // The same pointer shows that the second call found the existing component and did not add
  // another.
  EXPECT_EQ(Extensions::GetOrAddComponent<NormalTile>(*o), label);

  Ints order = Extensions::Randomize(Ints{1, 2, 3, 4, 5, 6});
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (Ints{1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace pourfall
