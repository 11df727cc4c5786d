/*
 * Hands out a sprite's texture, either supplied ready-made or loaded from its file the first time
 * it is asked for.
 */
#include "engine/ui/sprite.h"

#include <stdexcept>

#include "engine/core/log.h"

namespace engine::ui {

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<Texture> texture) {
  auto s = std::make_shared<Sprite>();
  s->texture_ = std::move(texture);
  s->tried_ = true;
  return s;
}

const std::shared_ptr<Texture>& Sprite::texture() const {
  if (!tried_ && !file.empty()) {
    // Set before loading, so a failed load is not tried again on the next call.
    tried_ = true;
    try {
      texture_ = Texture::load(file);
    } catch (const std::exception& e) {
      Log::warning(std::string("sprite ") + assetPath + ": " + e.what());
    }
  }
  return texture_;
}

}  // namespace engine::ui
