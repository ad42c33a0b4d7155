/*
 * Checks where UI elements land, in canvas units and in screen pixels, with y growing upwards from
 * the bottom left corner. Each test builds its own host with one canvas, sets anchors, pivots and
 * sizes on elements under it, and compares the rects read back with figures worked out by hand.
 * Tables of cases cover canvas scaling, anchoring and row layout; single tests cover nesting,
 * point conversion and relayout. Rects follow changed fields at once, while a layout group moves
 * its children only when it runs, in a frame or through a direct call.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

using testing::TestHost;

EngineOptions Screen(int width, int height) {
  EngineOptions o;
  o.screenWidth = width;
  o.screenHeight = height;
  return o;
}

void ExpectRect(const Rect& actual, const Rect& expected, const char* what, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " y";
  EXPECT_NEAR(actual.width, expected.width, tolerance) << what << " width";
  EXPECT_NEAR(actual.height, expected.height, tolerance) << what << " height";
}

void ExpectPoint(Vec2 actual, Vec2 expected, const char* what, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " y";
}

// A screen with one canvas at its root.
struct Ui {
  // The host is built in the initializer list because the canvas object is created inside it.
  explicit Ui(int width, int height) : host(Screen(width, height)) {
    canvasObject = host.Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }
  // Without a parent the element goes directly under the canvas, so its anchors refer to the whole
  // canvas.
  RectTransform* Element(const char* name, Object* parent = nullptr) {
    return CreateUiObject(host.engine(), name, parent ? parent : canvasObject);
  }
  TestHost host;
  Object* canvasObject;
  Canvas* canvas;
};

// The scale is the screen height over 1280, and the canvas width is whatever the screen width
// makes of it. For 1080 x 2520 that is 2520 / 1280 = 1.96875 and 1080 / 1.96875 = 548.571, so the
// canvas height stays 1280 in each case.
struct ScaleCase {
  const char* name;
  int width, height;
  float scale;
  Vec2 canvasSize;
};
// GoogleTest finds this overload by the argument's type and shows the case name in failures
// instead of the raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class UIScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(UIScaleTest, FitsTheReferenceHeight) {
  const ScaleCase& c = GetParam();
  Ui ui(c.width, c.height);
  EXPECT_NEAR(ui.canvas->scaleFactor(), c.scale, 1e-5f);
  ExpectPoint(ui.canvas->size(), c.canvasSize, c.name);
  // A centred element stays at the centre of the screen, whatever its width.
  RectTransform* centred = ui.Element("centred");
  // No anchors or pivot are set, so this also relies on a new element being centred by default.
  ExpectPoint(centred->screenRect().center(), {c.width / 2.0f, c.height / 2.0f}, c.name);
}

INSTANTIATE_TEST_SUITE_P(Screens, UIScaleTest,
                         ::testing::Values(ScaleCase{"reference 9:16", 720, 1280, 1, {720, 1280}},
                                           ScaleCase{"larger 9:16", 1080, 1920, 1.5f, {720, 1280}},
                                           ScaleCase{"tall 9:21", 1080, 2520, 1.96875f, {548.571f, 1280}},
                                           ScaleCase{"landscape window", 1920, 1080, 0.84375f, {2275.556f, 1280}}));

// The size is the span between the anchors plus sizeDelta. The pivot point lies at the pivot's
// fraction of that span, moved by anchoredPosition, and the rect extends around it by the pivot's
// share of the size.
struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect portrait;  // canvas units at 720 x 1280
  Rect wide;      // canvas units at 1920 x 1080 (2275.556 x 1280)
};
void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

class UIRectTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(UIRectTest, PlacesRelativeToTheCanvas) {
  const RectCase& c = GetParam();
  for (bool wide : {false, true}) {
    Ui ui(wide ? 1920 : 720, wide ? 1080 : 1280);
    RectTransform* rt = ui.Element(c.name);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;
    const Rect& expected = wide ? c.wide : c.portrait;
    ExpectRect(rt->rect(), expected, wide ? "wide" : "portrait");
    // In portrait the scale factor is 1 and both rects agree; only the wide screen, at 0.84375,
    // can tell canvas units from pixels.
    ExpectRect(rt->screenRect(), expected.Scaled(ui.canvas->scaleFactor()), "screen", 0.02f);
  }
}

// 1920 / 0.84375, rounded to three decimals, which stays well within the tolerance of the
// comparisons.
constexpr float kWideWidth = 2275.556f;
// The case with the pivot off centre shows each term at work. In portrait the size is 720 - 40 by
// 1280 - 40, so 680 x 1240. The pivot (0, 1) sits at the canvas's top left, moved to (10, 1250),
// and the rect hangs 1240 below it, so it starts at (10, 10).
INSTANTIATE_TEST_SUITE_P(
    Anchors, UIRectTest,
    ::testing::Values(
        RectCase{"centred card",
                 {.5f, .5f},
                 {.5f, .5f},
                 {.5f, .5f},
                 {0, 0},
                 {400, 200},
                 {160, 540, 400, 200},
                 {kWideWidth / 2 - 200, 540, 400, 200}},
        RectCase{"gear in the top right corner",
                 {1, 1},
                 {1, 1},
                 {1, 1},
                 {-20, -20},
                 {88, 88},
                 {612, 1172, 88, 88},
                 {kWideWidth - 108, 1172, 88, 88}},
        RectCase{"bar across the top",
                 {0, 1},
                 {1, 1},
                 {.5f, 1},
                 {0, 0},
                 {0, 160},
                 {0, 1120, 720, 160},
                 {0, 1120, kWideWidth, 160}},
        RectCase{"full screen less a margin",
                 {0, 0},
                 {1, 1},
                 {.5f, .5f},
                 {0, 0},
                 {-40, -40},
                 {20, 20, 680, 1240},
                 {20, 20, kWideWidth - 40, 1240}},
        RectCase{"stretched with the pivot off centre",
                 {0, 0},
                 {1, 1},
                 {0, 1},
                 {10, -30},
                 {-40, -40},
                 {10, 10, 680, 1240},
                 {10, 10, kWideWidth - 40, 1240}},
        RectCase{"bottom left", {0, 0}, {0, 0}, {0, 0}, {10, 30}, {100, 50}, {10, 30, 100, 50}, {10, 30, 100, 50}},
        RectCase{"pivot at its top left, anchored at the centre",
                 {.5f, .5f},
                 {.5f, .5f},
                 {0, 1},
                 {0, 0},
                 {200, 100},
                 {360, 540, 200, 100},
                 {kWideWidth / 2, 540, 200, 100}}));

TEST(UIRectTransform, ChildrenFollowTheirParentAndItsScale) {
  Ui ui(720, 1280);
  RectTransform* panel = ui.Element("panel");
  panel->sizeDelta = {400, 200};  // (160, 540) to (560, 740)
  RectTransform* child = ui.Element("child", &panel->object());
  child->anchorMin = {0, 0};
  child->anchorMax = {1, 0};
  child->pivot = {0.5f, 0};
  // Anchored to the panel's full width but to a single height, so the first number is added to 400
  // and gives 380, while the second is the height itself.
  child->sizeDelta = {-20, 50};
  ExpectRect(child->rect(), {170, 540, 380, 50}, "stretched along the panel's bottom");

  // A pop animation scales the panel about its centre; the child goes with it.
  panel->object().transform.SetLocalScale(2);
  // The pivot at (360, 640) stays put while the size doubles to 800 x 400, so the corner moves to
  // (360 - 400, 640 - 200).
  ExpectRect(panel->rect(), {-40, 440, 800, 400}, "scaled panel");
  ExpectRect(child->rect(), {-20, 440, 760, 100}, "child of the scaled panel");
  // An animated offset moves it in canvas units, on top of its anchored position.
  panel->object().transform.SetLocalScale(1);
  // The scale goes back to 1 first, so that the child's rise from 540 to 570 comes from the offset
  // alone.
  panel->object().transform.SetLocalPosition({0, 30, 0});
  ExpectRect(child->rect(), {170, 570, 380, 50}, "offset panel");
}

TEST(UIRectTransform, StretchAndSetSizeGiveTheRectAsked) {
  Ui ui(1920, 1080);
  RectTransform* rt = ui.Element("inset");
  rt->pivot = {0.25f, 0.75f};
  // The insets are left, bottom, right and top: the width loses 10 + 30 and the height 20 + 40.
  // The uneven pivot makes sure that the anchored position is worked out from it.
  rt->Stretch(10, 20, 30, 40);
  Vec2 canvas = ui.canvas->size();
  ExpectRect(rt->rect(), {10, 20, canvas.x - 40, canvas.y - 60}, "stretched with insets");

  rt->anchorMin = {0.5f, 0};
  rt->anchorMax = {1, 1};
  // The anchors now span half the canvas width, 1137.778, and its full height. The size asked is
  // the final one, so sizeDelta has to become 300 - 1137.778 by 500 - 1280.
  rt->SetSize({300, 500});
  EXPECT_NEAR(rt->rect().width, 300, 0.01f);
  EXPECT_NEAR(rt->rect().height, 500, 0.01f);
}

TEST(UIRectTransform, ScreenAndLocalPointsRoundTrip) {
  Ui ui(1080, 1920);  // 1.5 screen pixels per canvas unit
  RectTransform* panel = ui.Element("panel");
  panel->sizeDelta = {300, 300};
  RectTransform* hand = ui.Element("hand", &panel->object());
  hand->pivot = {0, 1};
  hand->anchoredPosition = {40, -60};

  // The panel's pivot is the canvas centre (360, 640): screen (540, 960).
  ExpectPoint(panel->ScreenToLocalPoint({540 + 15, 960 + 30}), {10, 20}, "unscaled");
  panel->object().transform.SetLocalScale({2, 4, 1});
  ExpectPoint(panel->ScreenToLocalPoint({540 + 15, 960 + 30}), {5, 5}, "local units shrink with the scale");

  // The hand is a child of the scaled panel, so its round trip passes through both the parent's
  // scale and the canvas's. The points may lie outside the rect, as conversion does not clamp.
  for (RectTransform* rt : {panel, hand}) {
    for (Vec2 local : {Vec2{0, 0}, Vec2{-37.5f, 12.25f}, Vec2{300, -800}}) {
      ExpectPoint(rt->ScreenToLocalPoint(rt->LocalToScreenPoint(local)), local, rt->object().name.c_str(), 1e-3f);
    }
  }
  // With the pivot at the top left, the inside of the rect lies at positive x and negative y.
  EXPECT_TRUE(hand->ContainsScreenPoint(hand->LocalToScreenPoint({1, -1})));
  EXPECT_FALSE(hand->ContainsScreenPoint(hand->LocalToScreenPoint({-1, 1})));
}

TEST(UIRectTransform, MarkerFollowsAWorldPointThroughTheScreen) {
  Ui ui(1080, 2520);
  Object* cameraObject = ui.host.Create("Camera");
  cameraObject->transform.SetPosition({1, -2, -10});
  cameraObject->AddComponent<Camera>()->orthographicSize = 6;
  Camera* camera = ui.host.engine().mainCamera();
  // Stops the test here when no main camera was found, as the loop below dereferences it.
  ASSERT_NE(camera, nullptr);

  RectTransform* panel = ui.Element("panel");
  panel->anchorMin = {0, 0};
  panel->anchorMax = {1, 1};
  panel->sizeDelta = {-100, -300};
  // Together with the canvas scale of 1.96875 this makes about 2.46 pixels to one marker unit,
  // which placing the marker has to undo.
  panel->object().transform.SetLocalScale(1.25f);
  RectTransform* marker = ui.Element("marker", &panel->object());
  marker->pivot = {0.5f, 0};

  for (Vec3 world : {Vec3{0, 0, 0}, Vec3{2.5f, 3, 0}, Vec3{-1, -7, 0}}) {
    Vec2 screen = camera->WorldToScreenPoint(world).xy();
    // The same marker is reused for each point, so the result must not depend on where it was
    // before.
    marker->PlacePivotAtScreenPoint(screen);
    ExpectPoint(marker->LocalToScreenPoint({0, 0}), screen, "pivot on the point", 0.01f);
    // The pivot (0.5, 0) is the middle of the bottom edge, so the rect as a whole must stand on
    // the point.
    Rect r = marker->screenRect();
    ExpectPoint({r.center().x, r.y}, screen, "bottom centre on the point", 0.01f);
  }
}

struct RowCase {
  const char* name;
  Alignment alignment;
  bool controlWidth, controlHeight;
  Rect expected[3];  // canvas units
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class UILayoutTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(UILayoutTest, PlacesThreeChildrenInARow) {
  const RowCase& c = GetParam();
  Ui ui(720, 1280);
  RectTransform* row = ui.Element("row");
  row->sizeDelta = {600, 100};  // (60, 590) to (660, 690)
  auto* group = row->object().AddComponent<HorizontalLayoutGroup>();
  group->padding = {10, 10, 5, 5};
  group->spacing = 20;
  group->childAlignment = c.alignment;
  group->controlChildWidth = c.controlWidth;
  group->controlChildHeight = c.controlHeight;

  const Vec2 sizes[3] = {{100, 50}, {80, 50}, {120, 90}};
  RectTransform* children[3];
  for (int i = 0; i < 3; ++i) {
    children[i] = ui.Element("child", &row->object());
    children[i]->sizeDelta = sizes[i];
    children[i]->pivot = {i * 0.5f, 1 - i * 0.5f};  // the pivot must not move the result
    // An inactive sibling between the first and second child must take neither width nor spacing,
    // or the second and third would end up too far right.
    if (i == 0) ui.Element("hidden", &row->object())->object().SetActive(false);
  }
  ui.host.Frames(1);  // laid out in the late update, without being asked
  for (int i = 0; i < 3; ++i) ExpectRect(children[i]->rect(), c.expected[i], c.name);
}

// The inner rect is 580 wide, so 240 is left over beside the content: centring starts at 70 + 120
// = 190 and right alignment at 70 + 240 = 310. With sizes controlled, the children's own are
// ignored and the width is shared evenly: (580 - 40) / 3 = 180 each, at the full inner height of
// 90.
INSTANTIATE_TEST_SUITE_P(
    Rows, UILayoutTest,
    ::testing::Values(
        // Inner rect: x 70..650, y 595..685. Content 100 + 80 + 120 + 2 x 20 = 340 wide.
        RowCase{"top left",
                Alignment::TopLeft,
                false,
                false,
                {{70, 635, 100, 50}, {190, 635, 80, 50}, {290, 595, 120, 90}}},
        RowCase{
            "centre", Alignment::Center, false, false, {{190, 615, 100, 50}, {310, 615, 80, 50}, {410, 595, 120, 90}}},
        RowCase{"bottom right",
                Alignment::BottomRight,
                false,
                false,
                {{310, 595, 100, 50}, {430, 595, 80, 50}, {530, 595, 120, 90}}},
        RowCase{"sizes controlled",
                Alignment::TopLeft,
                true,
                true,
                {{70, 595, 180, 90}, {270, 595, 180, 90}, {470, 595, 180, 90}}}));

TEST(UILayout, MarkDirtyRelaysAfterChildrenChange) {
  Ui ui(720, 1280);
  RectTransform* row = ui.Element("row");
  row->sizeDelta = {600, 100};
  auto* group = row->object().AddComponent<HorizontalLayoutGroup>();
  group->spacing = 10;
  RectTransform* a = ui.Element("a", &row->object());
  RectTransform* b = ui.Element("b", &row->object());
  a->sizeDelta = b->sizeDelta = {50, 50};
  // A direct call places the children at once, without a frame: the row starts at x = 60, and b
  // follows after 50 for a and 10 of spacing.
  group->Layout();
  EXPECT_NEAR(b->rect().x, 60 + 60, 0.01f);

  a->object().SetActive(false);
  // Only marks the group; the frame run next does the placing.
  group->MarkDirty();
  ui.host.Frames(1);
  EXPECT_NEAR(b->rect().x, 60, 0.01f) << "the hidden child leaves no gap";
}

}  // namespace
}  // namespace engine
