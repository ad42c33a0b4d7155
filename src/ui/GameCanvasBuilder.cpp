#include "ui/GameCanvasBuilder.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "ui/GameCanvas.h"
#include "ui/InterfaceStyle.h"
#include "ui/RewardTextCue.h"
#include "ui/RewardTextPlayer.h"
#include "ui/UI_CurrencyDisplayer.h"
#include "ui/UI_LevelDisplayer.h"
#include "ui/UI_MovesDisplayer.h"
#include "ui/Widgets.h"

namespace pourfall {
namespace {

using engine::Object;
using engine::Vec2;

constexpr float kInset = style::kTopBarInset;
constexpr float kPad = 12;              // inside the bar
constexpr float kMovesSize = 150;       // the moves disc's diameter
constexpr float kSideGap = 84;          // centre line to the side regions, clear of the disc
constexpr float kPraiseBelowTop = 330;  // canvas units from the top edge
constexpr float kGearSize = 72;         // drawn size; presses count over 88 x 88

// A rect over the left or right half of `parent`'s top, `height` tall and
// `top` below its top edge, leaving `inner` free at the centre line.
engine::RectTransform* SideRegion(Object& parent, const char* name, bool left, float top, float height, float inner) {
  engine::RectTransform* rt = engine::CreateUiObject(parent.engine(), name, &parent);
  rt->anchorMin = {left ? 0.0f : 0.5f, 1};
  rt->anchorMax = {left ? 0.5f : 1.0f, 1};
  rt->pivot = {left ? 0.0f : 1.0f, 1};
  rt->sizeDelta = {-(kPad + inner), height};
  rt->anchoredPosition = {left ? kPad : -kPad, -top};
  return rt;
}

}  // namespace

Object* BuildGameCanvas(engine::Engine& e) {
  Object* root = e.CreateObject("GameCanvas");
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
  root->AddComponent<engine::RectTransform>()->Stretch();
  auto* game = root->AddComponent<GameCanvas>();

  engine::RectTransform* bar = engine::CreateUiObject(e, "TopBar", root);
  bar->anchorMin = {0, 1};
  bar->anchorMax = {1, 1};
  bar->pivot = {0.5f, 1};
  bar->sizeDelta = {-2 * kInset, style::kTopBarHeight};
  bar->anchoredPosition = {0, -kInset};
  auto* panel = bar->object().AddComponent<engine::Image>();
  panel->shape = engine::Shape::RoundedRectangle;
  panel->cornerRadius = 28;
  panel->color = style::kBar;
  Object& b = bar->object();

  // Goals: the left half, counters from the left, vertically centred.
  engine::RectTransform* goals = SideRegion(b, "Goals", true, 45, 110, kSideGap);
  auto* row = goals->object().AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 4;
  row->childAlignment = engine::Alignment::Left;
  game->goalsLayoutGroup = &goals->object();

  // Moves: a large disc in the middle.
  engine::RectTransform* moves =
      UiNode(b, "Moves", {0.5f, 1}, {0, -style::kTopBarHeight / 2}, {kMovesSize, kMovesSize});
  moves->pivot = {0.5f, 0.5f};
  auto* disc = moves->object().AddComponent<engine::Image>();
  disc->shape = engine::Shape::Ellipse;
  disc->color = style::kMovesDisc;
  disc->raycastTarget = false;
  engine::RectTransform* ring = UiNode(moves->object(), "Ring", {0.5f, 0.5f}, {0, 0}, {kMovesSize, kMovesSize});
  auto* ringImage = ring->object().AddComponent<engine::Image>();
  ringImage->shape = engine::Shape::Ellipse;
  ringImage->outlineThickness = 6;
  ringImage->color = style::kMovesRing;
  ringImage->raycastTarget = false;
  engine::TextLabel* movesText =
      UiText(moves->object(), "MovesText", "0", 68, true, style::kWhite, {0.5f, 0.5f}, {0, 8}, {kMovesSize, 80});
  UiText(moves->object(), "MovesCaption", "MOVES", 20, true, style::kMovesRing, {0.5f, 0.5f}, {0, -42},
         {kMovesSize, 26});
  auto* movesDisplay = movesText->object().AddComponent<UI_MovesDisplayer>();
  movesDisplay->textMesh = movesText;
  movesDisplay->fewLeftColor = style::kFewMoves;
  game->movesPoint = &moves->object();

  // Settings: the top right corner.
  engine::Button* gear = UiButton(b, "Settings", "", false, {1, 1}, {-kPad - kGearSize / 2, -kPad - kGearSize / 2},
                                  {kGearSize, kGearSize}, [game] { game->SettingsButtonPressed(); });
  auto* gearFace = gear->object().GetComponent<engine::Image>();
  gearFace->shape = engine::Shape::Ellipse;
  gearFace->outlineThickness = 0;
  gearFace->color = style::kMovesDisc;
  UiText(gear->object(), "Gear", "\u2699", 46, false, style::kWhite, {0.5f, 0.5f}, {0, 0}, {kGearSize, kGearSize});
  // Hidden until the level knows there is a panel for it to open.
  gear->object().SetActive(false);
  game->settingsButton = &gear->object();

  // Level and currency: the right half, under the settings button.
  engine::RectTransform* level = SideRegion(b, "Level", false, 106, 44, kSideGap);
  auto* levelText = level->object().AddComponent<engine::TextLabel>();
  levelText->fontSize = 32;
  levelText->bold = true;
  levelText->wrap = false;
  levelText->alignment = engine::Alignment::Left;
  level->object().AddComponent<UI_LevelDisplayer>()->textMesh = levelText;

  engine::RectTransform* currency = SideRegion(b, "Currency", false, 150, 44, kSideGap);
  UiText(currency->object(), "Gem", "\u25C6", 32, true, style::kGem, {0, 0.5f}, {0, 0}, {32, 44});
  engine::TextLabel* currencyText = UiText(currency->object(), "CurrencyText", "0", 32, true, style::kWhite, {0, 0.5f},
                                           {38, 0}, {160, 44}, engine::Alignment::Left);
  currencyText->object().AddComponent<UI_CurrencyDisplayer>()->textMesh = currencyText;

  // Praise: over the board's upper part, asked for by a big pour.
  engine::RectTransform* praise = UiNode(*root, "RewardTexts", {0.5f, 1}, {0, -kPraiseBelowTop}, {600, 110});
  praise->pivot = {0.5f, 0.5f};
  praise->object().AddComponent<RewardTextPlayer>();
  praise->object().AddComponent<RewardTextCue>();
  return root;
}

}  // namespace pourfall
