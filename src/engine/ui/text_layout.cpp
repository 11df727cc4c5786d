/*
 * Breaks styled runs into lines of coloured segments. The runs are first decoded into one flat
 * list of glyphs, so a word may cross a colour change; line breaks are then found as index ranges
 * over that list, and each range is cut back into segments where the run changes.
 */
#include "engine/ui/text_layout.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "engine/ui/font.h"

namespace engine::ui {
namespace {

struct Glyph {
  std::size_t run;
  std::size_t begin, end;  // bytes in the run's text
  unsigned codepoint;
  float advance;
};

}  // namespace

float TextLayout::width() const {
  float w = 0;
  for (const TextLine& l : lines) w = std::max(w, l.width);
  return w;
}

TextLayout layoutText(const std::vector<TextRun>& runs, const Font& font, float size, float wrapWidth,
                      float lineSpacing) {
  std::vector<Glyph> glyphs;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::string& t = runs[r].text;
    const char* base = t.c_str();
    const char* p = base;
    const char* end = base + t.size();
    while (p < end) {
      unsigned c = 0;
      int n = ImTextCharFromUtf8(&c, p, end);
      // At least one byte is consumed, so the loop ends even when nothing could be decoded.
      if (n <= 0) n = 1;
      auto from = static_cast<std::size_t>(p - base);
      glyphs.push_back({r, from, from + static_cast<std::size_t>(n), c, c == '\n' ? 0 : font.advance(c, size)});
      p += n;
    }
  }

  // Line breaks as glyph index ranges [first, last).
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  std::size_t start = 0;
  float width = 0;
  std::size_t lastSpace = std::string::npos;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = glyphs[i];
    if (g.codepoint == '\n') {
      ranges.emplace_back(start, i);
      start = i + 1;
      width = 0;
      lastSpace = std::string::npos;
      continue;
    }
    // A space may hang past the edge without causing a break, and the first glyph of a line is
    // never pushed down.
    if (wrapWidth > 0 && width + g.advance > wrapWidth && g.codepoint != ' ' && i > start) {
      if (lastSpace != std::string::npos) {
        ranges.emplace_back(start, lastSpace);
        start = lastSpace + 1;
      } else {
        // With no space to break at, the word itself is split before this glyph.
        ranges.emplace_back(start, i);
        start = i;
      }
      // Glyphs after the space move down, so their width is summed again. With glyphs 10 wide and
      // a limit of 50, "ab cdef" overflows at e; c and d start the new line with 20.
      width = 0;
      for (std::size_t k = start; k < i; ++k) width += glyphs[k].advance;
      lastSpace = std::string::npos;
    }
    if (g.codepoint == ' ') lastSpace = i;
    width += g.advance;
  }
  // The last line has no break after it; text ending in a newline gets an empty one here.
  ranges.emplace_back(start, glyphs.size());

  TextLayout layout;
  layout.lineHeight = font.lineHeight(size) * lineSpacing;
  if (glyphs.empty()) return layout;
  for (auto [first, last] : ranges) {
    TextLine line;
    for (std::size_t i = first; i < last; ++i) {
      const Glyph& g = glyphs[i];
      // The empty check comes first, so glyphs[i - 1] is not read for the line's first glyph.
      if (line.segments.empty() || glyphs[i - 1].run != g.run) {
        line.segments.push_back({{}, runs[g.run].color, line.width, 0});
      }
      TextSegment& s = line.segments.back();
      s.text.append(runs[g.run].text, g.begin, g.end - g.begin);
      s.width += g.advance;
      line.width += g.advance;
    }
    layout.lines.push_back(std::move(line));
  }
  return layout;
}

}  // namespace engine::ui
