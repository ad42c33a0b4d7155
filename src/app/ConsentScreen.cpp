/*
 * Builds the consent card in code as a template and runs its switch and play button. The builder
 * gives the ConsentScreen component its two switch faces and gives the controls callbacks that
 * hold a pointer to it. Toggling flips one flag and redraws the faces; pressing play hands that
 * flag to the ConsentService and destroys the screen. The template has to be registered before it
 * can be created by name.
 */
#include "app/ConsentScreen.h"

#include "app/ConsentService.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "ui/InterfaceStyle.h"
#include "ui/Widgets.h"

namespace pourfall {
namespace {

constexpr engine::Vec2 kCentre{0.5f, 0.5f};
constexpr int kScreenOrder = 200;  // over anything the start scene shows, under the fade

constexpr const char* kWhatIsKept =
    "To tune the levels, Pourfall can keep a record of how they go:\n"
    "\u2022 when a level starts, and whether it was won, lost or restarted\n"
    "\u2022 at a win: currency earned, moves left, wasted taps, bombs used\n"
    "\u2022 which extra-moves offers appeared and were used\n\n"
    "It is kept only on this device, with the time and a session number. "
    "Nothing is sent anywhere, and the game plays the same either way.";

void BuildConsentScreen(engine::Object& root) {
  root.AddComponent<engine::Canvas>()->SetSortingOrder(kScreenOrder);
  root.AddComponent<engine::RectTransform>()->Stretch();
  root.AddComponent<engine::Image>()->color = engine::Color::FromHex(0x23233A);
  auto* screen = root.AddComponent<ConsentScreen>();

  // Laid out from the card's top edge down; each position is the element's top edge.
  constexpr engine::Vec2 kTop{0.5f, 1};
  engine::Image* card = UiRoundedRect(root, "Card", style::kCard, 36, kCentre, {0, 0}, {640, 1040});
  engine::Object& c = card->object();
  UiText(c, "Title", "Before you play", 52, true, style::kInk, kTop, {0, -70}, {580, 70});
  // The 520-high text starts at -160 and so ends at -680, 20 units above the caption at -700;
  // longer wording needs the rows below moved down as well.
  engine::TextLabel* body = UiText(c, "WhatIsKept", kWhatIsKept, 28, false, style::kInk, kTop, {0, -160}, {570, 520},
                                   engine::Alignment::Left);
  body->wrap = true;
  UiText(c, "AllowCaption", "Keep play statistics", 36, true, style::kInk, kTop, {-95, -700}, {380, 64},
         engine::Alignment::Left);
  // The callback keeps a plain pointer to the component, which sits on the root above this
  // control, so destroying the root takes both.
  UiSwitchFaces allow = UiSwitch(c, "Allow", kTop, {205, -696}, [screen] { screen->ToggleAllow(); });
  screen->allowOnIcon = allow.on;
  screen->allowOffIcon = allow.off;
  UiButton(c, "Play", "Play", true, kTop, {0, -860}, {420, style::kButtonHeight}, [screen] { screen->PlayPressed(); });
}

}  // namespace

void ConsentScreen::ShowChoice() {
  // The builder fills in the two faces only after adding the component, so either can still be
  // empty when this runs; the checks let such a call pass.
  if (allowOnIcon) allowOnIcon->SetActive(_allow);
  if (allowOffIcon) allowOffIcon->SetActive(!_allow);
}

void ConsentScreen::ToggleAllow() {
  _allow = !_allow;
  ShowChoice();
}

void ConsentScreen::PlayPressed() {
  if (_answered) return;  // a second press before the level loads asks nothing new
  // Set before the service is called, so a press arriving during that call is already ignored.
  _answered = true;
  if (auto* service = engine().FindObjectOfType<ConsentService>()) service->PlayPressed(_allow);
  engine().Destroy(&object());
}

void RegisterConsentScreenTemplate() {
  engine::Templates::Register({ConsentService::kScreenTemplate, BuildConsentScreen});
}

}  // namespace pourfall
