#include "engine/render/RenderTarget.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/render/TriangleRaster.h"

#ifndef __EMSCRIPTEN__
#include <zlib.h>

// PNGs are deflated by zlib at its fastest: the writer's built-in compressor
// spends most of a screenshot's time searching for longer matches. (The
// browser build writes no files, and keeps the built-in one.)
static unsigned char* CompressForPng(unsigned char* data, int size, int* outSize, int /*quality*/) {
  uLongf packedSize = compressBound(static_cast<uLong>(size));
  auto* out = static_cast<unsigned char*>(std::malloc(packedSize));
  if (out == nullptr) return nullptr;
  if (compress2(out, &packedSize, data, static_cast<uLong>(size), Z_BEST_SPEED) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outSize = static_cast<int>(packedSize);
  return out;
}
#define STBIW_ZLIB_COMPRESS CompressForPng
#endif

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_FAILURE
#include <stb/stb_image_write.h>

namespace engine {
namespace {

// Rows go in unfiltered: the compressor finds a frame's flat colours as
// repeats three bytes back, which comes out as small as the writer's best
// filter per row, without trying all five on every row.
[[maybe_unused]] const bool kRowsUnfiltered = (stbi_write_force_png_filter = 0, true);

// SDL's video subsystem is shared by every target; keep a count so the last
// one shuts it down.
int g_videoUsers = 0;

// The count rises only on success, so each true result must be matched by one ReleaseVideo call
// and a false one by none.
bool AcquireVideo() {
  if (g_videoUsers == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("no video: ") + SDL_GetError());
    return false;
  }
  ++g_videoUsers;
  return true;
}

void ReleaseVideo() {
  if (--g_videoUsers == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Adding 0.5 rounds to nearest instead of down: 0.5 becomes 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

std::unique_ptr<RenderTarget> RenderTarget::CreateWindow(const WindowOptions& options) {
  if (!AcquireVideo()) return nullptr;
  std::unique_ptr<RenderTarget> t(new RenderTarget());

  // Shrink to fit the display, keeping the shape.
  int w = options.width, h = options.height;
  SDL_Rect usable;
  if (options.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // The 1 keeps the window from growing. A 1080 by 1920 request on a 1920 by 1080 display has
    // factors of about 1.69 and 0.534; the smaller wins and gives about 577 by 1026.
    float fit = std::min({1.0f, 0.95f * usable.w / static_cast<float>(w), 0.95f * usable.h / static_cast<float>(h)});
    w = std::max(1, static_cast<int>(w * fit));
    h = std::max(1, static_cast<int>(h * fit));
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
  t->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!t->window_) {
    Log::Error(std::string("cannot open a window: ") + SDL_GetError());
    // The destructor gives up the video share only when there is a window, so it must be done by
    // hand here.
    ReleaseVideo();
    return nullptr;
  }
  Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  t->renderer_ = SDL_CreateRenderer(t->window_, -1, rflags);
  if (!t->renderer_) t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!t->renderer_) {
    Log::Error(std::string("cannot draw in the window: ") + SDL_GetError());
    return nullptr;  // the destructor closes the window
  }
  SDL_SetRenderDrawBlendMode(t->renderer_, SDL_BLENDMODE_BLEND);
  return t;
}

std::unique_ptr<RenderTarget> RenderTarget::CreateOffscreen(int width, int height) {
  std::unique_ptr<RenderTarget> t(new RenderTarget());
  // No video share is taken here, which matches the destructor: it releases one only for a window.
  t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
  if (!t->surface_) {
    Log::Error(std::string("cannot make an offscreen surface: ") + SDL_GetError());
    return nullptr;
  }
  t->renderer_ = SDL_CreateSoftwareRenderer(t->surface_);
  if (!t->renderer_) {
    Log::Error(std::string("cannot draw offscreen: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(t->renderer_, SDL_BLENDMODE_BLEND);
  return t;
}

RenderTarget::~RenderTarget() {
  // The renderer goes first because it draws into the surface or window freed after it.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) {
    SDL_DestroyWindow(window_);
    ReleaseVideo();
  }
}

// Asked from the renderer because a high-DPI window can have more pixels than its nominal size.
int RenderTarget::width() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int RenderTarget::height() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

std::string RenderTarget::driverName() const {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) return info.name;
  return "none";
}

void RenderTarget::Clear(Color c) {
  SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
  SDL_RenderClear(renderer_);
}

void RenderTarget::DrawTexture(SDL_Texture* texture, Vec2 topLeft, Vec2 size, Color tint) {
  // The tint stays set on the texture, so every draw sets all four channels again.
  SDL_SetTextureColorMod(texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
  SDL_SetTextureAlphaMod(texture, ToByte(tint.a));
  SDL_FRect dst{topLeft.x, topLeft.y, size.x, size.y};
  SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

void RenderTarget::FillTriangles(const std::vector<Vertex>& vertices, const std::vector<int>* indices) {
  Prepare(vertices, indices, scratch_);  // the buffers are reused across calls
  Fill(scratch_);
}

void RenderTarget::Prepare(const std::vector<Vertex>& vertices, const std::vector<int>* indices,
                           TriangleBatch& out) const {
  // SDL wants separate position and colour arrays.
  size_t n = vertices.size();
  out.xy.resize(n * 2);
  out.rgba.resize(n * 4);
  out.runs.clear();
  out.Changed();
  for (size_t i = 0; i < n; ++i) {
    out.xy[2 * i] = vertices[i].position.x;
    out.xy[2 * i + 1] = vertices[i].position.y;
    const Color& c = vertices[i].color;
    out.rgba[4 * i] = ToByte(c.r);
    out.rgba[4 * i + 1] = ToByte(c.g);
    out.rgba[4 * i + 2] = ToByte(c.b);
    out.rgba[4 * i + 3] = ToByte(c.a);
  }
  if (indices) {
    out.indices.assign(indices->begin(), indices->end());
  } else {
    out.indices.clear();
  }
  if (n == 0) return;
  size_t count = indices ? indices->size() : n;
  count -= count % 3;
  auto corner = [&](size_t k) { return indices ? static_cast<size_t>((*indices)[k]) : k; };
  // Opaque fills skip blending: much cheaper per pixel when the rasteriser is
  // software (Mesa without a GPU). A shape with soft
  // edges is an opaque inside in a translucent fringe, so triangles go to SDL
  // in runs of one kind, in their order. In a browser every draw call crosses
  // into JavaScript and WebGL's checks, which costs far more than blending,
  // so there everything blends (an opaque colour blends to itself) and SDL
  // joins the fills into few draws.
#ifdef __EMSCRIPTEN__
  constexpr bool kSplitOpaque = false;
#else
  constexpr bool kSplitOpaque = true;
#endif
  if (!kSplitOpaque && (!indices || std::all_of(indices->begin(), indices->begin() + static_cast<long>(count),
                                                [n](int i) { return static_cast<size_t>(i) < n; }))) {
    out.runs.push_back({0, count, false});
    return;
  }
  // 0 blended, 1 opaque, 2 a triangle with a bad index: SDL rejects the
  // whole run it is in, so where nothing splits the runs it gets its own.
  auto kind = [&](size_t t) {
    bool opaque = true;
    for (size_t k = t; k < t + 3; ++k) {
      size_t c = corner(k);
      if (c >= n) return kSplitOpaque ? 0 : 2;
      opaque = opaque && out.rgba[4 * c + 3] == 255;
    }
    return kSplitOpaque && opaque ? 1 : 0;
  };
  for (size_t start = 0; start < count;) {
    int runKind = kind(start);
    size_t end = start + 3;
    while (end < count && kind(end) == runKind) end += 3;
    out.runs.push_back({start, end - start, runKind == 1});
    start = end;
  }
}

void RenderTarget::Fill(const TriangleBatch& batch) {
  if (surface_) {
    // Offscreen, the triangles go straight into the surface: SDL's software
    // rasteriser blends each translucent triangle through a surface of its
    // own and tests every pixel of its bounds, which made most of a frame.
    // What SDL still has queued (a clear, text) is drawn first, so the order holds.
    // Triangles filled again unchanged are drawn once more onto clear pixels
    // and from then on copied: laying down a bottle at rest is one pass over
    // its pixels instead of rasterising hundreds of small triangles.
    SDL_RenderFlush(renderer_);
    PixelView pixels{static_cast<uint8_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch};
    if (batch.sprite && !SpriteFits(*batch.sprite, pixels)) batch.sprite.reset();
    if (!batch.sprite && ++batch.unchangedFills >= 2) batch.sprite = DrawSprite(pixels, batch);
    if (batch.sprite) {
      LaySprite(pixels, *batch.sprite);
    } else {
      RasterTriangles(pixels, batch);
    }
    return;
  }
  auto n = static_cast<int>(batch.rgba.size() / 4);
  for (const TriangleBatch::Run& run : batch.runs) {
    SDL_SetRenderDrawBlendMode(renderer_, run.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    auto runLength = static_cast<int>(run.count);
    if (!batch.indices.empty()) {
      SDL_RenderGeometryRaw(renderer_, nullptr, batch.xy.data(), 2 * sizeof(float),
                            reinterpret_cast<const SDL_Color*>(batch.rgba.data()), 4, nullptr, 0, n,
                            batch.indices.data() + run.start, runLength, sizeof(int));
    } else {
      SDL_RenderGeometryRaw(renderer_, nullptr, batch.xy.data() + 2 * run.start, 2 * sizeof(float),
                            reinterpret_cast<const SDL_Color*>(batch.rgba.data() + 4 * run.start), 4, nullptr, 0,
                            runLength, nullptr, 0, sizeof(int));
    }
  }
}

void RenderTarget::Present() {
  if (window_) SDL_RenderPresent(renderer_);
}

bool RenderTarget::ReadRgb(std::vector<uint8_t>& rgb, int& w, int& h) const {
  w = width();
  h = height();
  if (w <= 0 || h <= 0) return false;
  rgb.resize(static_cast<size_t>(w) * h * 3);
  // Rows are packed with no padding. For a window this has to run before Present, after which SDL
  // leaves the back buffer undefined.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3) != 0) {
    Log::Error(std::string("cannot read the frame: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool RenderTarget::SavePng(const std::string& path) const {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  return ReadRgb(rgb, w, h) && WritePng(path, rgb, w, h);
}

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height) {
  // Encoded in memory so the file write can be checked through to the close.
  std::string png;
  // stb takes a plain function pointer, so the lambda captures nothing and reaches png through the
  // context argument.
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  std::string error;
  if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3)) {
    Log::Error("cannot encode " + path);
    return false;
  }
  if (!WriteWholeFile(path, png, error)) {
    Log::Error(error);
    return false;
  }
  return true;
}

}  // namespace engine
