#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/color.h"

namespace engine::ui {

// A stretch of text with one look.
struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
  bool italic = false;
  bool operator==(const TextRun&) const = default;
};

// "red", "#ff0000", "#ff000080"; nothing when the text names no colour.
std::optional<Color> parseColor(std::string_view text);

// Splits markup into runs: <color=NAME|#RRGGBB[AA]>...</color>, <b>...</b>, <i>...</i>,
// nested. A tag that is not understood, or a closing tag that closes nothing open, stays
// in the text as written; tags left open run to the end.
std::vector<TextRun> parseRichText(std::string_view markup, Color baseColor);

}  // namespace engine::ui
