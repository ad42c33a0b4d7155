/*
 * Reads a folder of game assets into one result, gathering problems as text instead of stopping at
 * the first. Files that define things are read before those that name them: colours before the
 * tile set, both before the levels, and the levels before the lists that order them. Each file
 * passes a check that it lies inside the folder, and then its keys are read into the matching
 * asset structure. A file that fails leaves defaults behind and loading goes on, so a caller must
 * look at the errors before using the assets.
 */
#include "level/assets/AssetLoader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <type_traits>
#include <variant>

#include "engine/core/Template.h"
#include "level/assets/JsonReader.h"
#include "level/assets/LevelReader.h"

namespace pourfall {
namespace fs = std::filesystem;
namespace {

Need NeedOf(const ConfigData::Field& field) { return field.required ? Need::Required : Need::Optional; }

// The overloads are chosen by the type of the config member. The lower bound may be open, which
// leaves the minimum itself out; the upper bound is always passed as it stands.
void ReadSetting(ObjectReader& r, const ConfigData::Field& field, float& out) {
  r.Float(field.key, out, FloatLimits{field.range.min, field.range.minOpen, field.range.max}, NeedOf(field));
}

// A bool counts as an integral type, so without this overload it would fall to the whole-number
// template below. The field's range plays no part here.
void ReadSetting(ObjectReader& r, const ConfigData::Field& field, bool& out) { r.Bool(field.key, out, NeedOf(field)); }

// The range narrowed to the whole numbers of T that the game can count.
template <class T>
void ReadSetting(ObjectReader& r, const ConfigData::Field& field, T& out) {
  static_assert(std::is_integral_v<T>);
  const ConfigData::Range& range = field.range;
  auto lowest = static_cast<long long>(std::numeric_limits<T>::min());
  auto highest = std::min(static_cast<long long>(std::numeric_limits<T>::max()), kLargestWhole);
  double floor = std::floor(range.min);
  // An open or fractional minimum moves up to the next whole number: above 0 becomes 1, 0.5
  // becomes 1, and a closed 2 stays 2. The result is never below what T can hold.
  long long min = std::max(lowest, static_cast<long long>(range.minOpen || floor < range.min ? floor + 1 : floor));
  // Compared as a double before any cast, because converting a value too large for the integer
  // type is undefined. A fractional maximum rounds down, so 9.5 allows 9.
  long long max = range.max >= static_cast<double>(highest) ? highest : static_cast<long long>(std::floor(range.max));
  r.Whole(field.key, out, NeedOf(field), min, max);
}

// Does one load, writing straight into the result it was given, so that result must outlive it.
class Loader {
 public:
  Loader(const fs::path& dir, const LoadOptions& options, LoadResult& out)
      : dir_(dir), options_(options), assets_(out.assets), errors_(out.errors) {
    fs::path root = dir.lexically_normal();
    // A path ending in a slash has an empty file name; its parent then gives the folder's own
    // name, so "assets/" still shows as "assets".
    if (!root.has_filename()) root = root.parent_path();
    rootName_ = root.filename().generic_string();
    std::error_code ec;
    // On failure this stays empty, and `Read` then refuses each file instead of checking against
    // nothing.
    resolvedRoot_ = fs::weakly_canonical(dir, ec);
  }

  // The order matters from the colours on: the tile set looks up colours, levels are read against
  // the assets so far, and the lists look up levels. Moving a step earlier would report good names
  // as unknown.
  void Run() {
    LoadConfig();
    LoadPrefabs();
    LoadColors();
    bool tileSetUsable = LoadTileSet();
    LoadLevelFiles(tileSetUsable);
    LoadLevelLists();
  }

 private:
  FileProblems Problems(const fs::path& relative) { return FileProblems(Display(relative), errors_); }
  // Gives the path shown in messages, with forward slashes on all platforms: "levels/a.json" under
  // the folder "assets" shows as "assets/levels/a.json".
  std::string Display(const fs::path& relative) const { return (fs::path(rootName_) / relative).generic_string(); }

  // An empty name passes. Names are looked up only when the options ask for it, so assets can also
  // be loaded where no templates are registered.
  void CheckTemplate(const std::string& name, const JsonPointer& at, FileProblems& problems) const {
    if (options_.requireRegisteredTemplates && !name.empty() && engine::Templates::Find(name) == nullptr) {
      problems.Add(at, "unknown template " + Quote(name));
    }
  }

  // The .json entries of a subfolder, sorted, so errors come in a stable order.
  // Entries that are no readable file are listed too, to be reported.
  std::vector<fs::path> JsonFilesIn(const fs::path& relative) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir_ / relative, ec)) {
      errors_.push_back(Display(relative) + ": missing folder");
      return files;
    }
    // Uses the error-code forms, so a folder that fails midway ends the loop without throwing. The
    // failure is reported below, and the files found so far are still returned.
    for (fs::directory_iterator it(dir_ / relative, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() == ".json" && !it->is_directory(ec)) files.push_back(it->path());
    }
    if (ec) errors_.push_back(Display(relative) + ": cannot be read");
    std::sort(files.begin(), files.end());
    return files;
  }

  // The file, when it lies inside the assets folder once links are followed:
  // assets are shipped as one folder, and a link out of it would read
  // whatever it points at.
  std::optional<Json> Read(const fs::path& file, FileProblems& problems) const {
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(file, ec);
    if (ec || resolvedRoot_.empty()) {
      problems.Add(JsonPointer(), "cannot be read");
      return std::nullopt;
    }
    // Compares whole path components, not characters: a root "/x/assets" does not match
    // "/x/assets2/a.json". The file is inside only when the root was used up to its end.
    auto [inRoot, inFile] = std::mismatch(resolvedRoot_.begin(), resolvedRoot_.end(), resolved.begin(), resolved.end());
    (void)inFile;
    if (inRoot != resolvedRoot_.end()) {
      problems.Add(JsonPointer(), "resolves outside the assets folder");
      return std::nullopt;
    }
    // Opens the resolved path, the same one that was just checked.
    return ReadJsonFile(resolved, problems);
  }

  void LoadConfig() {
    FileProblems problems = Problems("config.json");
    auto json = Read(dir_ / "config.json", problems);
    if (!json) return;
    ConfigData& c = assets_.config;
    ObjectReader r(*json, JsonPointer(), problems);
    for (const ConfigData::Field& field : ConfigData::Fields()) {
      // Each field holds a pointer to a config member, and the visit picks the `ReadSetting`
      // overload for that member's type. A new setting of a handled type thus needs only an entry
      // in the field table.
      std::visit([&](auto member) { ReadSetting(r, field, c.*member); }, field.member);
    }
    r.Finish();
  }

  void LoadPrefabs() {
    FileProblems problems = Problems("prefabs.json");
    auto json = Read(dir_ / "prefabs.json", problems);
    if (!json) return;
    ObjectReader r(*json, JsonPointer(), problems);
    for (const auto& field : PrefabsData::Fields()) {
      std::string& name = assets_.prefabs.*field.member;
      // The template is looked up only if the string could be read, so one bad value does not give
      // two errors.
      if (r.String(field.key, name, Need::Required) && field.checked) CheckTemplate(name, r.At(field.key), problems);
    }
    r.Finish();
  }

  void LoadColors() {
    for (const fs::path& file : JsonFilesIn("colors")) {
      FileProblems problems = Problems(fs::path("colors") / file.filename());
      auto json = Read(file, problems);
      auto color = std::make_unique<TileData>();
      // The file name without its extension is the id that the tile set refers to: "red.json"
      // defines "red".
      color->id = file.stem().string();
      if (json) {
        ObjectReader r(*json, JsonPointer(), problems);
        r.HexColor("LiquidColor", color->LiquidColor, Need::Required);
        r.HexColor("BottomColor", color->BottomColor, Need::Required);
        r.HexColor("GlassTint", color->GlassTint, Need::Required);
        std::string symbol;
        if (r.String("Symbol", symbol, Need::Required)) {
          if (auto s = ParseTileSymbol(symbol)) {
            color->Symbol = *s;
          } else {
            problems.Add(r.At("Symbol"),
                         "unknown symbol " + Quote(symbol) + " (circle, triangle, square, diamond, star, drop, heart)");
          }
        }
        if (r.String("TrailPrefab", color->TrailPrefab, Need::Required)) {
          CheckTemplate(color->TrailPrefab, r.At("TrailPrefab"), problems);
        }
        if (r.String("MarkParticlesPrefab", color->MarkParticlesPrefab, Need::Required)) {
          CheckTemplate(color->MarkParticlesPrefab, r.At("MarkParticlesPrefab"), problems);
        }
        if (r.String("DestroyedParticlesPrefab", color->DestroyedParticlesPrefab)) {
          CheckTemplate(color->DestroyedParticlesPrefab, r.At("DestroyedParticlesPrefab"), problems);
        }
        r.Finish();
      }
      // Kept even when broken, so levels naming it do not add "unknown colour".
      if (problems.count() > 0) brokenColors_.insert(color.get());
      // Moving the owner into the list does not move the colour itself, so the pointers kept in
      // `brokenColors_` and the tile set stay good as the list grows.
      assets_.colors.push_back(std::move(color));
    }
  }

  // Fills the palette from the listed ids and returns true only if the file gave no problem at
  // all. Entries that passed are kept even then, so the result tells the level reader whether the
  // set is complete.
  bool LoadTileSet() {
    FileProblems problems = Problems("tileset.json");
    auto json = Read(dir_ / "tileset.json", problems);
    if (!json) return false;
    ObjectReader r(*json, JsonPointer(), problems);
    if (const Json* list = r.Take("Tiles", Need::Required);
        list != nullptr && CheckArray(*list, r.At("Tiles"), problems)) {
      for (size_t i = 0; i < list->size(); ++i) {
        JsonPointer at = r.At("Tiles") / i;
        std::string id;
        // A bad entry is reported and skipped, and the rest are still checked, so one load shows
        // the faults of the whole list.
        if (!ReadString((*list)[i], at, problems, id)) continue;
        const TileData* color = assets_.FindColor(id);
        if (color == nullptr) {
          problems.Add(at, "unknown colour " + Quote(id));
          continue;
        }
        auto& tiles = assets_.tileSet.Tiles;
        if (std::find(tiles.begin(), tiles.end(), color) != tiles.end()) {
          // A second copy would let the palette draw the same colour twice.
          problems.Add(at, "colour " + Quote(id) + " is listed twice");
          continue;
        }
        // Two colours in the palette must not share a symbol. A clash is reported once per entry,
        // since the break leaves only this inner loop, and the colour is still added.
        for (const TileData* other : tiles) {
          if (brokenColors_.count(color) || brokenColors_.count(other)) continue;  // symbol may be unread
          if (other->Symbol == color->Symbol) {
            problems.Add(at, "colour " + Quote(id) + " has the same symbol " + Quote(ToString(color->Symbol)) + " as " +
                                 Quote(other->id));
            break;
          }
        }
        tiles.push_back(color);
      }
    }
    r.Finish();
    return problems.count() == 0;
  }

  void LoadLevelFiles(bool tileSetUsable) {
    for (const fs::path& file : JsonFilesIn("levels")) {
      FileProblems problems = Problems(fs::path("levels") / file.filename());
      auto json = Read(file, problems);
      // A file that cannot be read still yields a level, empty but for its id, so the lists naming
      // it do not add "unknown level" to the real error.
      auto level = json ? std::make_unique<LevelData>(ReadLevel(*json, file.stem().string(), problems, assets_,
                                                                tileSetUsable, options_.requireRegisteredTemplates))
                        : std::make_unique<LevelData>();
      level->id = file.stem().string();
      assets_.allLevels.push_back(std::move(level));
    }
  }

  void LoadLevelLists() {
    FileProblems problems = Problems("levels.json");
    auto json = Read(dir_ / "levels.json", problems);
    if (!json) return;
    ObjectReader r(*json, JsonPointer(), problems);
    ReadLevelList(r, "initialLevels", assets_.levels.initialLevels, Need::Required);
    ReadLevelList(r, "mainRotation", assets_.levels.mainRotation, Need::Optional);
    r.Finish();
  }

  // Keeps the order of the file and allows repeats, so a level may come up more than once. Unknown
  // ids are reported and left out, which makes the list shorter than the one written.
  void ReadLevelList(ObjectReader& r, std::string_view key, std::vector<LevelData*>& out, Need need) {
    const Json* list = r.Take(key, need);
    if (list == nullptr || !CheckArray(*list, r.At(key), r.problems())) return;
    // Without an initial level there is nothing to fall back on once the
    // progress passes the initial levels with no rotation.
    if (need == Need::Required && list->empty()) r.problems().Add(r.At(key), "must hold at least one level");
    for (size_t i = 0; i < list->size(); ++i) {
      std::string id;
      if (!ReadString((*list)[i], r.At(key) / i, r.problems(), id)) continue;
      if (LevelData* level = assets_.FindLevel(id)) {
        // The list only points at the level; `allLevels` owns it, so the lists are valid no longer
        // than the assets they came with.
        out.push_back(level);
      } else {
        r.problems().Add(r.At(key) / i, "unknown level " + Quote(id));
      }
    }
  }

  fs::path dir_;
  LoadOptions options_;
  Assets& assets_;
  std::vector<std::string>& errors_;
  std::string rootName_;
  fs::path resolvedRoot_;  // the folder with every link followed
  // Colours whose own file had problems; their symbol may still be the default, so they are left
  // out of the clash check.
  std::set<const TileData*> brokenColors_;
};

}  // namespace

// Returns the assets even when there are errors. The loader is a temporary that is gone before the
// return, so its references into `result` do not outlast it.
LoadResult LoadAssets(const fs::path& assetsDir, const LoadOptions& options) {
  LoadResult result;
  Loader(assetsDir, options, result).Run();
  return result;
}

// Does the full load and drops the assets, so a check reports the same problems that a real load
// with these options would.
std::vector<std::string> CheckAssets(const fs::path& assetsDir, const LoadOptions& options) {
  return LoadAssets(assetsDir, options).errors;
}

}  // namespace pourfall
