/*
 * Lays text out into lines and draws it as cached textures, one per stretch of a single colour on
 * a line. Paint compares the current settings with those the pieces were built from and calls
 * Rebuild only on a mismatch; Rebuild parses the runs, breaks them into lines and acquires a
 * texture for each segment. The pieces hold counted references into the shared TextTextureCache,
 * so they must go back through ReleasePieces with the generation they were acquired under.
 * PreferredSize measures with the same line breaker but draws nothing and keeps nothing.
 */
#include "engine/ui/TextLabel.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextTextureCache.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Text of one run on one line; run indexes the run list, from which Rebuild takes the colour, and
// x is the offset from the line's left edge.
struct Segment {
  int run = 0;
  std::string text;
  float x = 0;
};
struct Line {
  std::vector<Segment> segments;
  float width = 0;
};

// A measuring failure counts as zero width, so layout carries on.
float Width(TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

std::string TrimEnd(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void AppendPart(std::vector<Segment>& parts, int run, std::string_view text) {
  if (parts.empty() || parts.back().run != run) parts.push_back({run, {}, 0});
  parts.back().text.append(text);
}

// Greedy line breaking at spaces; a word that is wider than the line keeps a
// line of its own. Runs that touch without a space between stay one word.
std::vector<Line> BreakLines(TTF_Font* font, const std::vector<TextRun>& runs, float maxWidth) {
  // The unit that wraps as a whole. It has several parts when the colour changes inside it: a red
  // "ab" touching a plain "cd" is one word with two parts.
  struct Word {
    std::vector<Segment> parts;  // the last may end in spaces
    bool breakAfter = false;     // a "\n" follows
  };
  // Starting with one word keeps words.back() valid, even when the text begins with a newline.
  std::vector<Word> words(1);
  bool inSpaces = false;
  for (size_t r = 0; r < runs.size(); ++r) {
    for (char c : runs[r].text) {
      if (c == '\n') {
        words.back().breakAfter = true;
        words.emplace_back();
        inSpaces = false;
      } else if (c == ' ') {
        AppendPart(words.back().parts, static_cast<int>(r), " ");
        inSpaces = true;
      } else {
        // A new word starts at the first character after spaces, not at the space itself, so
        // spaces stay attached to the word before them.
        if (inSpaces) words.emplace_back();
        inSpaces = false;
        // Characters are handled byte by byte. Multi-byte UTF-8 survives because its bytes never
        // equal a space or newline and are joined again within the same part.
        AppendPart(words.back().parts, static_cast<int>(r), std::string_view(&c, 1));
      }
    }
  }

  std::vector<Line> lines(1);
  float advance = 0;
  for (const Word& w : words) {
    float full = 0, visible = 0;
    for (size_t i = 0; i < w.parts.size(); ++i) {
      float pw = Width(font, w.parts[i].text);
      // Only the visible width has to fit, while the full width moves the next word along. With a
      // limit of 100 and 60 used, a word 38 wide plus a 6-wide space still fits (98), and advance
      // becomes 104.
      visible = full + (i + 1 == w.parts.size() ? Width(font, TrimEnd(w.parts[i].text)) : pw);
      full += pw;
    }
    // The segments check stops an overlong first word from leaving an empty line above it.
    if (!w.parts.empty() && !lines.back().segments.empty() && advance + visible > maxWidth) {
      lines.emplace_back();
      advance = 0;
    }
    // Neighbouring words of one run join into a single segment here, so they share one texture
    // instead of having one each.
    for (const Segment& p : w.parts) AppendPart(lines.back().segments, p.run, p.text);
    advance += full;
    // A final newline therefore leaves an empty last line, which still counts towards the block's
    // height.
    if (w.breakAfter) {
      lines.emplace_back();
      advance = 0;
    }
  }

  for (Line& line : lines) {
    // Trimming comes before measuring, otherwise trailing spaces would push right-aligned or
    // centred text off its place. A segment of nothing but spaces becomes empty and gets no piece
    // in Rebuild.
    if (!line.segments.empty()) line.segments.back().text = TrimEnd(line.segments.back().text);
    float x = 0;
    for (Segment& s : line.segments) {
      s.x = x;
      x += Width(font, s.text);
    }
    line.width = x;
  }
  return lines;
}

std::vector<TextRun> RunsOf(const std::string& text, bool rich) {
  if (rich) return ParseRichText(text);
  return {TextRun{text, std::nullopt}};
}

}  // namespace

TextLabel::Shaping TextLabel::ShapingFor(float pixelsPerUnit, float width, float height, uint64_t generation) const {
  Shaping s;
  s.text = text;
  s.fontSize = fontSize;
  s.lineSpacing = lineSpacing;
  s.outlineWidth = outlineWidth;
  s.bold = bold;
  s.wrap = wrap;
  s.richText = richText;
  s.outline = outline;
  s.alignment = alignment;
  // Paint repeats this exact rounding in its comparison. The two must agree, or the label would be
  // rebuilt at every paint; the same goes for any field added to Shaping.
  s.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerUnit)));
  s.width = width;
  s.height = height;
  s.generation = generation;
  return s;
}

void TextLabel::Paint(UiPainter& painter, const UiFrame& frame, float alpha) {
  UiSystem& ui = painter.system();
  TextTextureCache& cache = ui.textCache();
  float ppu = painter.pixelsPerCanvasUnit();
  // These sizes leave out the frame's own scale, so animating that scale stretches the existing
  // textures rather than rasterising new ones.
  float width = frame.local.width * ppu, height = frame.local.height * ppu;

  // Compare field by field rather than building a Shaping, which would copy the text.
  bool same = built_.generation == cache.generation() && built_.text == text && built_.fontSize == fontSize &&
              built_.lineSpacing == lineSpacing && built_.outlineWidth == outlineWidth && built_.bold == bold &&
              built_.wrap == wrap && built_.richText == richText && built_.outline == outline &&
              built_.alignment == alignment && built_.width == width && built_.height == height &&
              built_.pixelSize == std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
  if (!same) Rebuild(painter, ShapingFor(ppu, width, height, cache.generation()));
  if (pieces_.empty()) return;

  painter.Flush();  // shapes drawn before this label stay under it
  RenderTarget& target = painter.target();
  // Local y points up, so the top left corner is at y + height; ToTarget then flips it into the
  // target's downward y.
  Vec2 origin = painter.ToTarget(frame.ToCanvas({frame.local.x, frame.local.y + frame.local.height}));
  float sx = std::fabs(frame.scale.x), sy = std::fabs(frame.scale.y);
  auto blit = [&](const TextTexture& t, float x, float y, Color c) {
    if (c.a <= 0) return;
    target.DrawTexture(t.texture, {origin.x + x * sx, origin.y + y * sy},
                       {static_cast<float>(t.width) * sx, static_cast<float>(t.height) * sy}, c);
  };
  Color outlineTint = PaintColor(outlineColor, alpha);
  // All outlines go down before any fill, so the outline of one piece cannot cover the letters of
  // its neighbour.
  for (const Piece& p : pieces_) {
    if (p.outline) {
      // The outline's glyphs are larger; centre them over the fill.
      blit(*p.outline, p.x - static_cast<float>(p.outline->width - p.fill->width) / 2,
           p.y - static_cast<float>(p.outline->height - p.fill->height) / 2, outlineTint);
    }
  }
  for (const Piece& p : pieces_) {
    Color c = p.ownColor ? p.color : color;
    blit(*p.fill, p.x, p.y, PaintColor(c, alpha));
  }
}

void TextLabel::Rebuild(UiPainter& painter, const Shaping& s) {
  // This must come first: the old pieces are released under the old piecesGeneration_, which is
  // overwritten below.
  ReleasePieces();
  // Recorded before the early return, so a label with no text or font is not rebuilt at every
  // paint.
  built_ = s;
  UiSystem& ui = painter.system();
  TextTextureCache& cache = ui.textCache();
  piecesGeneration_ = cache.generation();
  TTF_Font* font = ui.fonts().Get(s.bold, s.pixelSize);
  if (!font || s.text.empty()) return;

  float ppu = painter.pixelsPerCanvasUnit();
  // An enabled outline is at least one pixel wide, however small the scale.
  int outlinePx = s.outline ? std::max(1, static_cast<int>(std::lround(s.outlineWidth * ppu))) : 0;
  std::vector<TextRun> runs = RunsOf(s.text, s.richText);
  float maxWidth = s.wrap ? s.width : std::numeric_limits<float>::infinity();
  std::vector<Line> lines = BreakLines(font, runs, maxWidth);

  float skip = static_cast<float>(TTF_FontLineSkip(font)) * s.lineSpacing;
  // BreakLines returns at least one line, so the subtraction cannot wrap. Three lines with a skip
  // of 40 and a font height of 38 make 2 * 40 + 38 = 118.
  float blockHeight = static_cast<float>(lines.size() - 1) * skip + static_cast<float>(TTF_FontHeight(font));
  Vec2 align = AlignmentFactors(s.alignment);
  // Target y grows downward, hence 1 - align.y: a factor of 1 puts the block at the top, and 0.5
  // puts a block of 118 in a height of 200 at 41. A block taller than the rect gives a negative
  // top unless the factor is 1.
  float top = (s.height - blockHeight) * (1 - align.y);
  for (size_t i = 0; i < lines.size(); ++i) {
    float left = (s.width - lines[i].width) * align.x;
    for (const Segment& seg : lines[i].segments) {
      TextTexture* fill = cache.Acquire(seg.text, s.bold, s.pixelSize, 0);
      // Empty or failed segments make no piece, which is why Paint can use fill without a check;
      // outline may be null.
      if (!fill) continue;
      Piece p;
      p.fill = fill;
      p.outline = outlinePx > 0 ? cache.Acquire(seg.text, s.bold, s.pixelSize, outlinePx) : nullptr;
      p.x = left + seg.x;
      p.y = top + static_cast<float>(i) * skip;
      const std::optional<Color>& c = runs[static_cast<size_t>(seg.run)].color;
      p.ownColor = c.has_value();
      if (c) p.color = *c;
      pieces_.push_back(p);
    }
  }
}

Vec2 TextLabel::PreferredSize() {
  UiSystem& ui = engine().Service<UiSystem>();
  RectTransform* rt = GetComponent<RectTransform>();
  float scale = rt ? rt->scaleFactor() : 1.0f;
  // Measured at the scaled pixel size and divided back at the end, so glyph rounding follows what
  // is drawn. At scale 2, a 36-unit font is measured at 72 pixels, and a result of 200 pixels
  // becomes 100 units.
  TTF_Font* font = ui.fonts().Get(bold, std::max(1, static_cast<int>(std::lround(fontSize * scale))));
  if (!font || text.empty()) return {};
  std::vector<Line> lines = BreakLines(font, RunsOf(text, richText), std::numeric_limits<float>::infinity());
  float width = 0;
  for (const Line& l : lines) width = std::max(width, l.width);
  float height = static_cast<float>(lines.size() - 1) * static_cast<float>(TTF_FontLineSkip(font)) * lineSpacing +
                 static_cast<float>(TTF_FontHeight(font));
  return Vec2{width, height} / scale;
}

void TextLabel::ReleasePieces() {
  if (pieces_.empty()) return;
  // When the UI service no longer exists, its cache is gone too and the pointers are just dropped.
  if (UiSystem* ui = engine().FindService<UiSystem>()) {
    for (const Piece& p : pieces_) {
      ui->textCache().Release(p.fill, piecesGeneration_);
      ui->textCache().Release(p.outline, piecesGeneration_);
    }
  }
  pieces_.clear();
}

void TextLabel::OnDestroy() { ReleasePieces(); }

}  // namespace engine
