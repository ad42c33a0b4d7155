#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct TextTexture;

// Text in DejaVu Sans (or Bold) laid out in its rect: wrapped at the rect's
// width, aligned, with optional <color=...> tags and a dark outline. The text
// is rasterised only when something that shapes it changes; colour, alpha and
// position are applied at draw time.
class TextLabel : public Graphic {
 public:
  TextLabel() { raycastTarget = false; }

  std::string text;
  float fontSize = 36;  // canvas units (line height of the face, like a CSS px size)
  bool bold = false;
  Alignment alignment = Alignment::Center;
  bool wrap = true;       // at the rect's width; explicit "\n" always breaks
  bool richText = true;   // parse <color> tags; otherwise show them as written
  float lineSpacing = 1;  // times the face's line height
  bool outline = false;
  float outlineWidth = 2;  // canvas units
  Color outlineColor = Color::FromHex(0x1E1E2A);

  void Paint(UiPainter& painter, const UiFrame& frame, float alpha) override;

  // The unwrapped text's size in canvas units at the current screen; zero
  // without a font.
  Vec2 PreferredSize();

  // Pieces of text currently drawn (one per line and colour); for tests.
  size_t pieceCount() const { return pieces_.size(); }

 protected:
  void OnDestroy() override;

 private:
  struct Piece {
    TextTexture* fill = nullptr;
    TextTexture* outline = nullptr;
    float x = 0, y = 0;  // target pixels from the rect's top left, before scale
    bool ownColor = false;
    Color color;
  };
  // What the pieces were made from; a mismatch means they are rebuilt.
  struct Shaping {
    std::string text;
    float fontSize = 0, lineSpacing = 0, outlineWidth = 0;
    bool bold = false, wrap = false, richText = false, outline = false;
    Alignment alignment = Alignment::Center;
    int pixelSize = 0;
    float width = 0, height = 0;
    uint64_t generation = 0;
  };
  Shaping ShapingFor(float pixelsPerUnit, float width, float height, uint64_t generation) const;
  void Rebuild(UiPainter& painter, const Shaping& s);
  void ReleasePieces();

  std::vector<Piece> pieces_;
  Shaping built_;
  uint64_t piecesGeneration_ = 0;
};

}  // namespace engine
