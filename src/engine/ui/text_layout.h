#pragma once
#include <string>
#include <vector>

#include "engine/ui/rich_text.h"

namespace engine::ui {

class Font;

struct TextSegment {
  std::string text;
  Color color;
  float x = 0;  // from the line's start
  float width = 0;
};

struct TextLine {
  std::vector<TextSegment> segments;
  float width = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;
  float lineHeight = 0;
  float width() const;
  float height() const { return lineHeight * static_cast<float>(lines.size()); }
};

// Breaks runs into lines: at newlines, and with wrapWidth > 0 greedily at spaces so no line
// is wider (a single word wider than the width gets a line of its own). Spaces where a line
// breaks are dropped.
TextLayout layoutText(const std::vector<TextRun>& runs, const Font& font, float size, float wrapWidth,
                      float lineSpacing = 1);

}  // namespace engine::ui
