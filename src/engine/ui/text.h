#pragma once
#include <string>

#include "engine/core/enum_names.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                        LowerCenter, LowerRight };
enum class HorizontalWrap { Wrap, Overflow };
enum class VerticalWrap { Truncate, Overflow };

// A text label. With richText, <color=...>, <b> and <i> tags are read as markup.
class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
  VerticalWrap verticalOverflow = VerticalWrap::Truncate;
  bool richText = true;
  float lineSpacing = 1;

  Text() { raycastTarget = false; }

  template <class R>
  static void reflect(R& r) {
    reflectGraphic(r);
    r.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("horizontalOverflow", &Text::horizontalOverflow)
        .field("verticalOverflow", &Text::verticalOverflow)
        .field("richText", &Text::richText)
        .field("lineSpacing", &Text::lineSpacing);
  }

  // Height the whole text needs at the current width (wrapped when wrapping is on).
  float preferredHeight() const;
  // Width of the longest line, unwrapped.
  float preferredWidth() const;
  // The lines as drawn in a rectangle of this width (kept until something changes).
  const TextLayout& layout(float width) const;

  void populate(DrawList& list, const Affine2& toScreen, const Rect& rect) const override;

 private:
  // What the cached layout was made from.
  struct Key {
    std::string text;
    float fontSize, width, lineSpacing;
    Color color;
    bool richText;
    HorizontalWrap wrap;
    bool operator==(const Key&) const = default;
  };
  mutable Key cachedFor_{};
  mutable TextLayout cached_;
  mutable bool hasCache_ = false;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::TextAnchor> {
  static constexpr std::array<std::string_view, 9> names{"UpperLeft",   "UpperCenter", "UpperRight",
                                                         "MiddleLeft",  "MiddleCenter", "MiddleRight",
                                                         "LowerLeft",   "LowerCenter", "LowerRight"};
};
template <>
struct engine::EnumNames<engine::ui::HorizontalWrap> {
  static constexpr std::array<std::string_view, 2> names{"Wrap", "Overflow"};
};
template <>
struct engine::EnumNames<engine::ui::VerticalWrap> {
  static constexpr std::array<std::string_view, 2> names{"Truncate", "Overflow"};
};
