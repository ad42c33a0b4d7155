/*
 * Settles the privacy question at start: a preset answer is applied, a stored one is left alone,
 * and otherwise the consent screen goes up and reports back through PlayPressed. Record writes
 * both keys before it raises OnConsentGiven, so listeners find the store settled.
 */
#include "app/ConsentService.h"

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/store/StoreService.h"

namespace pourfall {

bool ConsentService::Settled(const engine::KeyValueStore& store) {
  return store.HasKey(kAnalyticsKey) || store.HasKey(kAdKey);
}

void ConsentService::Record(bool analytics) {
  engine().store().SetInt(kAnalyticsKey, analytics ? 1 : 0);
  engine().store().SetInt(kAdKey, 0);
  OnConsentGiven.Raise(false, analytics);
}

void ConsentService::PlayPressed(bool analytics) {
  Record(analytics);
  OnConsentScreenPlayPressed.Raise();
}

void ConsentService::OnStart() {
  // Preset answers come before the Settled check, so Allow or Decline replaces a stored answer.
  switch (answer) {
    case ConsentAnswer::Skip: OnConsentSkipped.Raise(); return;
    case ConsentAnswer::Allow: Record(true); return;
    case ConsentAnswer::Decline: Record(false); return;
    case ConsentAnswer::Ask: break;
  }
  if (Settled(engine().store())) return;  // asked on an earlier launch
  if (const engine::Template* screen = engine::Templates::Find(kScreenTemplate)) engine().Instantiate(*screen);
}

}  // namespace pourfall
