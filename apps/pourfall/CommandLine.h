#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"

namespace pourfall {

// What the game was asked to do on its command line.
struct Options {
  bool headless = false;
  std::optional<long> frames;  // stop after this many frames
  double dt = 1.0 / 60.0;      // seconds per frame when headless
  uint64_t seed = 0;
  bool seedGiven = false;
  std::string dataDir;   // empty: the player's data folder
  std::string assetsDir; // empty: the shipped assets
  int width = 720;
  int height = 1280;
  std::string screenshot;  // PNG of the last frame
  bool checkAssets = false;  // validate the assets and exit
  bool demo = false;         // the presentation demo instead of the game
  std::optional<int> level;  // play this level number (1-based) this run
  // Player-data writes made before the game starts: store key and value.
  std::vector<std::pair<std::string, int>> sets;
  std::optional<AutoPlayStrategy> autoplay;  // the bot plays
  std::optional<int> attempts;                // bot attempts, seeds seed, seed + 1, ...
  std::string inputFile;                      // timed taps to play
  std::string recordFile;                     // where to write this run's taps
  std::string dumpFile;                       // where to write the state at the end
  std::string recordAudioFile;                // WAV of the run's mixed sound, paced by the frames
  bool help = false;
  bool version = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
const char* Usage();

}  // namespace pourfall
