/*
 * Writes the stored currency into the label at start and again on each change announced while
 * enabled.
 */
#include "ui/UI_CurrencyDisplayer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/TextLabel.h"
#include "level/GameData.h"

namespace pourfall {

void UI_CurrencyDisplayer::OnEnable() {
  _subscriptions.push_back(GameData::OnCurrencyChanged.Subscribe([this] { UpdateText(); }));
}

void UI_CurrencyDisplayer::OnDisable() { _subscriptions.clear(); }

void UI_CurrencyDisplayer::OnStart() {
  // A missing label is logged here, at start; UpdateText then skips it without a word.
  if (!textMesh) engine::Log::Error("No text mesh assigned on " + object().name);
  UpdateText();
}

void UI_CurrencyDisplayer::UpdateText() {
  if (textMesh) textMesh->text = std::to_string(GameData::TotalPlayerCurrency());
}

}  // namespace pourfall
