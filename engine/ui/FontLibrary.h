#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// The interface's two faces, DejaVu Sans and DejaVu Sans Bold, read once and
// opened once per pixel size (and outline) for every label to share. Files are
// looked for in the folder set here, else $POURFALL_FONT_DIR, else next to the
// program (fonts/), else the usual system font folders. A face that cannot be
// found is reported once; text in it is then not drawn.
class FontLibrary {
 public:
  FontLibrary() = default;
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Use exactly these files; nothing else is looked for.
  void SetFontFiles(std::string regular, std::string bold);
  // Look only in this folder.
  void SetFontDirectory(const std::string& directory);

  // Null when the face is missing or cannot be opened at that size.
  TTF_Font* Get(bool bold, int pixelSize, int outline = 0);
  bool Available(bool bold);
  // Changes when the files change; text rasterised before is stale.
  int generation() const { return generation_; }
  // Where the face was read from; empty until found.
  const std::string& PathOf(bool bold) const { return faces_[bold ? 1 : 0].path; }

 private:
  struct Face {
    std::string file;  // set by SetFontFiles: the one file to use
    std::string path;  // where it was read from
    std::vector<unsigned char> data;
    bool tried = false;
    bool missing = false;
  };
  bool Init();
  bool Load(int face);
  void CloseAll();

  Face faces_[2];
  std::string directory_;
  std::map<std::tuple<bool, int, int>, TTF_Font*> open_;
  int generation_ = 0;
  bool ttfStarted_ = false;
  bool ttfFailed_ = false;
};

}  // namespace engine
