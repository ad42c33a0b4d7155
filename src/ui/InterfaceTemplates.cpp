#include "ui/InterfaceTemplates.h"

#include <memory>

#include "effects/BottleLabel.h"
#include "effects/DestroySelfAfter.h"
#include "effects/LoseEffect.h"
#include "effects/TileCollectEffect.h"
#include "effects/UIScaleWave.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "level/LevelState.h"
#include "ui/BuyExtraCards.h"
#include "ui/FailScreen.h"
#include "ui/FloatingText.h"
#include "ui/InterfaceStyle.h"
#include "ui/LoseScreen.h"
#include "ui/RewardText.h"
#include "ui/SettingsPanel.h"
#include "ui/UIGoal.h"
#include "ui/Widgets.h"
#include "ui/WinScreen.h"

namespace pourfall {
namespace {

using engine::Object;
using engine::Vec2;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kCardSize{500, 580};
constexpr Vec2 kButtonSize{420, style::kButtonHeight};
constexpr float kLowCardMargin = 24;  // from the foot of the screen
constexpr float kGoalsRowScale = 1.5f;
constexpr float kGoalsRowWidth = 440 / kGoalsRowScale;  // inside the card at that scale
constexpr int kEndScreenOrder = 100;                    // over the level's interface, under the fade
// Seconds a "+1" lives: its flight of FloatingTextManager::flyDuration and a beat at the goals.
constexpr float kFloatingTextLife = 1.1f;

void BuildGoal(Object& root) {
  auto* rt = root.AddComponent<engine::RectTransform>();
  rt->sizeDelta = {60, 100};
  auto* goal = root.AddComponent<UIGoal>();

  // The display copy is 100 units; shown at 56.
  engine::RectTransform* point = UiNode(root, "objectPoint", {0.5f, 1}, {0, -30}, {100, 100});
  point->pivot = kCentre;
  point->object().transform.SetLocalScale(0.56f);
  goal->objectPoint = &point->object();

  engine::TextLabel* count = UiText(root, "Count", "0", 30, true, style::kWhite, {0.5f, 0}, {0, 4}, {60, 36});
  count->outline = true;
  goal->textMesh = count;

  engine::RectTransform* done = UiNode(root, "Completed", {0.5f, 0}, {0, 4}, {36, 36});
  auto* disc = done->object().AddComponent<engine::Image>();
  disc->shape = engine::Shape::Ellipse;
  disc->color = style::kDone;
  disc->raycastTarget = false;
  UiText(done->object(), "Check", "\u2713", 28, true, style::kInk, kCentre, {0, 0}, {36, 36});
  // A met goal keeps beating gently, paused or not, so the eye finds what is left.
  done->object().AddComponent<UIScaleWave>();
  done->object().SetActive(false);
  goal->completedOverlay = &done->object();
}

// Where a card sits. Low: at the foot of the screen under a light dim that
// lets presses through, so the board stays in view and its bombs can still
// be set off (the out-of-moves offer).
enum class CardPlace { Middle, Low };

// A dimmed full-screen layer with a card; returns the card.
Object& BuildCard(Object& root, std::string title, CardPlace place = CardPlace::Middle) {
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(kEndScreenOrder);
  root.AddComponent<engine::RectTransform>()->Stretch();
  auto* dim = root.AddComponent<engine::Image>();
  const bool low = place == CardPlace::Low;
  dim->color = low ? style::kLightDim : style::kDim;
  // In the middle the dim layer also keeps presses off the board.
  dim->raycastTarget = !low;

  engine::Image* card = UiRoundedRect(root, "Card", style::kCard, 36, low ? Vec2{0.5f, 0} : kCentre,
                                      {0, low ? kLowCardMargin : 0}, kCardSize);
  Object& c = card->object();
  UiText(c, "Title", std::move(title), 48, true, style::kInk, {0.5f, 1}, {0, -40}, {460, 64});
  return c;
}

// Spawned as the level is lost: the screen darkens to the end screens' dim
// over the wait before the lose card, whose own dim then takes over.
void BuildLoseVeil(Object& root) {
  root.AddComponent<engine::Canvas>()->SetSortingOrder(kEndScreenOrder - 1);
  root.AddComponent<engine::RectTransform>()->Stretch();
  auto* veil = root.AddComponent<engine::Image>();
  veil->color = style::kDim;
  veil->raycastTarget = false;
  root.alpha = 0;
  const float seconds = LevelState::Instance ? LevelState::Instance->Config().DelayAfterLose : 0;
  root.AddComponent<DestroySelfAfter>()->seconds = seconds;
  if (seconds <= 0) return;
  auto dimming = std::make_shared<engine::AnimatorController>();
  dimming->AddState("DimIn", seconds).Alpha("", {{0, 0}, {seconds, 1}}, engine::Ease::Out);
  dimming->SetDefaultState("DimIn");
  root.AddComponent<engine::Animator>(dimming);
}

// Hears the level lost and spawns the veil.
void BuildLoseEffect(Object& root) {
  auto* dim = root.AddComponent<TileCollectEffect>();
  dim->spawn = true;
  dim->toSpawn.push_back({kLoseVeilTemplate, {}, 0});
  root.AddComponent<LoseEffect>();
}

void BuildWinScreen(Object& root) {
  Object& card = BuildCard(root, "Level Complete!");
  auto* screen = root.AddComponent<WinScreen>();
  screen->currencyTextMesh =
      UiText(card, "Currency", "0 Gems Earned", 40, true, style::kInk, kCentre, {0, 125}, {460, 56});
  screen->bubblesRemainingTextMesh = UiText(card, "MovesLeft", "", 34, false, style::kInk, kCentre, {0, 60}, {460, 44});
  UiButton(card, "Next", "Next Level", true, kCentre, {0, -85}, kButtonSize, [screen] { screen->NextPressed(); });
  UiButton(card, "Continue", "Continue", false, kCentre, {0, -200}, kButtonSize,
           [screen] { screen->TryAgainPressed(); });
}

// The gem and a price, centred around x.
engine::TextLabel* PriceRow(Object& parent, float y, float x = 0) {
  UiText(parent, "Gem", "\u25C6", 40, true, engine::Color::FromHex(0x0E7C86), kCentre, {x - 60, y}, {48, 56});
  return UiText(parent, "Price", "0", 44, true, style::kInk, kCentre, {x + 30, y}, {140, 56}, engine::Alignment::Left);
}

void BuildFailScreen(Object& root) {
  Object& card = BuildCard(root, "Out of Moves", CardPlace::Low);
  auto* screen = root.AddComponent<FailScreen>();
  engine::RectTransform* offer = UiNode(card, "Offer", kCentre, {0, 0}, kCardSize);
  UiText(offer->object(), "Caption", "Keep going with extra moves", 30, false, style::kInk, kCentre, {0, 130},
         {460, 44});
  // What the moves cost, and beside it what they are: "+5 Moves  (gem) 150".
  screen->amountTextMesh = UiText(offer->object(), "Amount", "+0 Moves", 44, true, style::kInk, kCentre, {-65, 62},
                                  {220, 56}, engine::Alignment::Right);
  screen->priceTextMesh = PriceRow(offer->object(), 62, 145);
  UiButton(offer->object(), "Buy", "Buy Moves", true, kCentre, {0, -85}, kButtonSize,
           [screen] { screen->BuyExtraPressed(); });
  screen->buyExtraVersion.push_back(&offer->object());
  UiButton(card, "TryAgain", "Try Again", false, kCentre, {0, -200}, kButtonSize,
           [screen] { screen->TryAgainPressed(); });
}

// A lost level: why, what was left of the goals, and the way to try again.
void BuildLoseScreen(Object& root) {
  Object& card = BuildCard(root, LoseScreen::kOutOfMoves);
  auto* screen = root.AddComponent<LoseScreen>();
  if (Object* title = card.FindChild("Title")) screen->titleTextMesh = title->GetComponent<engine::TextLabel>();
  UiText(card, "Caption", "Still to go", 30, false, style::kInk, kCentre, {0, 150}, {460, 44});
  // The open counters, as in the top bar (on its dark panel) and larger.
  UiRoundedRect(card, "GoalsPanel", style::kBar, 24, kCentre, {0, 35}, {440, 180});
  engine::RectTransform* goals = UiNode(card, "Goals", kCentre, {0, 35}, {kGoalsRowWidth, 100});
  goals->pivot = kCentre;
  goals->object().transform.SetLocalScale(kGoalsRowScale);
  auto* row = goals->object().AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 16;
  row->childAlignment = engine::Alignment::Center;
  screen->goalsRow = &goals->object();
  UiButton(card, "TryAgain", "Try again", true, kCentre, {0, -170}, kButtonSize,
           [screen] { screen->TryAgainPressed(); });
}

void BuildBuyExtra(Object& root) {
  Object& card = BuildCard(root, "Extra Moves");
  auto* panel = root.AddComponent<BuyExtraCards>();
  panel->cardsAmountTextMesh = UiText(card, "Amount", "+0", 72, true, style::kInk, kCentre, {0, 125}, {460, 90});
  panel->priceTextMesh = PriceRow(card, 40);
  UiButton(card, "Buy", "Buy", true, kCentre, {0, -85}, kButtonSize, [panel] { panel->BuyCardsPressed(); });
  UiButton(card, "TryAgain", "Try Again", false, kCentre, {0, -200}, kButtonSize,
           [panel] { panel->TryAgainPressed(); });
}

void BuildSettingsPanel(Object& root) {
  Object& card = BuildCard(root, "Paused");
  auto* panel = root.AddComponent<SettingsPanel>();
  UiText(card, "SoundCaption", "\u266B  Sound", 36, true, style::kInk, kCentre, {-75, 125}, {290, 64},
         engine::Alignment::Left);
  // The switch comes back as two faces, one for on and one for off; the panel keeps both because
  // its state decides which applies.
  UiSwitchFaces sound = UiSwitch(card, "Sound", kCentre, {150, 125}, [panel] { panel->ToggleSounds(); });
  panel->soundOnIcon = sound.on;
  panel->soundOffIcon = sound.off;
  UiText(card, "HapticsCaption", "\u2248  Vibration", 36, true, style::kInk, kCentre, {-75, 25}, {290, 64},
         engine::Alignment::Left);
  UiSwitchFaces haptics = UiSwitch(card, "Haptics", kCentre, {150, 25}, [panel] { panel->ToggleHaptics(); });
  panel->hapticsOnIcon = haptics.on;
  panel->hapticsOffIcon = haptics.off;
  // Set slightly lower than on the other cards, to make room for the two switch rows; the lower
  // button still ends at -253, above the card's edge at -290.
  UiButton(card, "Close", "Resume", true, kCentre, {0, -95}, kButtonSize, [panel] { panel->ClosePressed(); });
  UiButton(card, "Restart", "Restart Level", false, kCentre, {0, -205}, kButtonSize,
           [panel] { panel->RestartLevelPressed(); });
}

// "+1" over a collected bottle: a world label that goes when its flight ends.
void BuildFloatingText(Object& root) {
  auto* text = root.AddComponent<FloatingText>();
  text->textMesh = root.AddComponent<BottleLabel>();
  text->textMesh->height = 0.55f;
  text->textMesh->SetEnabled(false);  // until it has its text
  // The countdown is separate from the flight, so a longer flyDuration needs a longer
  // kFloatingTextLife or the text vanishes on its way.
  root.AddComponent<DestroySelfAfter>()->seconds = kFloatingTextLife;
}

void BuildRewardText(Object& root) {
  auto* rt = root.AddComponent<engine::RectTransform>();
  rt->sizeDelta = {600, 110};
  auto* label = root.AddComponent<engine::TextLabel>();
  label->fontSize = 84;
  label->bold = true;
  // Praise stays on one line, so a new phrase has to fit the 600 unit width at this font size.
  label->wrap = false;
  label->outline = true;
  label->outlineWidth = 5;
  // Only the starting colour: RewardText rewrites the alpha every update to fade the praise out.
  label->color = style::kWhite;
  auto* reward = root.AddComponent<RewardText>();
  // Despite the field names, the image is a text label and the sprites are strings; RewardText
  // picks one at random when it starts.
  reward->image = label;
  reward->rewardSprites = {"Splendid!", "Great Pour!", "Wonderful!", "Brilliant!", "Superb!"};
}

}  // namespace

void RegisterInterfaceTemplates() {
  engine::Templates::Register({"UIGoal", BuildGoal});
  engine::Templates::Register({"WinScreen", BuildWinScreen});
  engine::Templates::Register({"FailScreen", BuildFailScreen});
  engine::Templates::Register({"BuyExtra", BuildBuyExtra});
  engine::Templates::Register({LoseScreen::kTemplate, BuildLoseScreen});
  engine::Templates::Register({"SettingsPanel", BuildSettingsPanel});
  engine::Templates::Register({"FloatingText", BuildFloatingText});
  engine::Templates::Register({"RewardText", BuildRewardText});
  engine::Templates::Register({kLoseEffectTemplate, BuildLoseEffect});
  engine::Templates::Register({kLoseVeilTemplate, BuildLoseVeil});
}

}  // namespace pourfall
