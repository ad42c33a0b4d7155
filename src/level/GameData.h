#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/core/Notification.h"

namespace pourfall {

enum class KeyType { Int, Bool };

// One persisted value: its exact key in the store, the GameData accessor that
// reads it, and how it is stored. A value that only grows in play keeps the
// larger of the stored and the written value, so a second copy of the game
// still on an older value cannot set it back.
struct KeyInfo {
  std::string_view key;
  std::string_view property;
  KeyType type;
  bool onlyGrows = false;

  // The stored integer for a typed-in value: any 32-bit integer for Int; for
  // Bool "true"/"false"/"1"/"0" give 1 or 0. Empty when the text does not fit.
  std::optional<int> Parse(std::string_view text) const;
};

// Everything the game keeps between runs, read from and written to the current
// engine's store on every access; nothing is cached.
class GameData {
 public:
  GameData() = delete;

  // Raised after every write of the currency, also when the value is unchanged.
  static engine::Notification<> OnCurrencyChanged;

  static int TotalPlayerCurrency();
  static void SetTotalPlayerCurrency(int value);
  // Adds in one step in the store, so a second game on the same save loses
  // nothing; saturates at the 32-bit limits. A write of the currency.
  static void AddTotalPlayerCurrency(int64_t amount);

  // Never negative: a stored negative value reads as 0.
  static int LevelsFinished();
  // Keeps the stored progress when it is already higher (another copy of the
  // game got further).
  static void SetLevelsFinished(int value);
  // Stores `value` even below the stored progress: a developer stepping back.
  static void OverwriteLevelsFinished(int value);
  // For this run only, progress reads and writes go to `progress` and the
  // store keeps its value (a designer playing one level); nullopt ends it.
  static void SetProgressOverride(std::optional<int> progress);

  static bool MusicSetting();
  static void SetMusicSetting(bool on);

  // Defaults to off on Android and on everywhere else.
  static bool HapticsSetting();
  static void SetHapticsSetting(bool on);

  // Returns +1 or -1 and stores the opposite for the next read, so straight
  // bombs alternate across levels and runs. There is no setter.
  static int StraightBombDirection();

  static bool BombTutorialCompleted();
  static void SetBombTutorialCompleted(bool done);
  static bool TapOnTileTutorialCompleted();
  static void SetTapOnTileTutorialCompleted(bool done);
  static bool EggsTutorialCompleted();
  static void SetEggsTutorialCompleted(bool done);
  static bool SafeTutorialCompleted();
  static void SetSafeTutorialCompleted(bool done);
  static bool GiftTutorialCompleted();
  static void SetGiftTutorialCompleted(bool done);
  static bool CameraTutorialCompleted();
  static void SetCameraTutorialCompleted(bool done);
  static bool JarTutorialCompleted();
  static void SetJarTutorialCompleted(bool done);
  static bool WardrobeTutorialCompleted();
  static void SetWardrobeTutorialCompleted(bool done);
  static bool BirdhouseTutorialCompleted();
  static void SetBirdhouseTutorialCompleted(bool done);
  static bool GlassTutorialCompleted();
  static void SetGlassTutorialCompleted(bool done);
  static bool BoxTutorialCompleted();
  static void SetBoxTutorialCompleted(bool done);
  static bool CrossBombTutorialCompleted();
  static void SetCrossBombTutorialCompleted(bool done);
  static bool TNTBombTutorialCompleted();
  static void SetTNTBombTutorialCompleted(bool done);
  static bool BombMergeTutorialCompleted();
  static void SetBombMergeTutorialCompleted(bool done);
  static bool HelicopterTutorialCompleted();
  static void SetHelicopterTutorialCompleted(bool done);
  static bool DiscoBombTutorialCompleted();
  static void SetDiscoBombTutorialCompleted(bool done);
  static bool HeliumTankTutorialCompleted();
  static void SetHeliumTankTutorialCompleted(bool done);
  static bool MultiColorTutorialCompleted();
  static void SetMultiColorTutorialCompleted(bool done);
  static bool DrawingTutorialCompleted();
  static void SetDrawingTutorialCompleted(bool done);
  // Every tutorial shows again (false) or none does (true): every key whose
  // accessor ends in "TutorialCompleted" is set.
  static void SetEveryTutorialCompleted(bool done);

  // Every key above, in the order listed.
  static std::span<const KeyInfo> Keys();
  // By exact key ("LevelsFinishedKey") or accessor name ("LevelsFinished").
  static std::optional<KeyInfo> FindKey(std::string_view keyOrProperty);
};

}  // namespace pourfall
