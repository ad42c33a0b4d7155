/*
 * Keeps two tables keyed by template name: tile kinds, and checks on their parameter values. Each
 * table is built on first use, so registration can run during static initialisation in any order.
 * Registering a name again overwrites its entry, and lookups return pointers into the tables.
 */
#include "level/assets/TileKind.h"

#include <map>

namespace pourfall {
namespace {

std::map<std::string, TileKind, std::less<>>& Kinds() {
  static std::map<std::string, TileKind, std::less<>> kinds = {
      {"NormalTile", TileKind{"NormalTile", TileKindId::NormalTile, 1, 1, false, {}}},
  };
  return kinds;
}

std::map<std::string, TileParamsCheck, std::less<>>& ParamsChecks() {
  static std::map<std::string, TileParamsCheck, std::less<>> checks;
  return checks;
}

}  // namespace

void RegisterTileParamsCheck(std::string templateName, TileParamsCheck check) {
  ParamsChecks()[std::move(templateName)] = std::move(check);
}

const TileParamsCheck* FindTileParamsCheck(std::string_view templateName) {
  auto& checks = ParamsChecks();
  auto it = checks.find(templateName);
  return it == checks.end() ? nullptr : &it->second;
}

void RegisterTileKind(TileKind kind) {
  std::string name = kind.templateName;
  // Map nodes stay put, so pointers handed out earlier remain valid; re-registering a name changes
  // what they point to.
  Kinds()[name] = std::move(kind);
}

const TileKind* FindTileKind(std::string_view templateName) {
  auto& kinds = Kinds();
  auto it = kinds.find(templateName);
  return it == kinds.end() ? nullptr : &it->second;
}

std::vector<const TileKind*> AllTileKinds() {
  std::vector<const TileKind*> all;
  for (const auto& [name, kind] : Kinds()) all.push_back(&kind);
  return all;
}

}  // namespace pourfall
