/*
 * Emits one quad for an image, textured or plain, cut off at the right when filled.
 */
#include "engine/ui/image.h"

#include "common/mathf.h"

namespace engine::ui {

void Image::populate(DrawList& list, const Affine2& toScreen, const Rect& rect) const {
  Rect shown = rect;
  Vec2 uvMin = sprite ? sprite->uvMin : Vec2{0, 0}, uvMax = sprite ? sprite->uvMax : Vec2{1, 1};
  if (type == ImageType::Filled) {
    float f = mathf::clamp01(fillAmount);
    shown.width *= f;
    // Narrowed by the same factor as the width, so the sprite is cropped rather than squeezed.
    uvMax.x = uvMin.x + (uvMax.x - uvMin.x) * f;
  }
  if (shown.width <= 0 || shown.height <= 0) return;
  list.image(transformRect(toScreen, shown), drawColor(), sprite ? sprite->texture() : nullptr, uvMin, uvMax);
}

}  // namespace engine::ui
