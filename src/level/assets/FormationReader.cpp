/*
 * Turns the JSON of a level's board into a FormationSpec, adding problems to the shared
 * FileProblems and reading on past them. The legend comes first, because grid characters are
 * looked up in it. The grid then fixes the board's size and records who holds each cell, and the
 * listed tiles, tutorials and highlight point are checked against that. Whether an entry is usable
 * is judged by comparing problems.count() before and after reading it. Positions stay centred on
 * the grid until the very end, when tiles and points are shifted sideways together.
 */
#include "level/assets/FormationReader.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Template.h"
#include "level/assets/TileKind.h"

namespace pourfall {
namespace {

constexpr int kMaxBoardCells = 100;  // per side; far beyond any phone board

// The fields a legend entry and a listed tile share.
struct TileFields {
  // Null when the template name is missing or unknown; later checks that need the kind are then
  // skipped.
  const TileKind* kind = nullptr;
  bool isStatic = false;
  Json params = Json::object();
  JsonPointer paramsAt;
  const TileData* forcedColor = nullptr;
  // Set last by ReadTileFields. Only fields with ok true may go to MakePlacement, which uses kind
  // without testing it.
  bool ok = false;
};

std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }
std::string Cell(int x, int y) {
  // Built by appending: g++ 12 warns falsely on "literal" + std::string here.
  std::string s = "(";
  s.append(std::to_string(x)).append(", ").append(std::to_string(y)).append(")");
  return s;
}

// Leaves Finish to the caller, since a listed tile still has x, y, width and height to take from
// the same object.
TileFields ReadTileFields(ObjectReader& r, const Assets& assets, bool requireRegisteredTemplates) {
  FileProblems& problems = r.problems();
  const int before = problems.count();
  TileFields f;
  std::string name;
  if (r.String("template", name, Need::Required)) {
    f.kind = FindTileKind(name);
    if (f.kind == nullptr) {
      problems.Add(r.At("template"), "unknown tile template " + Quote(name));
    } else if (requireRegisteredTemplates && engine::Templates::Find(name) == nullptr) {
      problems.Add(r.At("template"), "unknown template " + Quote(name));
    }
  }
  // The kind gives the default and a written isStatic overrides it: Bool leaves the value alone
  // when the field is absent, so this must come first.
  if (f.kind != nullptr) f.isStatic = f.kind->isStatic;
  r.Bool("isStatic", f.isStatic);
  std::string colorId;
  if (r.String("forcedColor", colorId)) {
    f.forcedColor = assets.FindColor(colorId);
    if (f.forcedColor == nullptr) {
      problems.Add(r.At("forcedColor"), "unknown colour " + Quote(colorId));
    } else if (f.kind != nullptr && f.kind->id != TileKindId::NormalTile) {
      problems.Add(r.At("forcedColor"), "only bottles (NormalTile) take a forced colour");
    }
  }
  if (const Json* p = r.Take("params")) {
    if (!p->is_object()) {
      problems.Add(r.At("params"), std::string("expected an object, got ") + p->type_name());
    } else if (f.kind != nullptr) {
      for (const auto& [key, value] : p->items()) {
        const auto& known = f.kind->params;
        if (std::find(known.begin(), known.end(), key) == known.end()) {
          problems.Add(r.At("params") / key, "unknown field");
        }
      }
      // The template's own check runs only while this entry has no problem, so it sees known keys
      // only. Its reader needs no Finish, because the loop above has already reported unknown
      // keys.
      const TileParamsCheck* check = FindTileParamsCheck(f.kind->templateName);
      if (check && problems.count() == before) {
        ObjectReader values(*p, r.At("params"), problems);
        (*check)(values);
      }
      f.params = *p;
      f.paramsAt = r.At("params");
    }
  }
  // A value that is no object was reported when r was built, before the count was taken, so the
  // count alone would not show it.
  f.ok = r.valid() && f.kind != nullptr && problems.count() == before;
  return f;
}

// Copies rather than moves, because one legend entry may be placed on many cells.
TilePlacement MakePlacement(const TileFields& f, engine::Vec2 position, int width, int height) {
  TilePlacement t;
  t.templateName = f.kind->templateName;
  t.kind = f.kind->id;
  t.position = position;
  t.width = width;
  t.height = height;
  t.isStatic = f.isStatic;
  t.params = f.params;
  t.paramsAt = f.paramsAt;
  t.forcedColor = f.forcedColor;
  return t;
}

}  // namespace

FormationSpec ReadFormation(const Json& value, const JsonPointer& at, FileProblems& problems, const Assets& assets,
                            bool requireRegisteredTemplates) {
  const int before = problems.count();
  FormationSpec spec;
  ObjectReader r(value, at, problems);

  std::map<char, TileFields> legend;
  const Json* l = r.Take("legend");
  if (l != nullptr && !l->is_object()) {
    problems.Add(r.At("legend"), std::string("expected an object, got ") + l->type_name());
  } else if (l != nullptr) {
    for (const auto& [key, entry] : l->items()) {
      JsonPointer entryAt = r.At("legend") / key;
      // Accepts '!' to '~'. A space is refused, and so is a non-ASCII character, which takes more
      // than one byte in UTF-8.
      if (key.size() != 1 || key[0] <= ' ' || key[0] > '~') {
        problems.Add(entryAt, "a legend key is one printable character");
        continue;
      }
      if (key == ".") {
        problems.Add(entryAt, "\".\" is kept for empty cells");
        continue;
      }
      ObjectReader er(entry, entryAt, problems);
      TileFields f = ReadTileFields(er, assets, requireRegisteredTemplates);
      er.Finish();
      // A grid character fills exactly one cell, so a larger kind could not claim its whole
      // footprint from here.
      if (f.kind != nullptr && (f.kind->width != 1 || f.kind->height != 1)) {
        problems.Add(er.At("template"), "tile template " + Quote(f.kind->templateName) + " is " +
                                            Size(f.kind->width, f.kind->height) + "; list it under \"tiles\"");
        f.ok = false;
      }
      // Stored even when not ok, so that rows using the character do not report it a second time
      // as unknown.
      legend.emplace(key[0], std::move(f));
    }
  }

  std::vector<std::string> rows;
  if (const Json* g = r.Take("grid", Need::Required); g != nullptr && CheckArray(*g, r.At("grid"), problems)) {
    if (g->empty()) problems.Add(r.At("grid"), "must hold at least one row");
    for (size_t i = 0; i < g->size(); ++i) {
      std::string row;
      // A row that cannot be read is still pushed, as an empty one, so the rows after it keep
      // their index and their y.
      ReadString((*g)[i], r.At("grid") / i, problems, row);
      rows.push_back(row);
    }
  }
  // Only the first row is measured, as it sets the column count; a longer row further down is
  // reported later and read no further than that count. Clearing the rows keeps an oversized grid
  // from being allocated and walked.
  if (rows.size() > static_cast<size_t>(kMaxBoardCells) ||
      (!rows.empty() && rows.front().size() > static_cast<size_t>(kMaxBoardCells))) {
    problems.Add(r.At("grid"), "larger than " + Size(kMaxBoardCells, kMaxBoardCells));
    rows.clear();
  }
  spec.rows = static_cast<int>(rows.size());
  spec.columns = rows.empty() ? 0 : static_cast<int>(rows.front().size());

  // Who holds each cell, for the overlap message; empty for a free cell.
  std::vector<std::string> holder(static_cast<size_t>(spec.columns * spec.rows));
  auto holderOf = [&](int x, int y) -> std::string& { return holder[static_cast<size_t>(y * spec.columns + x)]; };

  for (int r0 = 0; r0 < spec.rows; ++r0) {
    const std::string& row = rows[static_cast<size_t>(r0)];
    JsonPointer rowAt = r.At("grid") / static_cast<size_t>(r0);
    if (!row.empty() && static_cast<int>(row.size()) != spec.columns) {
      problems.Add(rowAt, "row has " + std::to_string(row.size()) + " cells, expected " + std::to_string(spec.columns));
    }
    // Rows are written top first but y counts from the bottom: with 3 rows, row 0 gets y = 2 and
    // row 2 gets y = 0.
    const int y = spec.rows - 1 - r0;
    // Reports a character once per row, however often the row repeats it.
    std::set<char> unknown;
    for (int x = 0; x < spec.columns && x < static_cast<int>(row.size()); ++x) {
      char c = row[static_cast<size_t>(x)];
      if (c == '.') continue;
      auto it = legend.find(c);
      if (it == legend.end()) {
        if (unknown.insert(c).second) {
          problems.Add(rowAt, "unknown character " + Quote(std::string(1, c)) + " at column " + std::to_string(x));
        }
        continue;
      }
      if (!it->second.ok) continue;
      spec.tiles.push_back(MakePlacement(it->second, spec.CellCentre(x, y), 1, 1));
      holderOf(x, y) = rowAt.to_string();
    }
  }

  if (const Json* list = r.Take("tiles"); list != nullptr && CheckArray(*list, r.At("tiles"), problems)) {
    for (size_t i = 0; i < list->size(); ++i) {
      JsonPointer tileAt = r.At("tiles") / i;
      const int tileBefore = problems.count();
      ObjectReader tr((*list)[i], tileAt, problems);
      TileFields f = ReadTileFields(tr, assets, requireRegisteredTemplates);
      int x = 0, y = 0;
      tr.Whole("x", x, Need::Required, 0, kMaxBoardCells);
      tr.Whole("y", y, Need::Required, 0, kMaxBoardCells);
      // Without a kind, 1 x 1 is assumed so that the size fields are still taken and
      // range-checked; the tile is dropped below in any case.
      int width = f.kind != nullptr ? f.kind->width : 1;
      int height = f.kind != nullptr ? f.kind->height : 1;
      int given = 0;
      // A written size cannot resize a tile, only confirm what its template says.
      if (tr.Whole("width", given, Need::Optional, 1, kMaxBoardCells) && f.kind != nullptr && given != width) {
        problems.Add(tr.At("width"),
                     "tile template " + Quote(f.kind->templateName) + " is " + std::to_string(width) + " cells wide");
      }
      if (tr.Whole("height", given, Need::Optional, 1, kMaxBoardCells) && f.kind != nullptr && given != height) {
        problems.Add(tr.At("height"),
                     "tile template " + Quote(f.kind->templateName) + " is " + std::to_string(height) + " cells high");
      }
      // Finish comes before the count is compared, so an unknown field also leaves the tile out.
      tr.Finish();
      if (!f.ok || problems.count() != tileBefore) continue;

      // A 2-wide tile at x = 4 in 5 columns gives 6 > 5 and is refused. This must come before the
      // holderOf calls, which index without a bounds check.
      if (x + width > spec.columns || y + height > spec.rows) {
        problems.Add(tileAt, Size(width, height) + " tile at cell " + Cell(x, y) + " reaches outside the " +
                                 Size(spec.columns, spec.rows) + " grid");
        continue;
      }
      std::string taken;
      // Stops at the first taken cell, so an overlap gives one message however many cells it
      // covers.
      for (int cy = y; cy < y + height && taken.empty(); ++cy) {
        for (int cx = x; cx < x + width && taken.empty(); ++cx) {
          if (!holderOf(cx, cy).empty()) taken = "cell " + Cell(cx, cy) + " is already taken by " + holderOf(cx, cy);
        }
      }
      if (!taken.empty()) {
        problems.Add(tileAt, taken);
        continue;
      }
      // Cells are claimed only once the whole footprint is known to be free, so a refused tile
      // blocks none.
      for (int cy = y; cy < y + height; ++cy) {
        for (int cx = x; cx < x + width; ++cx) holderOf(cx, cy) = tileAt.to_string();
      }
      // Moves from the centre of the bottom-left cell to that of the footprint: a 2 x 3 tile is
      // moved by (0.5, 1).
      engine::Vec2 centre = spec.CellCentre(x, y) + engine::Vec2((width - 1) * 0.5f, (height - 1) * 0.5f);
      spec.tiles.push_back(MakePlacement(f, centre, width, height));
    }
  }
  // A point given as a cell of the grid; with `bottle` it must hold one.
  auto readCell = [&](ObjectReader& cr, bool bottle) -> std::optional<engine::Vec2> {
    int x = 0, y = 0;
    // Both are read before either is tested, so two missing coordinates give two messages.
    const bool hasX = cr.Whole("x", x, Need::Required, 0, kMaxBoardCells);
    const bool hasY = cr.Whole("y", y, Need::Required, 0, kMaxBoardCells);
    if (!hasX || !hasY) return std::nullopt;
    if (x >= spec.columns || y >= spec.rows) {
      problems.Add(cr.At("x"), "cell " + Cell(x, y) + " is outside the " + Size(spec.columns, spec.rows) + " grid");
      return std::nullopt;
    }
    const engine::Vec2 centre = spec.CellCentre(x, y);
    if (bottle) {
      bool found = false;
      for (const TilePlacement& t : spec.tiles) {
        // Exact float comparison works because both positions come from CellCentre with the same
        // cell. It holds only before the shift at the end.
        found = found || (t.kind == TileKindId::NormalTile && t.width == 1 && t.height == 1 &&
                          t.position.x == centre.x && t.position.y == centre.y);
      }
      if (!found) {
        problems.Add(cr.At("x"), "cell " + Cell(x, y) + " holds no bottle to point at");
        return std::nullopt;
      }
    }
    return centre;
  };
  if (const Json* list = r.Take("tutorials"); list != nullptr && CheckArray(*list, r.At("tutorials"), problems)) {
    for (size_t i = 0; i < list->size(); ++i) {
      ObjectReader tr((*list)[i], r.At("tutorials") / i, problems);
      TutorialPlacement t;
      if (tr.String("template", t.templateName, Need::Required) && requireRegisteredTemplates &&
          engine::Templates::Find(t.templateName) == nullptr) {
        problems.Add(tr.At("template"), "unknown tutorial template " + Quote(t.templateName));
      }
      const Json& entry = (*list)[i];
      // With neither coordinate the tutorial simply has no target; with just one, readCell reports
      // the other as missing.
      if (entry.is_object() && (entry.contains("x") || entry.contains("y"))) t.target = readCell(tr, true);
      tr.Finish();
      spec.tutorials.push_back(std::move(t));
    }
  }
  if (const Json* point = r.Take("highlightPoint")) {
    ObjectReader pr(*point, r.At("highlightPoint"), problems);
    // Any cell inside the grid will do here, even an empty one.
    spec.highlightPoint = readCell(pr, false);
    pr.Finish();
  }
  r.Finish();

  // Said only when nothing else was reported, since tiles may be absent just because they had
  // problems.
  if (spec.tiles.empty() && problems.count() == before) problems.Add(at, "the board has no tiles");
  // The controller's column records are centred on the tiles' span, not on the
  // grid, which may have an empty edge column: the board follows them, so that
  // refills match their columns' forced queues.
  const float shift = -spec.TileSpanCentreX();
  // With 5 columns and the leftmost empty, the tiles span -1.5 to 2.5, so the centre is 0.5 and
  // everything moves by -0.5. Tiles, tutorial targets and the highlight point must take the same
  // shift to stay aligned.
  for (TilePlacement& t : spec.tiles) t.position.x += shift;
  for (TutorialPlacement& t : spec.tutorials) {
    if (t.target) t.target->x += shift;
  }
  if (spec.highlightPoint) spec.highlightPoint->x += shift;
  return spec;
}

}  // namespace pourfall
