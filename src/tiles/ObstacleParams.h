#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace pourfall {

class ObjectReader;

// The "params" a level may give the glasses and the layered tiles. One reader
// per kind serves both the loader's check, with named errors, and the tile
// that takes the checked values as the board is built.

// "capacity": portions that fill a glass, 1 to kMaxCapacity.
struct GlassParams {
  int capacity;
};
inline constexpr int kMaxCapacity = 64;
GlassParams ReadGlassParams(ObjectReader& r, int defaultCapacity);
GlassParams GlassParamsOf(const nlohmann::json& params, int defaultCapacity);

// "layers": how many layers the tile is authored with, 1 to the most its
// look has; "startingHealth": how many of them, innermost first, it starts
// with, 1 to "layers" (all of them when not given).
struct LayerParams {
  int layers;
  int startingHealth;
};
LayerParams ReadLayerParams(ObjectReader& r, int defaultLayers, int maxLayers);
LayerParams LayerParamsOf(const nlohmann::json& params, int defaultLayers, int maxLayers);

// "content": what a wardrobe holds, one of kWardrobeContents.
inline constexpr const char* kWardrobeContents[] = {"WardrobeShirt", "WardrobeHat"};
std::string ReadWardrobeContent(ObjectReader& r, std::string defaultContent);
std::string WardrobeContentOf(const nlohmann::json& params, std::string defaultContent);

}  // namespace pourfall
