#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/ConsentService.h"

namespace pourfall {

constexpr double kShortestDt = 0.001;
constexpr double kLongestDt = 1.0;
// An hour of play at 60 frames a second.
constexpr long kReplayFrameCap = 60L * 60 * 60;

// What the game was asked to do on its command line.
struct Options {
  bool headless = false;
  std::optional<long> frames;  // stop after this many frames
  double dt = 1.0 / 60.0;      // seconds per frame when headless, kShortestDt to kLongestDt
  uint64_t seed = 0;
  bool seedGiven = false;
  std::string dataDir;    // empty: the player's data folder
  std::string assetsDir;  // empty: the shipped assets
  int width = 720;
  int height = 1280;
  std::string screenshot;    // PNG of the last frame
  bool checkAssets = false;  // validate the assets and exit
  bool demo = false;         // the presentation demo instead of the game
  std::optional<int> level;  // play this place in the play order (1-based) this run
  std::string levelId;       // or this level file ("013" for levels/013.json)
  std::string levelFile;     // or this level file from outside the level set, on a copy of the player data
  // Player-data writes made before the game starts: store key and value.
  std::vector<std::pair<std::string, int>> sets;
  std::optional<AutoPlayStrategy> autoplay;  // the bot plays
  std::optional<int> attempts;               // bot attempts, seeds seed, seed + 1, ...
  std::string inputFile;                     // timed taps to play
  std::string recordFile;                    // where to write this run's taps
  std::string dumpFile;                      // where to write the state at the end
  std::string recordAudioFile;               // WAV of the run's mixed sound, paced by the frames
  long replayFrameCap = kReplayFrameCap;     // a replay without --frames stops here
  std::optional<ConsentAnswer> consent;      // answers the privacy question; unset: ask only a player
  bool resetTutorials = false;               // every tutorial shows again
  bool skipTutorials = false;                // no tutorial shows
  bool dev = false;                          // a developer's run
  std::string analyticsExportFile;           // write the analytics outbox here and exit
  std::string previewPath;                   // write the levels' contact sheet (or one's tile) here and exit
  std::string iconsDir;                      // write the web app's icons into this folder and exit
  bool logHaptics = false;                   // print every vibration played
  bool help = false;
  bool version = false;

  // The files the run writes, checked for writing before it starts.
  std::vector<const std::string*> outputs() const {
    return {&screenshot, &recordFile, &dumpFile, &recordAudioFile, &analyticsExportFile};
  }
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was understood, else names the option
};

// `args` without the program name.
ParseResult ParseCommandLine(const std::vector<std::string>& args);
// Every option with its default, and the exit codes.
std::string Help();

}  // namespace pourfall
