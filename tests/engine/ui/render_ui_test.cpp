/*
 * Draws UI elements into an offscreen target and checks the pixels that come back. A test builds
 * elements, calls Draw to run frames and copy the picture into pixels, then asks At, Marked or
 * MarkedSpan about places in canvas units. Those helpers read the last copy, so a change shows
 * only after another Draw. Label tests also consult the texture cache, the piece count and the
 * error log. The two lifetime tests do without the fixture, since they end targets or the engine
 * at chosen moments.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderTarget.h"
#include "engine/render/RenderWorld.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextTextureCache.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

using testing::TestHost;

struct Rgb {
  int r, g, b;
};

// A 360 x 640 screen drawn offscreen every frame: canvas units are two pixels.
class UIRenderTest : public ::testing::Test {
 protected:
  static EngineOptions Options() {
    EngineOptions o;
    o.screenWidth = 360;
    o.screenHeight = 640;
    return o;
  }
  // Members go in reverse order, so target is destroyed before host. Without a target the hook
  // draws nothing, and each fixture test stops at its opening ASSERT_TRUE(target).
  UIRenderTest() : host(Options()), target(RenderTarget::CreateOffscreen(360, 640)) {
    world = &host.engine().Service<RenderWorld>();
    host.engine().AddRenderHook([this] {
      if (target) world->DrawFrame(*target);
    });
    canvasObject = host.Create("Canvas");
    canvasObject->AddComponent<Canvas>();
  }

  // position runs from the canvas centre, (360, 640), to the element's centre: {0, -300} with size
  // {200, 100} covers x 260 to 460 and y 290 to 390.
  RectTransform* Element(const char* name, Vec2 position, Vec2 size) {
    RectTransform* rt = CreateUiObject(host.engine(), name, canvasObject);
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
  }
  TextLabel* Label(const char* text, Vec2 position, Vec2 size, float fontSize = 60) {
    auto* label = Element("label", position, size)->object().AddComponent<TextLabel>();
    label->text = text;
    label->fontSize = fontSize;
    label->bold = true;
    return label;
  }
  UiSystem& ui() { return host.engine().Service<UiSystem>(); }

  // A failed ASSERT here returns from Draw only; the calling test goes on with whatever pixels
  // holds.
  void Draw(int frames = 1) {
    host.Frames(frames);
    int w = 0, h = 0;
    ASSERT_TRUE(target->ReadRgb(pixels, w, h));
  }
  // Target pixel (origin top left) of a canvas point.
  Rgb At(Vec2 canvas) const {
    // Canvas y grows upwards, rows downwards: (160, 940) becomes x = 80, y = 639 - 470 = 169.
    // Nothing checks the range, so x must lie in 0 to 719 and y in 0 to 1279.
    int x = static_cast<int>(canvas.x * 0.5f), y = 639 - static_cast<int>(canvas.y * 0.5f);
    size_t i = (static_cast<size_t>(y) * 360 + static_cast<size_t>(x)) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  // Pixels in a canvas rect that differ from the background by more than a little.
  int Marked(const Rect& canvasRect, bool (*test)(Rgb) = nullptr) const {
    // Steps of two units visit each pixel once, so a 400 x 120 rect gives 200 x 60 = 12000
    // samples.
    int count = 0;
    for (int y = static_cast<int>(canvasRect.y); y < static_cast<int>(canvasRect.y + canvasRect.height); y += 2) {
      for (int x = static_cast<int>(canvasRect.x); x < static_cast<int>(canvasRect.x + canvasRect.width); x += 2) {
        Rgb p = At({static_cast<float>(x), static_cast<float>(y)});
        if (test ? test(p) : !IsBackground(p)) ++count;
      }
    }
    return count;
  }
  // Canvas x range of the marked pixels on one row band.
  std::pair<float, float> MarkedSpan(const Rect& canvasRect) const {
    // With nothing marked, lo stays 1e9 and hi -1e9, so the callers' checks on centre or outer
    // edge fail instead of passing by accident.
    float lo = 1e9f, hi = -1e9f;
    for (float y = canvasRect.y; y < canvasRect.y + canvasRect.height; y += 2) {
      for (float x = canvasRect.x; x < canvasRect.x + canvasRect.width; x += 2) {
        if (!IsBackground(At({x, y}))) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
      }
    }
    return {lo, hi};
  }
  // The differences are summed: four off in every channel makes 12 and counts as marked. The
  // colour is fixed, so a test that changes world->background needs its own filter.
  static bool IsBackground(Rgb p) { return std::abs(p.r - 0x1E) + std::abs(p.g - 0x1E) + std::abs(p.b - 0x2A) < 12; }
  static void ExpectColor(Rgb p, Rgb want, const char* what, int tolerance = 3) {
    EXPECT_NEAR(p.r, want.r, tolerance) << what;
    EXPECT_NEAR(p.g, want.g, tolerance) << what;
    EXPECT_NEAR(p.b, want.b, tolerance) << what;
  }

  TestHost host;
  std::unique_ptr<RenderTarget> target;
  RenderWorld* world = nullptr;
  Object* canvasObject = nullptr;
  std::vector<uint8_t> pixels;
};

TEST_F(UIRenderTest, ImagesDrawTheirShapesWithTheObjectsAlpha) {
  ASSERT_TRUE(target);
  Element("red", {-200, 300}, {200, 200})->object().AddComponent<Image>()->color = Color::FromHex(0xD55E00);
  RectTransform* ring = Element("ring", {200, 300}, {200, 200});
  auto* ringImage = ring->object().AddComponent<Image>();
  ringImage->shape = Shape::Ellipse;
  ringImage->outlineThickness = 20;
  ringImage->color = Color::FromHex(0x56B4E9);
  RectTransform* faded = Element("faded", {0, -300}, {200, 100});
  auto* pill = faded->object().AddComponent<Image>();
  pill->shape = Shape::RoundedRectangle;
  pill->cornerRadius = 50;
  pill->color = {1, 1, 1, 1};
  canvasObject->alpha = 0.5f;  // the canvas's alpha reaches every element

  // Half alpha gives the mean of element and background: red 106 + 15 = 121, green 47 + 15 = 62,
  // blue 0 + 21 = 21.
  Draw();
  // Canvas centre is (360, 640); the red square spans (60..260, 840..1040).
  ExpectColor(At({160, 940}), {0xD5 / 2 + 0x1E / 2, 0x5E / 2 + 0x1E / 2, 0x2A / 2}, "red square at half alpha", 4);
  ExpectColor(At({50, 940}), {0x1E, 0x1E, 0x2A}, "left of the square");
  // The ring: 20 units thick round (560, 940), empty inside.
  EXPECT_FALSE(IsBackground(At({560 + 90, 940}))) << "on the ring";
  // The ring's band lies 80 to 100 units from its centre; (600, 980) is about 57 away, in the
  // hole, and (462, 842) about 139 away, past the rim.
  EXPECT_TRUE(IsBackground(At({560, 940}))) << "inside the ring";
  EXPECT_TRUE(IsBackground(At({560 + 40, 940 + 40})));
  EXPECT_TRUE(IsBackground(At({462, 842}))) << "outside the ring, in its rect's corner";
  // The pill: rounded ends leave its rect's corners empty.
  EXPECT_FALSE(IsBackground(At({360, 340})));
  // The left end is an arc of radius 50 about (310, 340): (262, 292) is about 68 from there, (262,
  // 340) only 48.
  EXPECT_TRUE(IsBackground(At({262, 292})));
  EXPECT_FALSE(IsBackground(At({262, 340}))) << "the round end reaches the rect's side";
}

// A rectangle whose sides fall inside pixels covers those pixels in part,
// not wholly or not at all.
TEST_F(UIRenderTest, RectangleEdgesCoverPixelsInPart) {
  ASSERT_TRUE(target);
  // Canvas units are half pixels: the square spans pixels x = 30.5 to 130.5.
  Element("square", {-199, 300}, {200, 200})->object().AddComponent<Image>()->color = {1, 1, 1, 1};
  Draw();
  auto red = [&](int x) {
    return static_cast<int>(pixels[(static_cast<size_t>(170) * 360 + static_cast<size_t>(x)) * 3]);
  };
  // The mean of white and background, (255 + 30) / 2 = 142. Pixel 30 spans 30 to 31 and the square
  // starts at 30.5, so half of it is covered.
  const int half = (255 + 0x1E) / 2;
  EXPECT_NEAR(red(29), 0x1E, 3) << "outside";
  EXPECT_NEAR(red(30), half, 8) << "half covered";
  // No tolerance here: the soft edge may not spill into the next pixel.
  EXPECT_EQ(red(31), 255) << "inside";
  EXPECT_EQ(red(129), 255);
  EXPECT_NEAR(red(130), half, 8);
  EXPECT_NEAR(red(131), 0x1E, 3);
}

TEST_F(UIRenderTest, LabelDrawsItsTextInItsRectOnly) {
  ASSERT_TRUE(target);
  Label("12", {0, 0}, {400, 120}, 100);
  Draw();
  const Rect inside{160, 580, 400, 120};
  int lit = Marked(inside, [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; });
  EXPECT_GT(lit, 100) << "white glyphs inside the label's rect";
  EXPECT_EQ(Marked({0, 0, 720, 560}), 0) << "nothing below the label";
  EXPECT_EQ(Marked({0, 720, 720, 560}), 0) << "nothing above it";
  auto [lo, hi] = MarkedSpan(inside);
  EXPECT_NEAR((lo + hi) / 2, 360, 8) << "centred by default";
}

TEST_F(UIRenderTest, AlignmentAndRichTextColours) {
  ASSERT_TRUE(target);
  TextLabel* left = Label("GO", {0, 300}, {600, 120});
  left->alignment = Alignment::Left;
  left->text = "<color=#00FF00>GO</color>";
  TextLabel* right = Label("GO", {0, -300}, {600, 120});
  right->alignment = Alignment::Right;
  right->color = Color::FromHex(0xF0E442);
  Draw();

  auto [l0, l1] = MarkedSpan({60, 880, 600, 120});
  // 12 units are six pixels of slack beside the glyph. l1 and r0 check that each text stays on its
  // own side of the centre.
  EXPECT_LT(l0, 60 + 12) << "left-aligned text starts at the rect's left";
  EXPECT_LT(l1, 360);
  auto [r0, r1] = MarkedSpan({60, 280, 600, 120});
  EXPECT_GT(r1, 660 - 12) << "right-aligned text ends at the rect's right";
  EXPECT_GT(r0, 360);

  // Each filter shuts out the other label's colour, by red below 80 against red above 200; the
  // limit on blue keeps white out of yellow.
  auto green = [](Rgb p) { return p.g > 200 && p.r < 80 && p.b < 80; };
  auto yellow = [](Rgb p) { return p.r > 200 && p.g > 200 && p.b < 120; };
  EXPECT_GT(Marked({60, 880, 600, 120}, green), 50) << "the tag's colour";
  EXPECT_EQ(Marked({60, 880, 600, 120}, yellow), 0);
  EXPECT_GT(Marked({60, 280, 600, 120}, yellow), 50) << "the label's colour";
}

TEST_F(UIRenderTest, OutlineDrawsDarkEdgesAroundTheText) {
  ASSERT_TRUE(target);
  // The usual background, (30, 30, 42), would itself pass the dark test below. On mid grey, white
  // glyphs blend to nothing darker than 128, so dark pixels must come from an outline.
  world->background = Color::FromHex(0x808080);
  TextLabel* plain = Label("8", {-180, 0}, {300, 200}, 120);
  TextLabel* outlined = Label("8", {180, 0}, {300, 200}, 120);
  outlined->outline = true;
  outlined->outlineWidth = 6;
  outlined->outlineColor = {0, 0, 0, 1};
  (void)plain;
  Draw();
  auto dark = [](Rgb p) { return p.r < 60 && p.g < 60 && p.b < 60; };
  EXPECT_EQ(Marked({30, 540, 300, 200}, dark), 0);
  EXPECT_GT(Marked({390, 540, 300, 200}, dark), 30);
}

TEST_F(UIRenderTest, StaticLabelIsRasterisedOnceAndReleasedWhenDestroyed) {
  ASSERT_TRUE(target);
  TextLabel* moves = Label("12", {0, 0}, {300, 120});
  Draw();
  TextTextureCache& cache = ui().textCache();
  uint64_t first = cache.rasterisedCount();
  EXPECT_GE(first, 1u);

  Draw(5);
  moves->color = {1, 0, 0, 1};
  moves->object().alpha = 0.5f;
  moves->object().transform.SetLocalScale(1.2f);
  Draw(5);
  EXPECT_EQ(cache.rasterisedCount(), first) << "colour, alpha and a pop scale reuse the texture";

  // New text costs one new texture. The one for "12" then goes unused for a single frame and must
  // outlast it.
  moves->text = "11";
  Draw();
  EXPECT_EQ(cache.rasterisedCount(), first + 1);
  moves->text = "12";
  Draw();
  EXPECT_EQ(cache.rasterisedCount(), first + 1) << "a value seen a moment ago is still cached";

  // moves must not be used from here on. Unused textures are kept for a while, so enough frames
  // are drawn to outlast kKeepFrames for both "12" and "11".
  host.engine().Destroy(&moves->object());
  Draw(static_cast<int>(TextTextureCache::kKeepFrames) + 2);
  EXPECT_EQ(cache.size(), 0u) << "textures nobody uses are freed";
}

TEST_F(UIRenderTest, WrapsAtTheRectWidth) {
  ASSERT_TRUE(target);
  TextLabel* label = Label("pour the water", {0, 0}, {200, 400}, 48);
  Draw();
  // A piece is one colour run on one line, so three words on three lines make three.
  EXPECT_EQ(label->pieceCount(), 3u) << "one word a line";
  label->wrap = false;
  Draw();
  EXPECT_EQ(label->pieceCount(), 1u);
  EXPECT_GT(label->PreferredSize().x, 200);
  // wrap is still off, so the newline alone breaks the line: "a ", "b" and " c", then "d".
  label->text = "a <color=red>b</color> c\nd";
  Draw();
  EXPECT_EQ(label->pieceCount(), 4u) << "three colour runs on the first line, then the second line";
}

TEST_F(UIRenderTest, MissingFontIsReportedOnceAndDrawsNoText) {
  ASSERT_TRUE(target);
  Label("Level 3", {0, 0}, {400, 120});
  Element("bar", {0, 400}, {200, 50})->object().AddComponent<Image>();
  Draw();
  // Without this, the zero after the font change could mean that the label never drew.
  ASSERT_GT(Marked({160, 580, 400, 120}), 0);

  // Text already on screen goes too: the cached textures came from the old files.
  ui().fonts().SetFontDirectory("/nonexistent/fonts");
  // Three frames want the missing font, so a report in each frame would make the error count 3.
  Draw(3);
  EXPECT_EQ(host.log().Count(LogLevel::Error), 1);
  EXPECT_TRUE(host.log().Contains(LogLevel::Error, "DejaVuSans-Bold.ttf"));
  EXPECT_EQ(Marked({160, 580, 400, 120}), 0);
  EXPECT_FALSE(IsBackground(At({360, 1040}))) << "shapes still draw";
}

// Textures belong to the target's renderer, which may go before or after the
// engine; neither order may touch a texture its renderer already freed. SDL
// itself is not instrumented, but it reports such a texture as invalid.
TEST(UIRenderLifetime, TargetAndEngineMayGoInEitherOrder) {
  // The first pass frees the target and then the engine, the second the reverse; host is held by
  // pointer so that it can end in mid-scope.
  for (bool targetFirst : {true, false}) {
    EngineOptions o;
    o.screenWidth = 90;
    o.screenHeight = 160;
    auto target = RenderTarget::CreateOffscreen(90, 160);
    ASSERT_TRUE(target);
    auto host = std::make_unique<TestHost>(o);
    Object* canvas = host->Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* label = CreateUiObject(host->engine(), "label", canvas)->object().AddComponent<TextLabel>();
    label->text = "3";
    host->engine().Service<RenderWorld>().DrawFrame(*target);
    ASSERT_EQ(label->pieceCount(), 1u);
    // SDL keeps its last error until it is cleared, so a message left from set-up would look like
    // a bad texture.
    SDL_ClearError();
    if (targetFirst) target.reset();
    host.reset();
    target.reset();
    EXPECT_STREQ(SDL_GetError(), "") << (targetFirst ? "target first: " : "engine first: ") << SDL_GetError();
  }
}

TEST(UIRenderLifetime, DrawsOnAReplacementTarget) {
  EngineOptions o;
  o.screenWidth = 90;
  o.screenHeight = 160;
  TestHost host(o);
  Object* canvas = host.Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* label = CreateUiObject(host.engine(), "label", canvas)->object().AddComponent<TextLabel>();
  label->text = "3";
  label->fontSize = 200;
  RenderWorld& world = host.engine().Service<RenderWorld>();
  UiSystem& ui = host.engine().Service<UiSystem>();

  auto first = RenderTarget::CreateOffscreen(90, 160);
  world.DrawFrame(*first);
  // These textures belong to first's renderer, so they are released while it still exists; drawing
  // on second then has to make new ones.
  ui.ReleaseTextures();
  first.reset();
  auto second = RenderTarget::CreateOffscreen(90, 160);
  world.DrawFrame(*second);
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(second->ReadRgb(rgb, w, h));
  int lit = 0;
  for (size_t i = 0; i < rgb.size(); i += 3) lit += rgb[i] > 200 && rgb[i + 1] > 200 && rgb[i + 2] > 200;
  EXPECT_GT(lit, 20) << "the label is rasterised again for the new renderer";
}

}  // namespace
}  // namespace engine
