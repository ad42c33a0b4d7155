// The program in a browser page: the page passes its address's query as
// options (?level-id=011&seed=4 is --level-id 011 --seed 4) and the
// browser's display refresh runs the frames.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "App.h"
#include "CommandLine.h"
#include "EditorAnswers.h"
#include "app/PlaySession.h"
#include "app/StateDump.h"
#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/RealClock.h"
#include "engine/platform/web/BrowserPage.h"
#include "engine/ui/TextLabel.h"
#include "level/GameManager.h"
#include "level/assets/AssetLoader.h"
#include "ui/UI_MovesDisplayer.h"

namespace {

// How long the game's own work takes per frame (the browser's drawing and
// waiting for the display are not in it), over the last few seconds.
class FrameTimes {
 public:
  void Add(double seconds) {
    if (times_.size() < kKept) {
      times_.push_back(seconds);
    } else {
      times_[next_] = seconds;
    }
    next_ = (next_ + 1) % kKept;
  }
  void Clear() {
    times_.clear();
    next_ = 0;
  }
  nlohmann::json Summary() const {
    if (times_.empty()) return nullptr;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) { return 1000 * sorted[static_cast<size_t>(q * static_cast<double>(sorted.size() - 1))]; };
    return {{"frames", sorted.size()}, {"medianMs", at(0.5)}, {"p95Ms", at(0.95)}};
  }

 private:
  static constexpr size_t kKept = 600;  // 10 s at 60 frames a second
  std::vector<double> times_;
  size_t next_ = 0;
};

// The level as the page's tests see it: the state dump, the moves label's
// text, the bottles a tap would reach (places on the canvas in pixels from
// its top-left) and the frame times.
std::string PageState(engine::Engine& game, const FrameTimes& times) {
  nlohmann::json state = pourfall::DumpState(pourfall::PlaySession::currencyEarned());
  const auto* moves = game.FindObjectOfType<pourfall::UI_MovesDisplayer>();
  state["movesLabel"] = moves && moves->textMesh ? nlohmann::json(moves->textMesh->text) : nlohmann::json(nullptr);
  state["screen"] = {game.screenWidth(), game.screenHeight()};
  state["tappable"] = nlohmann::json::array();
  const pourfall::GameManager* manager = pourfall::GameManager::Instance;
  engine::Input& input = game.input();
  for (pourfall::NormalTile* bottle :
       manager && manager->Formation ? manager->Formation->NormalTiles() : std::vector<pourfall::NormalTile*>{}) {
    // As the bot asks: the bottle takes taps and a press there reaches it.
    engine::Vec2 screen = input.WorldToScreen(bottle->transform().position());
    if (!bottle->AcceptsTap() || input.ObjectUnder(input.ScreenToWorld(screen).xy()) != &bottle->object()) continue;
    state["tappable"].push_back({{"color", bottle->Data ? nlohmann::json(bottle->Data->id) : nlohmann::json(nullptr)},
                                 {"canvas", {screen.x, static_cast<float>(game.screenHeight()) - screen.y}}});
  }
  state["frameTimes"] = times.Summary();
  if (input.hasPointer()) {
    const engine::Vec2 p = input.pointerPosition();
    state["pointer"] = {p.x, static_cast<float>(game.screenHeight()) - p.y};
  }
  return state.dump();
}

// The shipped assets, read once for the level editor's questions: a level
// the page edits is checked against them, whatever the running game plays.
const pourfall::Assets& EditorAssets() {
  static const pourfall::LoadResult loaded = pourfall::LoadAssets(POURFALL_ASSETS_DIR);
  return loaded.assets;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  pourfall::ParseResult parsed = pourfall::ParseCommandLine(args);
  // The page would otherwise wait for a first frame that never comes.
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "pourfall: %s\n", parsed.error.c_str());
    engine::TellPage("could-not-start");
    return pourfall::kExitUsage;
  }
  // Lives for the page: the browser runs its frames after main() returns.
  static pourfall::GameRun* run = new pourfall::GameRun(parsed.options);
  if (run->exitCode()) {
    engine::TellPage("could-not-start");
    return *run->exitCode();
  }
  static FrameTimes times;
  engine::AnswerPage("gameState", [] { return PageState(*run->engine(), times); });
  engine::AnswerPage("restartFrameTimes", [] {
    times.Clear();
    return std::string();
  });
  // The templates the checks know are registered by the run above.
  engine::AnswerPage("editorCatalogue", [] { return pourfall::EditorCatalogue(EditorAssets()); });
  engine::AnswerPage("checkLevel",
                     [](const std::string& text) { return pourfall::EditorLevelProblems(text, EditorAssets()); });
  engine::AnswerPage("levelText", [](const std::string& id) {
    return pourfall::ShippedLevelText(id, EditorAssets(), POURFALL_ASSETS_DIR);
  });
  engine::AnswerPage("estimateFigures",
                     [](const std::string& question) { return pourfall::EstimateFigures(question); });
  auto frame = [frames = 0]() mutable {
    const double start = engine::RealSeconds();
    const bool more = run->RunFrame();
    times.Add(engine::RealSeconds() - start);
    if (++frames == 1) engine::TellPage("first-frame");
    if (!more) engine::TellPage("ended");
    return more;
  };
  // Headless, nothing is shown and frames advance by --dt, so they run at
  // once, as the native program runs them: the level editor's bots play a
  // whole attempt so in a worker.
  if (parsed.options.headless) {
    while (frame()) {
    }
    return run->exitCode().value_or(pourfall::kExitOk);
  }
  engine::RunInBrowser(std::move(frame));
  return 0;
}
