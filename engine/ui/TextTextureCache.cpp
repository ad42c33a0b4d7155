/*
 * Keeps rasterised text in a map with a user count per entry, so equal text is rendered once and
 * shared. BeginPass ties the cache to the current renderer and fonts, Acquire and Release move the
 * counts, and Sweep destroys textures that have been idle long enough. Each time the map is
 * emptied the generation goes up, which turns releases of older pointers into no-ops.
 */
#include "engine/ui/TextTextureCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/FontLibrary.h"

namespace engine {

TextTextureCache::~TextTextureCache() {
  // Without a window to ask, the renderer may be gone already; its textures
  // were freed with it.
  if (RendererAlive()) {
    Clear();
  } else {
    Forget();
  }
}

bool TextTextureCache::RendererAlive() const {
  if (!renderer_ || windowId_ == 0) return false;
  // Window ids are never reused, so a live window with this renderer is ours.
  SDL_Window* window = SDL_GetWindowFromID(windowId_);
  return window && SDL_GetRenderer(window) == renderer_;
}

void TextTextureCache::Forget() {
  entries_.clear();
  // Idle entries went with the map, so the count restarts; the new generation disowns pointers
  // that labels still hold.
  unused_ = 0;
  ++generation_;
}

void TextTextureCache::Clear() {
  for (auto& [key, t] : entries_) {
    if (t.texture) SDL_DestroyTexture(t.texture);
  }
  Forget();
}

void TextTextureCache::BeginPass(RenderTarget& target, uint64_t frame) {
  SDL_Renderer* renderer = target.sdlRenderer();
  frame_ = frame;
  SDL_Window* window = renderer ? SDL_RenderGetWindow(renderer) : nullptr;
  uint32_t windowId = window ? SDL_GetWindowID(window) : 0;
  if (renderer == renderer_ && windowId == windowId_) {
    // Inside a pass on this renderer, so its textures can be freed.
    if (fonts_.generation() != fontsGeneration_) Clear();
    fontsGeneration_ = fonts_.generation();
    return;
  }
  fontsGeneration_ = fonts_.generation();
  // This tests the previous renderer, so it has to run before renderer_ and windowId_ are replaced
  // below.
  if (RendererAlive()) {
    Clear();
  } else {
    Forget();
  }
  renderer_ = renderer;
  windowId_ = windowId;
}

TextTexture* TextTextureCache::Acquire(std::string_view text, bool bold, int pixelSize, int outline) {
  if (text.empty() || !renderer_) return nullptr;
  Key key{std::string(text), bold, pixelSize, outline};
  auto it = entries_.find(key);
  bool fresh = it == entries_.end();
  if (fresh) {
    TextTexture t;
    if (TTF_Font* font = fonts_.Get(bold, pixelSize, outline)) {
      SDL_Surface* surface = TTF_RenderUTF8_Blended(font, std::get<0>(key).c_str(), SDL_Color{255, 255, 255, 255});
      if (surface) {
        t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        t.width = surface->w;
        t.height = surface->h;
        SDL_FreeSurface(surface);
        ++rasterised_;
      }
      if (t.texture) {
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
      } else {
        Log::Error("text: cannot rasterise \"" + std::get<0>(key) + "\": " + SDL_GetError());
      }
    }
    // Failures are kept as empty entries so they are not retried every frame.
    it = entries_.emplace(std::move(key), t).first;
  }
  TextTexture& t = it->second;
  if (!t.texture) return nullptr;
  // Only a revived idle entry was counted in unused_; a fresh one also has zero users but never
  // was.
  if (!fresh && t.users == 0) --unused_;
  ++t.users;
  // The pointer stays valid while other entries come and go, because std::map does not move its
  // nodes.
  return &t;
}

void TextTextureCache::Release(TextTexture* t, uint64_t generation) {
  // The generation is compared before t->users is read, since a pointer from an older generation
  // may dangle.
  if (!t || generation != generation_ || t->users <= 0) return;
  if (--t->users == 0) {
    t->idleSince = frame_;
    ++unused_;
  }
}

void TextTextureCache::Sweep() {
  if (unused_ <= 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    TextTexture& t = it->second;
    // Failed entries have no texture and stay until the whole cache is emptied. A texture idle
    // since frame 1000 goes at the first sweep from frame 1120 on.
    if (t.texture && t.users == 0 && frame_ - t.idleSince >= kKeepFrames) {
      SDL_DestroyTexture(t.texture);
      it = entries_.erase(it);
      --unused_;
    } else {
      ++it;
    }
  }
}

}  // namespace engine
