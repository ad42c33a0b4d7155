/*
 * Lays out a fixed showcase scene without any level: a camera, fifteen bottles in a grid of three
 * rows by five, and a canvas with a title, a hint and a button. BuildDemoScene runs once over an
 * engine and leaves everything in it as objects; from then on only the button's listener calls
 * back into this code. The bottles share their meshes and one glass material, while each gets a
 * liquid material of its own. The pop sound is synthesised on the first press and kept for later
 * ones.
 */
#include "DemoScene.h"

#include <memory>

#include "effects/BottleMesh.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace pourfall {
namespace {

using engine::Color;
using engine::Material;
using engine::Object;

std::shared_ptr<Material> LiquidMaterial(Color top, Color bottom) {
  auto m = std::make_shared<Material>("Liquid");
  m->SetColor(Material::IdOf("_Color"), top);
  m->SetColor(Material::IdOf("_BottomColor"), bottom);
  // One below the glass's 3002, so the queue number sets liquid and glass apart in the draw order.
  m->SetFloat(Material::IdOf("_RenderQueue"), 3001);
  return m;
}

// Builds a parent at `at` with two children, liquid and glass, so both move with the parent.
// `fill` runs from 0 (empty) to 1 (full); `tilt` goes to the shader value unchanged.
void AddBottle(engine::Engine& e, engine::Vec3 at, std::shared_ptr<const Material> liquid, float fill, float tilt) {
  // Made on the first call and shared by every later bottle, so a change to it would show on all
  // of them.
  static const auto glass = [] {
    auto m = std::make_shared<Material>("Glass");
    m->SetFloat(Material::IdOf("_RenderQueue"), 3002);
    return m;
  }();
  Object* bottle = e.CreateObject("Bottle");
  bottle->transform.SetPosition(at);

  Object* liquidObject = e.CreateObject("Liquid", bottle);
  liquidObject->AddComponent<engine::MeshFilter>()->mesh = BottleLiquidMesh();
  auto* renderer = liquidObject->AddComponent<engine::MeshRenderer>();
  renderer->sharedMaterial = std::move(liquid);
  // The surface reference the liquid behaviour would send: one unit below the
  // mesh centre when empty, at it when full.
  engine::Vec2 c = BottleLiquidMesh()->boundsCenter();
  // With a fill of 0.15 the reference lies 0.85 below the mesh centre; with 1 it lies on it. The
  // values go through material() because `liquid` is handed over as const.
  renderer->material().SetVector(Material::IdOf("_FillAmount"), {c.x, c.y - (1 - fill), 0, 0});
  renderer->material().SetFloat(Material::IdOf("_WobbleX"), tilt);

  Object* glassObject = e.CreateObject("Glass", bottle);
  glassObject->AddComponent<engine::MeshFilter>()->mesh = BottleMesh();
  glassObject->AddComponent<engine::MeshRenderer>()->sharedMaterial = glass;
}

// A soft pop: a sine glide downwards with a little noise.
std::shared_ptr<const engine::AudioClip> PopClip() {
  // The tone never varies, so it is synthesised once; the glide from 660 to 330 falls exactly one
  // octave.
  static const auto clip = [] {
    engine::Tone t;
    t.frequency = 660;
    t.glideTo = 330;
    t.seconds = 0.18f;
    t.decay = 18;
    t.triangle = 0.25f;
    t.noise = 0.15f;
    t.gain = 0.45f;
    return engine::MakeClip("pop", t);
  }();
  return clip;
}

// Each press gets an object and a source of its own, so quick presses overlap instead of cutting
// each other off. The pitch is drawn from the engine's random numbers, so a press also moves that
// sequence on.
void PlayPop(engine::Engine& e) {
  auto clip = PopClip();
  Object* o = e.CreateObject("TempAudio(pop)");
  engine::PlayParams params;
  params.pitch = e.random().Range(0.9f, 1.1f);
  o->AddComponent<engine::AudioSource>(clip, params, true);
  // The extra half second covers slow playback: 0.18 s of sound at pitch 0.9 lasts 0.2 s, longer
  // than the clip itself.
  e.Destroy(o, clip->length() + 0.5f);
}

void AddInterface(engine::Engine& e) {
  using engine::Vec2;
  Object* canvasObject = e.CreateObject("Canvas");
  canvasObject->AddComponent<engine::Canvas>();
  canvasObject->AddComponent<engine::RectTransform>()->Stretch();

  auto* title = engine::CreateUiObject(e, "Title", canvasObject);
  // An anchor height of 1 with a negative offset hangs from the top edge; the button below uses 0
  // with a positive offset to stand on the bottom edge.
  title->AnchorAt({0.5f, 1}, {0, -140}, {640, 120});
  auto* label = title->object().AddComponent<engine::TextLabel>();
  label->text = "<color=#F0E442>Pour</color>fall";
  label->fontSize = 96;
  label->bold = true;
  label->outline = true;

  auto* hint = engine::CreateUiObject(e, "Hint", canvasObject);
  hint->AnchorAt({0.5f, 1}, {0, -250}, {640, 60});
  auto* hintLabel = hint->object().AddComponent<engine::TextLabel>();
  hintLabel->text = "Every fill level and tilt the liquid can show";
  hintLabel->fontSize = 30;

  auto* button = engine::CreateUiObject(e, "PopButton", canvasObject);
  button->AnchorAt({0.5f, 0}, {0, 200}, {360, 110});
  auto* face = button->object().AddComponent<engine::Image>();
  face->shape = engine::Shape::RoundedRectangle;
  // Half the button's height of 110, which makes its ends full half circles.
  face->cornerRadius = 55;
  face->color = Color::FromHex(0x56B4E9);
  // The listener keeps a reference to the engine, so the engine must outlive the button.
  button->object().AddComponent<engine::Button>()->onClick.AddListener([&e] { PlayPop(e); });
  auto* text = engine::CreateUiObject(e, "Label", &button->object());
  text->Stretch();
  auto* buttonLabel = text->object().AddComponent<engine::TextLabel>();
  buttonLabel->text = "Pop!";
  buttonLabel->fontSize = 48;
  buttonLabel->bold = true;
  buttonLabel->color = Color::FromHex(0x1E1E2A);
}

}  // namespace

void BuildDemoScene(engine::Engine& e) {
  Object* cameraObject = e.CreateObject("Main Camera");
  cameraObject->transform.SetPosition({0, 0, -10});
  // Half the visible height: 12.5 units in all, and about 7 across on a 720 x 1280 screen, enough
  // for five columns one unit apart.
  cameraObject->AddComponent<engine::Camera>()->orthographicSize = 6.25f;

  // Colour-blind-safe liquids with distinct lightness.
  const Color colors[] = {Color::FromHex(0xE69F00), Color::FromHex(0x56B4E9), Color::FromHex(0x009E73),
                          Color::FromHex(0xF0E442), Color::FromHex(0x0072B2), Color::FromHex(0xD55E00),
                          Color::FromHex(0xCC79A7)};
  // Counts on across the rows from 0 to 14 and drives both colour and fill.
  int i = 0;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 5; ++col, ++i) {
      Color top = colors[i % 7];
      Color bottom{top.r * 0.65f, top.g * 0.65f, top.b * 0.65f, 1};
      // Bottle 0 gets 0.15, bottle 7 gets 0.575 and bottle 14 gets 1. The divisor is the last
      // index, so it has to change with the size of the grid.
      float fill = 0.15f + 0.85f * static_cast<float>(i) / 14.0f;
      // From -10 in the left column to 10 in the right, in steps of 5; the middle column stands
      // level.
      float tilt = static_cast<float>((col - 2) * 5);
      AddBottle(e, {static_cast<float>(col - 2), static_cast<float>(1 - row), 0}, LiquidMaterial(top, bottom), fill,
                tilt);
    }
  }
  AddInterface(e);
}

}  // namespace pourfall
