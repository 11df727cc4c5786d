/*
 * Turns a label's string into laid-out lines and draws them aligned in a rectangle. One cached
 * layout, keyed by the text, its style and the wrap width, serves both height queries and drawing.
 * Drawing drops the lines that do not fit, aligns the rest and then scales the positions to the
 * screen.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

const TextLayout& Text::layout(float width) const {
  // 0 turns wrapping off in layoutText, so a wrapping label uses at least 1, even in an empty
  // rectangle.
  float wrap = horizontalOverflow == HorizontalWrap::Wrap ? std::max(width, 1.0f) : 0;
  Key key{text, fontSize, wrap, lineSpacing, color, richText, horizontalOverflow};
  if (hasCache_ && key == cachedFor_) return cached_;
  std::vector<TextRun> runs = richText ? parseRichText(text, color) : std::vector<TextRun>{{text, color}};
  cached_ = layoutText(runs, Font::standard(), fontSize, wrap, lineSpacing);
  cachedFor_ = std::move(key);
  hasCache_ = true;
  return cached_;
}

float Text::preferredHeight() const { return layout(rectTransform().rect().width).height(); }

float Text::preferredWidth() const {
  if (horizontalOverflow == HorizontalWrap::Overflow) return layout(0).width();
  // Laid out apart from the cache, because layout(0) would wrap at width 1 here.
  std::vector<TextRun> runs = richText ? parseRichText(text, color) : std::vector<TextRun>{{text, color}};
  return layoutText(runs, Font::standard(), fontSize, 0, lineSpacing).width();
}

void Text::populate(DrawList& list, const Affine2& toScreen, const Rect& rect) const {
  if (text.empty()) return;
  TextLayout l = layout(rect.width);  // a copy: truncation and scaling change it
  if (verticalOverflow == VerticalWrap::Truncate) {
    // The small bias saves a line from rounding: 2.9995 lines count as 3.
    auto fit = static_cast<std::size_t>(std::floor(rect.height / l.lineHeight + 1e-3f));
    if (l.lines.size() > fit) l.lines.resize(fit);
  }
  if (l.lines.empty()) return;
  int a = static_cast<int>(alignment);
  // Anchors run row by row, three to a row: LowerCenter is 7, which gives column 1 and row 2.
  int column = a % 3, row = a / 3;
  float top = rect.y + rect.height;
  // y grows upwards: 40 of text centred in a height of 100 has its top at 70.
  if (row == 1) top = rect.y + (rect.height + l.height()) / 2;
  if (row == 2) top = rect.y + l.height();
  std::vector<float> lineX;
  for (const TextLine& line : l.lines) {
    float x = rect.x;
    if (column == 1) x += (rect.width - line.width) / 2;
    if (column == 2) x += rect.width - line.width;
    lineX.push_back(x - rect.x);
  }
  // Text is drawn upright at the rectangle's scale; rotation is not applied to glyphs.
  Vec2 origin = toScreen.apply({rect.x, top});
  // The square root of the area factor: scaling by 2 and 8 gives 4.
  float scale = std::sqrt(std::fabs(toScreen.a * toScreen.d - toScreen.b * toScreen.c));
  TextLayout scaled = l;
  scaled.lineHeight *= scale;
  for (TextLine& line : scaled.lines)
    for (TextSegment& s : line.segments) s.x *= scale;
  for (float& x : lineX) x *= scale;
  list.text(scaled, origin, lineX, fontSize * scale);
}

}  // namespace engine::ui
