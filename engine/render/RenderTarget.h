#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

struct TriangleSprite;

// One corner of a filled triangle, in target pixels (origin top left, y down).
struct Vertex {
  Vec2 position;
  Color color;
};

// Triangles in the form the target hands them to SDL: made once, they can be
// filled again on any later frame without converting them afresh.
struct TriangleBatch {
  std::vector<float> xy;      // two per vertex, target pixels
  std::vector<uint8_t> rgba;  // four per vertex
  std::vector<int> indices;   // three per triangle; empty when every three vertices are one
  struct Run {
    size_t start, count;  // in indices, or in vertices without them
    bool opaque;          // drawn without blending
  };
  std::vector<Run> runs;  // in drawing order

  // Whoever changes the triangles after they were prepared says so, so a
  // copy of them drawn earlier is not laid down again.
  void Changed() {
    sprite.reset();
    unchangedFills = 0;
  }
  // The offscreen target's copy of the triangles drawn once, for triangles
  // filled again unchanged (a bottle at rest).
  mutable std::shared_ptr<TriangleSprite> sprite;
  mutable int unchangedFills = 0;
};

// Where a frame is drawn: an SDL window with its default render driver, or an
// offscreen software surface that needs no display. Both draw through an
// SDL_Renderer, so everything above this seam is the same for both.
class RenderTarget : public Tracked {
 public:
  struct WindowOptions {
    std::string title = "Pourfall";
    int width = 720;  // wanted size in pixels; shrunk to fit the display
    int height = 1280;
    bool fitToDisplay = true;  // false where the host sizes the window (a page its canvas)
    bool resizable = true;
    bool vsync = true;
  };

  // Null (with the reason in the log) when no display or driver can be had.
  static std::unique_ptr<RenderTarget> CreateWindow(const WindowOptions& options);
  static std::unique_ptr<RenderTarget> CreateOffscreen(int width, int height);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Drawable size in pixels (a window's changes when it is resized).
  int width() const;
  int height() const;
  bool offscreen() const { return window_ == nullptr; }
  std::string driverName() const;

  void Clear(Color color);
  // `indices` picks triangles out of `vertices`; without it every three vertices are one.
  void FillTriangles(const std::vector<Vertex>& vertices, const std::vector<int>* indices = nullptr);
  // The same in two steps, for a caller that fills the same triangles again.
  void Prepare(const std::vector<Vertex>& vertices, const std::vector<int>* indices, TriangleBatch& out) const;
  void Fill(const TriangleBatch& batch);
  // Copies a texture of this target's renderer (text) to the pixel rect at
  // `topLeft`, its colours and alpha multiplied by `tint`.
  void DrawTexture(SDL_Texture* texture, Vec2 topLeft, Vec2 size, Color tint);
  void Present();

  // The frame as drawn so far, RGB, 3 bytes a pixel, top row first.
  bool ReadRgb(std::vector<uint8_t>& rgb, int& width, int& height) const;
  // Writes the frame as drawn so far as an RGB PNG; false (and a log line) on failure.
  bool SavePng(const std::string& path) const;

  SDL_Renderer* sdlRenderer() const { return renderer_; }
  SDL_Window* sdlWindow() const { return window_; }

 private:
  RenderTarget() = default;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  TriangleBatch scratch_;
};

// Writes RGB pixels (3 bytes each, top row first) as a PNG file.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height);

}  // namespace engine
