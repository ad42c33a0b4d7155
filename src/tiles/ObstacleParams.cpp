/*
 * Turns an obstacle's level-file params into plain values, starting from defaults the caller
 * passes in. The Read functions do the work on an ObjectReader and report to its problems; the
 * matching Of functions run the same Read over raw JSON with a throwaway problem list. The
 * loader's check and the board therefore share one set of ranges and fallbacks.
 */
#include "tiles/ObstacleParams.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "level/assets/JsonReader.h"

namespace pourfall {
namespace {

// Reads values the loader has already checked; their problems go nowhere.
template <class Read>
auto ReadChecked(const Json& params, Read read) {
  std::vector<std::string> ignored;
  FileProblems problems("params", ignored);
  ObjectReader r(params, JsonPointer(), problems);
  return read(r);
}

}  // namespace

GlassParams ReadGlassParams(ObjectReader& r, int defaultCapacity) {
  GlassParams p{defaultCapacity};
  r.Whole("capacity", p.capacity, Need::Optional, 1, kMaxCapacity);
  return p;
}

GlassParams GlassParamsOf(const Json& params, int defaultCapacity) {
  return ReadChecked(params, [&](ObjectReader& r) { return ReadGlassParams(r, defaultCapacity); });
}

LayerParams ReadLayerParams(ObjectReader& r, int defaultLayers, int maxLayers) {
  LayerParams p{defaultLayers, 0};
  r.Whole("layers", p.layers, Need::Optional, 1, maxLayers);
  int health = 0;
  // Measured against the layer count just read, so "layers" must be read first. With 2 layers a
  // health of 3 is reported, stays 0 here and becomes 2 below.
  if (r.Whole("startingHealth", health, Need::Optional, 1, kLargestWhole)) {
    if (health > p.layers) {
      r.problems().Add(r.At("startingHealth"), "startingHealth " + std::to_string(health) + " is more than the " +
                                                   std::to_string(p.layers) + " layers of the tile");
    } else {
      p.startingHealth = health;
    }
  }
  // Zero lies outside the accepted range, so it can stand for "not given or rejected".
  if (p.startingHealth == 0) p.startingHealth = p.layers;
  return p;
}

LayerParams LayerParamsOf(const Json& params, int defaultLayers, int maxLayers) {
  return ReadChecked(params, [&](ObjectReader& r) { return ReadLayerParams(r, defaultLayers, maxLayers); });
}

std::string ReadWardrobeContent(ObjectReader& r, std::string defaultContent) {
  std::string content;
  if (!r.String("content", content)) return defaultContent;
  // An unknown name is reported with the full list of known ones, and the default is returned in
  // its place.
  if (std::find(std::begin(kWardrobeContents), std::end(kWardrobeContents), content) == std::end(kWardrobeContents)) {
    std::string known;
    for (const char* c : kWardrobeContents) known += (known.empty() ? "" : ", ") + Quote(c);
    r.problems().Add(r.At("content"), "unknown wardrobe content " + Quote(content) + "; known: " + known);
    return defaultContent;
  }
  return content;
}

std::string WardrobeContentOf(const Json& params, std::string defaultContent) {
  return ReadChecked(params, [&](ObjectReader& r) { return ReadWardrobeContent(r, defaultContent); });
}

}  // namespace pourfall
