/*
 * Maps the game's settings, currency, progress and tutorial flags onto integers in the current
 * engine's key-value store. Ordinary writes go through a small helper that consults the key table
 * to decide whether a value may be lowered. Progress can take a detour: while an override is set,
 * its reads and writes stay in a process-wide variable and do not reach the store. The same table
 * serves lookup by name and the bulk tutorial reset, so a key left out of it could still be read
 * and written but would be missed by both.
 */
#include "level/GameData.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "level/Platform.h"

namespace pourfall {
namespace {

// These strings identify the saved values: changing one makes existing saves read as the default.
// The text need not match the constant's name, as kStraightBombDirection shows.
constexpr std::string_view kCurrency = "totalplayercurrency";
constexpr std::string_view kLevelsFinished = "LevelsFinishedKey";
constexpr std::string_view kMusic = "musicsettingkey";
constexpr std::string_view kHaptics = "hapticsettingkey";
constexpr std::string_view kStraightBombDirection = "diagonalbombdirectionkey";
constexpr std::string_view kBombTutorial = "bombtutorialkey";
constexpr std::string_view kTapTutorial = "taptutorialkey";
constexpr std::string_view kEggsTutorial = "eggstutorialkey";
constexpr std::string_view kSafeTutorial = "safetutorialkey";
constexpr std::string_view kGiftTutorial = "gifttutorialkey";
constexpr std::string_view kCameraTutorial = "cameratutorialkey";
constexpr std::string_view kJarTutorial = "jartutorialkey";
constexpr std::string_view kWardrobeTutorial = "wardrobetutorialkey";
constexpr std::string_view kBirdhouseTutorial = "birdhousetutorialkey";
constexpr std::string_view kGlassTutorial = "glasstutorialkey";
constexpr std::string_view kBoxTutorial = "boxtutorialkey";
constexpr std::string_view kCrossBombTutorial = "crossbombtutorialkey";
constexpr std::string_view kTNTBombTutorial = "tntbombtutorialkey";
constexpr std::string_view kBombMergeTutorial = "bombmergetutorialkey";
constexpr std::string_view kHelicopterTutorial = "helicoptertutorialkey";
constexpr std::string_view kDiscoBombTutorial = "discobombtutorialkey";
constexpr std::string_view kHeliumTankTutorial = "heliumtanktutorialkey";
constexpr std::string_view kMultiColorTutorial = "multicolortutorialkey";
constexpr std::string_view kDrawingTutorial = "drawingtutorialkey";

// The optional fourth field marks a value that only grows, and just the LevelsFinished row sets
// it. The array size is written out, so a new key needs the count raised too: an extra row would
// not compile, and a count too high would leave blank rows with empty names.
constexpr std::array<KeyInfo, 24> kKeys = {{
    {kCurrency, "TotalPlayerCurrency", KeyType::Int},
    {kLevelsFinished, "LevelsFinished", KeyType::Int, true},
    {kMusic, "MusicSetting", KeyType::Bool},
    {kHaptics, "HapticsSetting", KeyType::Bool},
    {kStraightBombDirection, "StraightBombDirection", KeyType::Int},
    {kBombTutorial, "BombTutorialCompleted", KeyType::Bool},
    {kTapTutorial, "TapOnTileTutorialCompleted", KeyType::Bool},
    {kEggsTutorial, "EggsTutorialCompleted", KeyType::Bool},
    {kSafeTutorial, "SafeTutorialCompleted", KeyType::Bool},
    {kGiftTutorial, "GiftTutorialCompleted", KeyType::Bool},
    {kCameraTutorial, "CameraTutorialCompleted", KeyType::Bool},
    {kJarTutorial, "JarTutorialCompleted", KeyType::Bool},
    {kWardrobeTutorial, "WardrobeTutorialCompleted", KeyType::Bool},
    {kBirdhouseTutorial, "BirdhouseTutorialCompleted", KeyType::Bool},
    {kGlassTutorial, "GlassTutorialCompleted", KeyType::Bool},
    {kBoxTutorial, "BoxTutorialCompleted", KeyType::Bool},
    {kCrossBombTutorial, "CrossBombTutorialCompleted", KeyType::Bool},
    {kTNTBombTutorial, "TNTBombTutorialCompleted", KeyType::Bool},
    {kBombMergeTutorial, "BombMergeTutorialCompleted", KeyType::Bool},
    {kHelicopterTutorial, "HelicopterTutorialCompleted", KeyType::Bool},
    {kDiscoBombTutorial, "DiscoBombTutorialCompleted", KeyType::Bool},
    {kHeliumTankTutorial, "HeliumTankTutorialCompleted", KeyType::Bool},
    {kMultiColorTutorial, "MultiColorTutorialCompleted", KeyType::Bool},
    {kDrawingTutorial, "DrawingTutorialCompleted", KeyType::Bool},
}};

engine::KeyValueStore& Store() { return engine::Engine::Current().store(); }

// A key absent from the table gives false and so gets a plain overwrite in SetInt.
bool OnlyGrows(std::string_view key) {
  return std::any_of(kKeys.begin(), kKeys.end(),
                     [&](const KeyInfo& info) { return info.key == key && info.onlyGrows; });
}

int GetInt(std::string_view key, int fallback) { return Store().GetInt(key, fallback); }
void SetInt(std::string_view key, int value) {
  if (OnlyGrows(key)) {
    // With 12 stored, a write of 9 changes nothing, while a write of 13 is kept.
    Store().RaiseInt(key, value);
  } else {
    Store().SetInt(key, value);
  }
}
// Booleans are written as 0 or 1, but any nonzero integer reads as true.
bool GetBool(std::string_view key, bool fallback) { return Store().GetInt(key, fallback ? 1 : 0) != 0; }
void SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

}  // namespace

engine::Notification<> GameData::OnCurrencyChanged;

std::optional<int> KeyInfo::Parse(std::string_view text) const {
  if (type == KeyType::Bool) {
    // Matching is exact, so "True" or "yes" is turned down rather than read as false.
    if (text == "true" || text == "1") return 1;
    if (text == "false" || text == "0") return 0;
    return std::nullopt;
  }
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars accepts no leading space or plus sign and stops at the first character it cannot
  // use. The ptr check therefore turns away "12x", which parses as 12 with the x left over, and
  // the ec check turns away "2147483648", one past the largest 32-bit int.
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

int GameData::TotalPlayerCurrency() { return GetInt(kCurrency, 0); }
void GameData::SetTotalPlayerCurrency(int value) {
  SetInt(kCurrency, value);
  // Raised after the write, so that a listener reading the currency back sees the new amount.
  OnCurrencyChanged.Raise();
}
void GameData::AddTotalPlayerCurrency(int64_t amount) {
  Store().AddInt(kCurrency, amount);
  OnCurrencyChanged.Raise();
}

namespace {
// A designer's "play level N" keeps the run off the stored progress entirely.
std::optional<int> g_progressOverride;
}  // namespace

int GameData::LevelsFinished() {
  // Clamped on the way out, not on the way in: an override of -3 is kept as -3 but reads as 0.
  if (g_progressOverride) return std::max(*g_progressOverride, 0);
  return std::max(GetInt(kLevelsFinished, 0), 0);
}

void GameData::SetLevelsFinished(int value) {
  if (g_progressOverride) {
    // The only-grows rule does not apply to the override: with it at 20, writing 5 makes the next
    // read give 5.
    g_progressOverride = value;
    return;
  }
  SetInt(kLevelsFinished, value);
}

void GameData::OverwriteLevelsFinished(int value) {
  if (g_progressOverride) {
    g_progressOverride = value;
    return;
  }
  // Goes to the store directly, because SetInt would treat this key as growing only and ignore a
  // lower value.
  Store().SetInt(kLevelsFinished, value);
}

// Ending the override drops whatever progress was made under it; the next read comes from the
// store again.
void GameData::SetProgressOverride(std::optional<int> progress) { g_progressOverride = progress; }

bool GameData::MusicSetting() { return GetBool(kMusic, true); }
void GameData::SetMusicSetting(bool on) { SetBool(kMusic, on); }

bool GameData::HapticsSetting() { return GetBool(kHaptics, !IsAndroid()); }
void GameData::SetHapticsSetting(bool on) { SetBool(kHaptics, on); }

int GameData::StraightBombDirection() {
  // Any stored value other than +1/-1 (a hand-set 0 would never alternate,
  // INT_MIN cannot be negated) is read by its sign, 0 counting as +1.
  int direction = GetInt(kStraightBombDirection, 1) < 0 ? -1 : 1;
  // Written on every call, so merely looking at the value flips the next one. With nothing stored,
  // successive calls return 1, -1, 1. A stored -7 is returned as -1 and replaced by 1.
  SetInt(kStraightBombDirection, -direction);
  return direction;
}

// The tutorial flags from here on share one pattern: a missing key reads as not completed, and
// setting false stores 0 rather than removing the key. Each accessor's name has to match its row
// in the table, since the bulk setter and FindKey go by that text.
bool GameData::BombTutorialCompleted() { return GetBool(kBombTutorial, false); }
void GameData::SetBombTutorialCompleted(bool done) { SetBool(kBombTutorial, done); }
bool GameData::TapOnTileTutorialCompleted() { return GetBool(kTapTutorial, false); }
void GameData::SetTapOnTileTutorialCompleted(bool done) { SetBool(kTapTutorial, done); }
bool GameData::EggsTutorialCompleted() { return GetBool(kEggsTutorial, false); }
void GameData::SetEggsTutorialCompleted(bool done) { SetBool(kEggsTutorial, done); }
bool GameData::SafeTutorialCompleted() { return GetBool(kSafeTutorial, false); }
void GameData::SetSafeTutorialCompleted(bool done) { SetBool(kSafeTutorial, done); }
bool GameData::GiftTutorialCompleted() { return GetBool(kGiftTutorial, false); }
void GameData::SetGiftTutorialCompleted(bool done) { SetBool(kGiftTutorial, done); }
bool GameData::CameraTutorialCompleted() { return GetBool(kCameraTutorial, false); }
void GameData::SetCameraTutorialCompleted(bool done) { SetBool(kCameraTutorial, done); }
bool GameData::JarTutorialCompleted() { return GetBool(kJarTutorial, false); }
void GameData::SetJarTutorialCompleted(bool done) { SetBool(kJarTutorial, done); }
bool GameData::WardrobeTutorialCompleted() { return GetBool(kWardrobeTutorial, false); }
void GameData::SetWardrobeTutorialCompleted(bool done) { SetBool(kWardrobeTutorial, done); }
bool GameData::BirdhouseTutorialCompleted() { return GetBool(kBirdhouseTutorial, false); }
void GameData::SetBirdhouseTutorialCompleted(bool done) { SetBool(kBirdhouseTutorial, done); }
bool GameData::GlassTutorialCompleted() { return GetBool(kGlassTutorial, false); }
void GameData::SetGlassTutorialCompleted(bool done) { SetBool(kGlassTutorial, done); }
bool GameData::BoxTutorialCompleted() { return GetBool(kBoxTutorial, false); }
void GameData::SetBoxTutorialCompleted(bool done) { SetBool(kBoxTutorial, done); }
bool GameData::CrossBombTutorialCompleted() { return GetBool(kCrossBombTutorial, false); }
void GameData::SetCrossBombTutorialCompleted(bool done) { SetBool(kCrossBombTutorial, done); }
bool GameData::TNTBombTutorialCompleted() { return GetBool(kTNTBombTutorial, false); }
void GameData::SetTNTBombTutorialCompleted(bool done) { SetBool(kTNTBombTutorial, done); }
bool GameData::BombMergeTutorialCompleted() { return GetBool(kBombMergeTutorial, false); }
void GameData::SetBombMergeTutorialCompleted(bool done) { SetBool(kBombMergeTutorial, done); }
bool GameData::HelicopterTutorialCompleted() { return GetBool(kHelicopterTutorial, false); }
void GameData::SetHelicopterTutorialCompleted(bool done) { SetBool(kHelicopterTutorial, done); }
bool GameData::DiscoBombTutorialCompleted() { return GetBool(kDiscoBombTutorial, false); }
void GameData::SetDiscoBombTutorialCompleted(bool done) { SetBool(kDiscoBombTutorial, done); }
bool GameData::HeliumTankTutorialCompleted() { return GetBool(kHeliumTankTutorial, false); }
void GameData::SetHeliumTankTutorialCompleted(bool done) { SetBool(kHeliumTankTutorial, done); }
bool GameData::MultiColorTutorialCompleted() { return GetBool(kMultiColorTutorial, false); }
void GameData::SetMultiColorTutorialCompleted(bool done) { SetBool(kMultiColorTutorial, done); }
bool GameData::DrawingTutorialCompleted() { return GetBool(kDrawingTutorial, false); }
void GameData::SetDrawingTutorialCompleted(bool done) { SetBool(kDrawingTutorial, done); }

void GameData::SetEveryTutorialCompleted(bool done) {
  // The tutorials' flags are the keys whose accessor says so: a new one is
  // set as soon as it is listed. A deliberate reset overwrites, whatever the key's rule.
  for (const KeyInfo& info : kKeys) {
    // Currency, progress, music, haptics and bomb direction do not have this ending, so they keep
    // their values.
    if (info.property.ends_with("TutorialCompleted")) Store().SetInt(info.key, done ? 1 : 0);
  }
}

// The span views a constant array that lives as long as the program, so callers may keep it.
std::span<const KeyInfo> GameData::Keys() { return kKeys; }

std::optional<KeyInfo> GameData::FindKey(std::string_view keyOrProperty) {
  for (const KeyInfo& info : kKeys) {
    // Compared whole and case-sensitively. The result is a copy of the row, but its string views
    // point at literals and stay valid.
    if (info.key == keyOrProperty || info.property == keyOrProperty) return info;
  }
  return std::nullopt;
}

}  // namespace pourfall
