#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "LevelSceneFixture.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIGoal.h"

namespace pourfall {
namespace {

// A grey-scale view of one goal icon, as a player without colour sees it.
struct GreyIcon {
  int width = 0, height = 0;
  std::vector<uint8_t> luma;
  // Pixels of the white symbol: lighter than any liquid, even yellow.
  std::vector<bool> Mark() const {
    std::vector<bool> mark(luma.size());
    for (size_t i = 0; i < luma.size(); ++i) mark[i] = luma[i] > 235;
    return mark;
  }
  int MarkWidth() const {
    std::vector<bool> mark = Mark();
    int lo = width, hi = -1;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (mark[static_cast<size_t>(y * width + x)]) lo = std::min(lo, x), hi = std::max(hi, x);
      }
    }
    return hi < lo ? 0 : hi - lo + 1;
  }
};

// Share of the two icons' symbol pixels that only one of them has.
double MarkDifference(const GreyIcon& a, const GreyIcon& b) {
  std::vector<bool> ma = a.Mark(), mb = b.Mark();
  int either = 0, one = 0;
  for (size_t i = 0; i < ma.size() && i < mb.size(); ++i) {
    either += ma[i] || mb[i];
    one += ma[i] != mb[i];
  }
  return either ? static_cast<double>(one) / either : 0;
}

// The level screen drawn offscreen at the reference 720 x 1280, with the
// game's own colours for the goals.
class GoalIconsTest : public testing::LevelSceneFixture {
 protected:
  void SetUp() override {
    LevelSceneFixture::SetUp();
    const struct {
      uint32_t hex;
      TileSymbol symbol;
    } looks[] = {{0xE69F00, TileSymbol::Circle}, {0x56B4E9, TileSymbol::Triangle}, {0x009E73, TileSymbol::Square}};
    for (size_t i = 0; i < 3; ++i) {
      TileData& c = *assets.colors[i];
      c.LiquidColor = c.BottomColor = engine::Color::FromHex(looks[i].hex);
      c.Symbol = looks[i].symbol;
    }
    target = engine::RenderTarget::CreateOffscreen(720, 1280);
    ASSERT_NE(target, nullptr);
  }

  // The icon of counter i, drawn this frame.
  GreyIcon Icon(size_t i) {
    host.engine().Service<engine::RenderWorld>().DrawFrame(*target);
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    EXPECT_TRUE(target->ReadRgb(rgb, w, h));
    auto* point = canvas().uiGoals().at(i)->objectPoint->GetComponent<engine::RectTransform>();
    engine::Rect r = point->screenRect();
    GreyIcon icon;
    icon.width = static_cast<int>(r.width);
    icon.height = static_cast<int>(r.height);
    for (int y = 0; y < icon.height; ++y) {
      int row = h - 1 - (static_cast<int>(r.y) + y);  // read back top row first
      for (int x = 0; x < icon.width; ++x) {
        const uint8_t* p = &rgb[(static_cast<size_t>(row) * w + static_cast<size_t>(r.x) + x) * 3];
        icon.luma.push_back(static_cast<uint8_t>(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]));
      }
    }
    return icon;
  }

  std::unique_ptr<engine::RenderTarget> target;
};

TEST_F(GoalIconsTest, ColourGoalsAreToldApartInGreyByASymbolOnTopAtLeastTwentyPixelsWide) {
  level().RequiredColors = {Forced(16, color(0)), Forced(16, color(1)), Forced(16, color(2))};
  StartLevel();
  host.Seconds(2);  // past the veil the level fades in from
  ASSERT_EQ(canvas().uiGoals().size(), 3u);
  std::vector<GreyIcon> icons{Icon(0), Icon(1), Icon(2)};
  for (size_t i = 0; i < icons.size(); ++i) EXPECT_GE(icons[i].MarkWidth(), 20) << "icon " << i;
  for (size_t i = 0; i < icons.size(); ++i) {
    for (size_t j = i + 1; j < icons.size(); ++j) {
      EXPECT_GT(MarkDifference(icons[i], icons[j]), 0.12) << "icons " << i << " and " << j << " look alike";
    }
  }
}

TEST_F(GoalIconsTest, AnyColourIconShowsNoColoursSymbol) {
  level().RequiredAnyColor = 10;
  level().RequiredColors = {Forced(5, color(0))};
  StartLevel();
  host.Seconds(2);
  ASSERT_EQ(canvas().uiGoals().size(), 2u);
  EXPECT_EQ(Icon(0).MarkWidth(), 0) << "the any-colour icon carries no colour's mark";
  EXPECT_GE(Icon(1).MarkWidth(), 20);
}

}  // namespace
}  // namespace pourfall
