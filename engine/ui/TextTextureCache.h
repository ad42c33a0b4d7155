#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class FontLibrary;
class RenderTarget;

// One rasterised piece of text, white on clear: labels tint it with SDL's
// colour and alpha modulation, so a colour change or a fade costs nothing.
struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  int users = 0;
  uint64_t idleSince = 0;  // frame its last user let go
};

// Text textures by (text, face, pixel size, outline), shared by every label
// and kept across frames. Textures belong to the renderer of the pass they
// were made in and are only touched inside passes, when that renderer is
// known to be alive; a pass on another renderer starts an empty cache (the
// old textures go with their renderer).
class TextTextureCache {
 public:
  // How long a texture nobody uses is kept in case it comes back (a counter
  // flicking between two values).
  static constexpr uint64_t kKeepFrames = 120;

  explicit TextTextureCache(FontLibrary& fonts) : fonts_(fonts) {}
  ~TextTextureCache();
  TextTextureCache(const TextTextureCache&) = delete;
  TextTextureCache& operator=(const TextTextureCache&) = delete;

  void BeginPass(RenderTarget& target, uint64_t frame);
  // Changes whenever held textures become invalid; holders compare it before releasing.
  uint64_t generation() const { return generation_; }

  // Only inside a pass. Null when the text is empty or cannot be rasterised.
  TextTexture* Acquire(std::string_view text, bool bold, int pixelSize, int outline);
  void Release(TextTexture* texture, uint64_t generation);
  // Frees textures unused for kKeepFrames; only inside a pass.
  void Sweep();
  // Frees every texture now; only while the renderer they were made with is alive.
  void Clear();

  size_t size() const { return entries_.size(); }
  // Text rasterised so far, for telling reuse from rework.
  uint64_t rasterisedCount() const { return rasterised_; }

 private:
  using Key = std::tuple<std::string, bool, int, int>;
  bool RendererAlive() const;
  void Forget();

  FontLibrary& fonts_;
  SDL_Renderer* renderer_ = nullptr;
  uint32_t windowId_ = 0;  // of the renderer's window; 0 offscreen
  int fontsGeneration_ = 0;
  uint64_t frame_ = 0;
  uint64_t generation_ = 1;
  uint64_t rasterised_ = 0;
  int unused_ = 0;
  std::map<Key, TextTexture> entries_;
};

}  // namespace engine
