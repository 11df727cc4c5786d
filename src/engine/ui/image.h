#pragma once
#include <memory>

#include "engine/core/enum_names.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine::ui {

enum class ImageType { Simple, Filled };

// A sprite (or a plain colour without one) stretched over the rectangle. Filled images
// show the left `fillAmount` of it.
class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  float fillAmount = 1;

  template <class R>
  static void reflect(R& r) {
    reflectGraphic(r);
    r.field("sprite", &Image::sprite).field("type", &Image::type).field("fillAmount", &Image::fillAmount);
  }

  void populate(DrawList& list, const Affine2& toScreen, const Rect& rect) const override;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::ImageType> {
  static constexpr std::array<std::string_view, 2> names{"Simple", "Filled"};
};
