/*
 * Sends pointer input through a whole engine frame and checks which object receives it. The
 * fixture lays a canvas over a board that counts presses, so a press shows up as a name in clicks,
 * as a count on the board, or as neither when something in the UI swallows it. Tests place buttons
 * in canvas units but press in screen pixels, converting through screenRect or the canvas scale.
 * Counts add up within a test, so later expectations include earlier presses unless clicks was
 * cleared.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace engine {
namespace {

using testing::TestHost;

// Counts presses that reach the world.
struct PressCounter : Component {
  int presses = 0;
  void OnPointerDown() override { ++presses; }
};

// A board under the whole screen, with a canvas over it.
class UIButtonTest : public ::testing::Test {
 protected:
  UIButtonTest() {
    Object* cam = host.Create("Camera");
    cam->transform.SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    Object* board = host.Create("Board");
    board->AddComponent<BoxCollider2D>()->SetSize({100, 100});
    world = board->AddComponent<PressCounter>();
    canvasObject = host.Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }

  Button* MakeButton(const char* name, Vec2 position, Vec2 size, Object* parent = nullptr) {
    RectTransform* rt = CreateUiObject(host.engine(), name, parent ? parent : canvasObject);
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    rt->object().AddComponent<Image>();
    auto* b = rt->object().AddComponent<Button>();
    // Captures the name as a pointer, so callers must pass text that outlives the button; the
    // tests pass literals.
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  Vec2 CentreOf(Component* c) { return c->GetComponent<RectTransform>()->screenRect().center(); }
  // Down and up are queued together and handled in the same frame, so a full click needs just one
  // call. A test of the held state has to queue the two itself.
  void Press(Vec2 screen) {
    host.engine().input().QueuePointerDown(screen);
    host.engine().input().QueuePointerUp(screen);
    host.Frames(1);
  }

  TestHost host;
  PressCounter* world = nullptr;
  Object* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(UIButtonTest, PressClicksTheButtonAndNotTheBoardBehindIt) {
  Button* play = MakeButton("play", {0, -200}, {240, 100});
  int second = 0;
  // The id is what RemoveListener needs later. The lambda refers to a local, so it must not be
  // called once the test body has ended.
  int id = play->onClick.AddListener([&] { ++second; });

  Press(CentreOf(play));
  EXPECT_EQ(clicks, std::vector<std::string>{"play"});
  EXPECT_EQ(second, 1) << "every listener hears the click";
  EXPECT_EQ(world->presses, 0) << "the board under the button must not hear the press";

  // The button reaches 50 canvas units above its centre, so a point 200 pixels up is meant to
  // clear it and land on the bare board.
  Press(CentreOf(play) + Vec2{0, 200});
  EXPECT_EQ(world->presses, 1) << "a press beside the button reaches the board";
  EXPECT_EQ(clicks.size(), 1u);

  play->onClick.RemoveListener(id);
  Press(CentreOf(play));
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_EQ(second, 1);
}

TEST_F(UIButtonTest, NonInteractableButtonTakesThePressButDoesNothing) {
  Button* b = MakeButton("next", {0, 0}, {200, 100});
  b->interactable = false;
  Press(CentreOf(b));
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(world->presses, 0) << "a visible button never lets a press through to the board";
  EXPECT_EQ(b->GetComponent<Image>()->tint, b->disabledTint);

  b->interactable = true;
  Press(CentreOf(b));
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UIButtonTest, HiddenButtonLetsPressesThrough) {
  Button* b = MakeButton("retry", {0, 0}, {200, 100});
  // Taken while the button is still active, then used for both presses, so that only its
  // visibility differs between them.
  Vec2 at = CentreOf(b);
  b->object().SetActive(false);
  Press(at);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(world->presses, 1);

  b->object().SetActive(true);
  Press(at);
  EXPECT_EQ(clicks.size(), 1u);
  // Still the one press from while it was hidden; the second went to the button alone.
  EXPECT_EQ(world->presses, 1);
}

TEST_F(UIButtonTest, TopmostCanvasAndElementWin) {
  Button* under = MakeButton("under", {0, 0}, {200, 100});
  Button* sibling = MakeButton("sibling", {50, 0}, {200, 100});  // later, so drawn over `under`
  // Around the centre of `under`, it spans x -100 to 100 and `sibling` -50 to 150. At one pixel
  // per unit, -80 lies in `under` alone, while +80 lies in both and goes to the later one.
  Press(CentreOf(under) - Vec2{80, 0});
  Press(CentreOf(under) + Vec2{80, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"under", "sibling"}));

  // An end screen: a dimmer over everything, and its own button.
  Object* endObject = host.Create("EndScreen");
  auto* end = endObject->AddComponent<Canvas>();
  end->SetSortingOrder(10);
  RectTransform* dimmer = CreateUiObject(host.engine(), "dimmer", endObject);
  dimmer->Stretch();
  dimmer->object().AddComponent<Image>()->color = {0, 0, 0, 0.6f};
  // Created after the dimmer under the same parent, so it lies on top of it and can still be
  // pressed.
  Button* next = MakeButton("next", {0, -300}, {200, 100}, endObject);

  clicks.clear();
  Press(CentreOf(sibling));
  // Near the screen's corner, clear of the buttons, so only the dimmer can stop this press from
  // reaching the board.
  Press({5, 5});
  EXPECT_TRUE(clicks.empty()) << "the dimmer swallows presses on what is under it";
  EXPECT_EQ(world->presses, 0);
  Press(CentreOf(next));
  EXPECT_EQ(clicks, std::vector<std::string>{"next"});

  // Sorted below the game's canvas, the end screen is covered where they overlap.
  end->SetSortingOrder(-1);
  clicks.clear();
  Press(CentreOf(sibling));
  EXPECT_EQ(clicks, std::vector<std::string>{"sibling"});

  dimmer->object().GetComponent<Image>()->raycastTarget = false;
  end->SetSortingOrder(10);
  Press({5, 5});
  EXPECT_EQ(world->presses, 1) << "a dimmer that is no raycast target lets presses through";
}

TEST_F(UIButtonTest, LabelOnAButtonIsPartOfIt) {
  Button* b = MakeButton("play", {0, 0}, {300, 120});
  RectTransform* label = CreateUiObject(host.engine(), "label", &b->object());
  label->Stretch();
  auto* text = label->object().AddComponent<TextLabel>();
  text->text = "Play";
  // Makes the label itself the topmost hit. The click then counts only if a hit on a child is
  // passed to the button above it.
  text->raycastTarget = true;
  Press(CentreOf(b));
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UIButtonTest, SmallButtonsGetTheMinimumTouchTarget) {
  Button* gear = MakeButton("gear", {0, 0}, {40, 40});
  Vec2 c = CentreOf(gear);
  // The image reaches only 20 units from its centre, but half of 88 is 44: an offset of 40 still
  // hits, while 50 misses and falls through to the board.
  Press(c + Vec2{40, -40});
  EXPECT_EQ(clicks.size(), 1u) << "within 88 x 88 of the centre";
  Press(c + Vec2{50, 0});
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_EQ(world->presses, 1);
}

TEST_F(UIButtonTest, PressedTintLastsWhileHeld) {
  Button* b = MakeButton("play", {0, 0}, {200, 100});
  Image* image = b->GetComponent<Image>();
  host.engine().input().QueuePointerDown(CentreOf(b));
  host.Frames(1);
  EXPECT_TRUE(b->pressed());
  EXPECT_EQ(image->tint, b->pressedTint);
  // No new input arrives in these frames, so the tint has to follow the held state and not the
  // event.
  host.Frames(3);
  EXPECT_EQ(image->tint, b->pressedTint);
  host.engine().input().QueuePointerUp(CentreOf(b));
  host.Frames(1);
  EXPECT_FALSE(b->pressed());
  EXPECT_EQ(image->tint, b->normalTint);
}

TEST_F(UIButtonTest, ButtonsInARowAreHitWhereTheRowPutsThem) {
  RectTransform* row = CreateUiObject(host.engine(), "row", canvasObject);
  row->sizeDelta = {600, 120};
  auto* group = row->object().AddComponent<HorizontalLayoutGroup>();
  group->spacing = 40;
  group->childAlignment = Alignment::Center;
  MakeButton("home", {0, 0}, {200, 100}, &row->object());
  MakeButton("next", {0, 0}, {200, 100}, &row->object());
  // Before any frame has laid them out, both sit at the row's centre.
  float s = canvas->scaleFactor();
  // Two widths of 200 and a gap of 40 put the centres (200 + 40) / 2 = 120 either side of the
  // middle. Unplaced, both buttons would cover x 260 to 460 and this press at 240 would miss, so
  // the row must be laid out before the hit test.
  Press(Vec2{360 - 120, 640} * s);
  Press(Vec2{360 + 120, 640} * s);
  EXPECT_EQ(clicks, (std::vector<std::string>{"home", "next"}));
}

}  // namespace
}  // namespace engine
