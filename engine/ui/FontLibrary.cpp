/*
 * Finds, reads and opens the fonts that text is drawn with. Get checks the cache of open fonts
 * first; on a miss it starts SDL_ttf, has Load read the face's bytes, and opens a font over those
 * bytes. Open fonts keep pointing into the face's buffer, so both setters close them before the
 * buffers are dropped. Failures are kept as state, so a missing face or a failed start is logged
 * once rather than at each request.
 */
#include "engine/ui/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kFileNames[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
constexpr const char* kSystemDirs[] = {
    "/usr/share/fonts/truetype/dejavu/",  // Debian, Ubuntu
    "/usr/share/fonts/dejavu/",           // Fedora
    "/usr/share/fonts/TTF/",              // Arch
    "/usr/local/share/fonts/",
};

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
  // In one read: a font is megabytes, and byte by byte it costs a drawn frame.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  // tellg gives -1 on failure, so this turns away both that and an empty file before the size is
  // cast.
  if (size <= 0) return false;
  out.resize(static_cast<size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

}  // namespace

FontLibrary::~FontLibrary() {
  // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  CloseAll();
  if (ttfStarted_) TTF_Quit();
}

void FontLibrary::CloseAll() {
  ++generation_;
  for (auto& [key, font] : open_) {
    if (font) TTF_CloseFont(font);
  }
  open_.clear();
}

void FontLibrary::SetFontFiles(std::string regular, std::string bold) {
  // Closes the fonts first, as they read from the data the next lines free. The fresh Faces also
  // clear tried and missing, so the new files get looked for.
  CloseAll();
  faces_[0] = Face{};
  faces_[1] = Face{};
  faces_[0].file = std::move(regular);
  faces_[1].file = std::move(bold);
}

void FontLibrary::SetFontDirectory(const std::string& directory) {
  CloseAll();
  faces_[0] = Face{};
  faces_[1] = Face{};
  directory_ = WithSlash(directory);
}

bool FontLibrary::Init() {
  if (ttfStarted_) return true;
  // A failed start is final for this object: setting other font files does not reset ttfFailed_.
  if (ttfFailed_) return false;
  if (TTF_Init() != 0) {
    ttfFailed_ = true;
    Log::Error(std::string("fonts: cannot start SDL_ttf: ") + TTF_GetError() + "; text will not be drawn");
    return false;
  }
  ttfStarted_ = true;
  return true;
}

bool FontLibrary::Load(int index) {
  Face& face = faces_[index];
  if (face.tried) return !face.missing;
  face.tried = true;

  std::vector<std::string> candidates;
  if (!face.file.empty()) {
    candidates.push_back(face.file);
  } else if (!directory_.empty()) {
    candidates.push_back(directory_ + kFileNames[index]);
  } else {
    if (const char* env = std::getenv("POURFALL_FONT_DIR"); env && *env) {
      candidates.push_back(WithSlash(env) + kFileNames[index]);
    }
    if (char* base = SDL_GetBasePath()) {
      candidates.push_back(std::string(base) + "fonts/" + kFileNames[index]);
      SDL_free(base);
    }
    for (const char* dir : kSystemDirs) candidates.push_back(std::string(dir) + kFileNames[index]);
  }
  for (const std::string& path : candidates) {
    if (ReadFile(path, face.data)) {
      face.path = path;
      return true;
    }
  }
  face.missing = true;
  std::string looked;
  for (const std::string& path : candidates) looked += (looked.empty() ? "" : ", ") + path;
  Log::Error(std::string("fonts: cannot read ") + kFileNames[index] + " (looked for " + looked +
             "); text in it will not be drawn");
  return false;
}

bool FontLibrary::Available(bool bold) { return Init() && Load(bold ? 1 : 0); }

TTF_Font* FontLibrary::Get(bool bold, int pixelSize, int outline) {
  // Clamped before the key is built, so out-of-range requests share an entry: 2000 px and 1024 px
  // both open at 1024, and an outline of -3 counts as 0.
  pixelSize = std::clamp(pixelSize, 1, 1024);
  outline = std::max(0, outline);
  auto key = std::make_tuple(bold, pixelSize, outline);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  if (!Available(bold)) return nullptr;

  const Face& face = faces_[bold ? 1 : 0];
  // From memory: one read of the file serves every size, and no file stays open.
  SDL_RWops* rw = SDL_RWFromConstMem(face.data.data(), static_cast<int>(face.data.size()));
  // The 1 hands rw over to SDL_ttf, which closes it even when opening fails.
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
  if (!font) {
    Log::Error("fonts: cannot open " + face.path + " at " + std::to_string(pixelSize) + " px: " + TTF_GetError());
  } else if (outline > 0) {
    TTF_SetFontOutline(font, outline);
  }
  // A failure is remembered too, so it is reported once.
  open_.emplace(key, font);
  return font;
}

}  // namespace engine
