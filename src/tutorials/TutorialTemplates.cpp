/*
 * Builds the tutorial objects in code and registers each builder under a template name. A
 * tutorial's name is the key throughout: AddTutorial passes the root object's name to Author,
 * which copies the matching kContent row into the component, and the tile introductions use it to
 * find their kind as well. BuildCanvas makes the overlay and wires up the parts that
 * TutorialCanvas and TutorialHighlighter later fill in and resize. The hands come in two forms,
 * one laid out on the canvas and one placed in the world.
 */
#include "tutorials/TutorialTemplates.h"

#include <array>
#include <string_view>

#include "effects/BottleLabel.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "tutorials/CoreTutorials.h"
#include "tutorials/TileIntroTutorial.h"
#include "tutorials/TutorialCanvas.h"
#include "tutorials/TutorialHandPulse.h"
#include "tutorials/TutorialHighlighter.h"
#include "tutorials/TutorialHint.h"
#include "tutorials/Tutorial_Drawing.h"
#include "ui/InterfaceStyle.h"
#include "ui/Widgets.h"

namespace pourfall {
namespace {

using engine::Object;
using engine::Vec2;

// Over the level's interface, under the end screens and the fade.
constexpr int kTutorialCanvasOrder = 90;
// Partly transparent, so the board still shows through the dark.
constexpr engine::Color kOverlay{0.04f, 0.04f, 0.08f, 0.72f};
constexpr engine::Color kTextBox = engine::Color::FromHex(0x2E2E44);
// Far larger than any screen, so the overlay covers all but the hole.
constexpr float kPanelReach = 6000;
// The starting size; TutorialCanvas::Show cuts the width on a narrow canvas and leaves the height.
constexpr Vec2 kTextBoxSize{640, 220};
constexpr const char* kHandGlyph = "\u261D";

// What each tutorial says and shows: the authored content, in one place.
struct TutorialContent {
  // Must equal the template's name, since Author looks the row up by it.
  std::string_view name;
  std::string_view text;
  // 0 keeps the height the component already has.
  float textYPos;
  // In canvas units, the size of the hole and its frame.
  Vec2 highlighterSize;
};
// The size is written out: one row more will not compile until it is raised, and one row fewer
// leaves a blank entry at the end.
constexpr std::array<TutorialContent, 24> kContent = {{
    {"Tutorial_Mechanics", "Tap the glowing bottle!\nIts matching neighbours pour into it.", 1010, {100, 100}},
    {"Tutorial_Full",
     "<color=#FFC145>Full bottle!</color> It bursts and shares its liquid with its neighbours.",
     1010,
     {120, 120}},
    {"Tutorial_Goals", "Collect what these counters show to <color=#FFC145>win the level</color>!", 880, {280, 280}},
    // Its words are fixed by the tutorial itself.
    {"Tutorial_Moves", "", 880, {170, 170}},
    {"Tutorial_Bomb", "A bomb! <color=#FFC145>Tap it</color> to blast the bottles in its way.", 1010, {100, 100}},
    {"Tutorial_Obstacles_1",
     "Bricks block the board. Pour right beside them to <color=#FFC145>smash</color> them!",
     1010,
     {100, 100}},
    {"Tutorial_Obstacles_2", "Your turn: <color=#FFC145>tap this bottle</color> to pour!", 1010, {100, 100}},
    {"Tutorial_Birdhouse",
     "Every pour beside the birdhouse calls a <color=#FFC145>bird</color>. Call enough to win!",
     0,
     {100, 100}},
    {"Tutorial_Camera",
     "Pour beside the camera to snap a <color=#FFC145>photo</color>. Snap enough to win!",
     0,
     {100, 100}},
    {"Tutorial_Eggs",
     "Clear the bottles under an egg to bring it <color=#FFC145>to the bottom</color>!",
     0,
     {100, 100}},
    {"Tutorial_Gift", "Pour next to a gift to <color=#FFC145>unwrap</color> it!", 0, {100, 100}},
    {"Tutorial_Jar", "Pour next to a jar to <color=#FFC145>crack</color> it open!", 0, {100, 100}},
    {"Tutorial_Safe", "Safes are tough: every pour beside one <color=#FFC145>cracks a layer</color>.", 0, {100, 100}},
    {"Tutorial_Wardrobe", "Pour beside the wardrobe to <color=#FFC145>open</color> its doors!", 0, {100, 180}},
    {"Tutorial_Box", "Boxes break when you pour beside them, <color=#FFC145>one layer</color> a pour!", 0, {100, 100}},
    {"Tutorial_GlassTile",
     "Full bottles beside a glass <color=#FFC145>fill it up</color>. Fill it to collect it!",
     0,
     {120, 120}},
    {"Tutorial_CrossBomb",
     "A cross bomb! Once tapped it <color=#FFC145>fires rockets</color> up, down, left and right.",
     0,
     {110, 110}},
    {"Tutorial_TNTBomb", "TNT! Once tapped it <color=#FFC145>blasts everything</color> around it.", 0, {110, 110}},
    {"Tutorial_BombMerge",
     "Two bombs side by side <color=#FFC145>merge</color> into a bigger blast when you tap one!",
     0,
     {110, 110}},
    {"Tutorial_Helicopter",
     "A helicopter! Once tapped it <color=#FFC145>clears around itself</color>, then flies off to "
     "hit an obstacle.",
     0,
     {110, 110}},
    {"Tutorial_DiscoBomb",
     "A disco ball! Watch it <color=#FFC145>turn bottles into bombs</color> all by itself.",
     0,
     {110, 110}},
    {"Tutorial_HeliumTank",
     "Every pour beside the helium tank <color=#FFC145>fills a balloon</color>. Fill enough to "
     "win!",
     0,
     {100, 100}},
    {"Tutorial_MultiColor",
     "Pour a colour beside this tile to <color=#FFC145>pop its cube</color> of that colour. Pop them all!",
     0,
     {100, 100}},
    {"Tutorial_Drawing",
     "<color=#FFC145>Drag</color> across bottles to link them. Let go and they pour into the last "
     "one!",
     1010,
     {100, 100}},
}};

// A name with no row changes nothing, so the tutorial keeps its default text, height and highlight
// size. Tutorial_Gift has a height of 0 and takes only its text and size from the table, while
// Tutorial_Bomb also has its height set to 1010.
void Author(TutorialBase& tutorial, std::string_view name) {
  for (const TutorialContent& c : kContent) {
    if (c.name != name) continue;
    tutorial.text = std::string(c.text);
    if (c.textYPos > 0) tutorial.textYPos = c.textYPos;
    tutorial.highlighterSize = c.highlighterSize;
  }
}

const engine::Template* Find(const char* name) { return engine::Templates::Find(name); }

engine::RectTransform* Panel(Object& parent, const char* name, Vec2 pivot, Vec2 size) {
  engine::RectTransform* rt = UiNode(parent, name, {0.5f, 0.5f}, {0, 0}, size);
  rt->pivot = pivot;
  auto* image = rt->object().AddComponent<engine::Image>();
  image->color = kOverlay;
  // Presses go through to the world: the colliders the canvas left on decide
  // what a press reaches, and the one asked for may lie under a panel (the
  // bomb tutorial points at the first bomb but waits for the newest).
  image->raycastTarget = false;
  return rt;
}

void BuildCanvas(Object& root) {
  root.AddComponent<engine::Canvas>()->SetSortingOrder(kTutorialCanvasOrder);
  root.AddComponent<engine::RectTransform>()->Stretch();
  auto* canvas = root.AddComponent<TutorialCanvas>();
  // Without this template TutorialCanvas::Show puts up no hands.
  canvas->handPrefab = Find("TutorialHand");

  // The hole starts at the corner with no size; TutorialHighlighter::Initialize moves it to a
  // screen point divided by the canvas scale.
  engine::RectTransform* hole = UiNode(root, "Highlighter", {0, 0}, {0, 0}, {0, 0});
  hole->pivot = {0.5f, 0.5f};
  auto* highlighter = hole->object().AddComponent<TutorialHighlighter>();
  Object& h = hole->object();
  // One ring around the hole: panels side by side would leave a light seam where their soft edges meet.
  engine::RectTransform* overlay = Panel(h, "Overlay", {0.5f, 0.5f}, {2 * kPanelReach, 2 * kPanelReach});
  // TutorialHighlighter::Initialize reads this thickness back as the band and resizes the ring
  // from it, so the panel size given above lasts only until then.
  overlay->GetComponent<engine::Image>()->outlineThickness = kPanelReach;
  highlighter->overlay = overlay;
  // Starts with no size and is given the hole's size when the highlighter is initialized.
  engine::Image* frame = UiRoundedRect(h, "Frame", style::kPrimary, 18, {0.5f, 0.5f}, {0, 0}, {0, 0});
  frame->outlineThickness = 6;
  frame->raycastTarget = false;  // the hole must let the asked-for press through
  highlighter->frame = frame->object().GetComponent<engine::RectTransform>();
  canvas->highlighter = highlighter;

  // The position is a placeholder, as Show sets the height from the tutorial's request.
  engine::Image* box = UiRoundedRect(root, "TextBox", kTextBox, 28, {0.5f, 0}, {0, 500}, kTextBoxSize);
  box->raycastTarget = false;
  // Show places the box by its centre and half its height, 110 here, so the pivot has to be in the
  // middle for the box to stay clear of the hole and the top bar.
  box->object().GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
  engine::Image* edge = UiRoundedRect(box->object(), "Edge", style::kWhite, 28, {0.5f, 0.5f}, {0, 0}, kTextBoxSize);
  // Stretched over the box, so the edge follows when Show narrows it.
  edge->object().GetComponent<engine::RectTransform>()->Stretch();
  edge->outlineThickness = 3;
  edge->raycastTarget = false;
  engine::TextLabel* label = UiText(box->object(), "Text", "", 34, true, style::kWhite, {0.5f, 0.5f}, {0, 0}, {0, 0});
  label->object().GetComponent<engine::RectTransform>()->Stretch(28, 20, 28, 20);
  // A narrowed box breaks the message over more lines.
  label->wrap = true;
  label->raycastTarget = false;
  // Show writes the message and the box's place through these two references, and skips either one
  // that is null.
  canvas->textContainer = &box->object();
  canvas->textMesh = label;
}

// A hand on the canvas, its fingertip on the point it is placed at.
void BuildHand(Object& root) {
  auto* rt = root.AddComponent<engine::RectTransform>();
  // Anchored at the corner because hand points are screen pixels times the canvas factor, measured
  // from there.
  rt->AnchorAt({0, 0}, {0, 0}, {style::kTouch, style::kTouch});
  rt->pivot = {0.5f, 0.5f};
  engine::Image* ring = UiRoundedRect(root, "Ring", style::kPrimary, style::kTouch / 2, {0.5f, 0.5f}, {0, 0},
                                      {style::kTouch, style::kTouch});
  // The rounded rectangle is turned into an ellipse, which is a circle here as both sides are
  // kTouch.
  ring->shape = engine::Shape::Ellipse;
  ring->outlineThickness = 5;
  // The hand lies over the very thing to press, so neither the ring nor the glyph may take the
  // press.
  ring->raycastTarget = false;
  // The offset hangs the glyph down and to the right, so that its fingertip and not its middle
  // meets the root's point.
  engine::TextLabel* glyph =
      UiText(root, "Hand", kHandGlyph, 96, true, style::kWhite, {0.5f, 0.5f}, {18, -58}, {110, 110});
  glyph->outline = true;
  glyph->outlineWidth = 4;
  glyph->color = style::kWhite;
  glyph->raycastTarget = false;
  // On the glyph and not on the root, whose anchored position belongs to the canvas and to
  // TutorialHandPath.
  glyph->object().AddComponent<TutorialHandPulse>();
}

// A hand over the board, in front of the bottles.
void BuildWorldHand(Object& root) {
  Object* glyph = root.engine().CreateObject("Hand", &root);
  // Offset from the root for the same reason as the canvas hand: TutorialHint places the root, and
  // the fingertip should land there.
  glyph->transform.SetLocalPosition({0.15f, -0.45f, 0});
  auto* label = glyph->AddComponent<BottleLabel>();
  label->height = 0.9f;
  label->SetEnabled(false);
  label->SetText(kHandGlyph);
  glyph->AddComponent<TutorialHandPulse>();
}

// Adds the component and fills in its content by the root's name, which must be set by the time a
// builder runs. The reference returned lets the builder set what the table does not hold.
template <class Tutorial>
Tutorial& AddTutorial(Object& root) {
  auto* tutorial = root.AddComponent<Tutorial>();
  Author(*tutorial, root.name);
  return *tutorial;
}

// Puts the idle hint and the first tutorial on one object, so both come with the same template.
void BuildMechanics(Object& root) {
  auto* hint = root.AddComponent<TutorialHint>();
  hint->handPrefab = Find("TutorialWorldHand");
  auto& tutorial = AddTutorial<Tutorial_Mechanics>(root);
  tutorial.handPrefab = nullptr;  // its hand is the canvas's, over the dim
  tutorial.markParticlePrefab = Find("MarkParticles");
}

// The linked template is looked up when the builder runs, not when it is registered, so
// Tutorial_Moves may be registered after this one.
void BuildGoals(Object& root) { AddTutorial<Tutorial_Goals>(root).connectedTutorialPrefab = Find("Tutorial_Moves"); }

void BuildObstacles1(Object& root) {
  AddTutorial<Tutorial_Obstacles_1>(root).connectedTutorialPrefab = Find("Tutorial_Obstacles_2");
}

void BuildDrawing(Object& root) { AddTutorial<Tutorial_Drawing>(root); }

// One builder serves every tile introduction: the root's name picks both the text and the kind.
void BuildTileIntroduction(Object& root) {
  AddTutorial<TileIntroTutorial>(root).kind = FindTileIntroduction(root.name);
}

}  // namespace

// Must run before anything looks these templates up by name. The order of the calls is free as
// long as no builder runs before the last of them, because builders find one another by name.
void RegisterTutorialTemplates() {
  engine::Templates::Register({"TutorialHand", BuildHand});
  engine::Templates::Register({"TutorialWorldHand", BuildWorldHand});
  engine::Templates::Register({"TutorialCanvas", BuildCanvas});
  engine::Templates::Register({"Tutorial_Mechanics", BuildMechanics});
  engine::Templates::Register({"Tutorial_Goals", BuildGoals});
  engine::Templates::Register({"Tutorial_Moves", [](Object& root) { AddTutorial<Tutorial_Moves>(root); }});
  engine::Templates::Register({"Tutorial_Bomb", [](Object& root) { AddTutorial<Tutorial_Bomb>(root); }});
  engine::Templates::Register({"Tutorial_Obstacles_1", BuildObstacles1});
  engine::Templates::Register({"Tutorial_Obstacles_2", [](Object& root) { AddTutorial<Tutorial_Obstacles_2>(root); }});
  engine::Templates::Register({"Tutorial_Full", [](Object& root) { AddTutorial<Tutorial_Full>(root); }});
  engine::Templates::Register({"Tutorial_Drawing", BuildDrawing});
  // Each introduction is registered under its own name. A new one also needs a kContent row of
  // that name, or it shows the component's default text.
  for (const TileIntroduction& row : TileIntroductions()) {
    engine::Templates::Register({std::string(row.name), BuildTileIntroduction});
  }
}

}  // namespace pourfall
