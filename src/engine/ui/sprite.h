#pragma once
#include <memory>
#include <string>

#include "common/vec.h"
#include "engine/core/asset.h"
#include "engine/render/texture.h"

namespace engine::ui {

// A picture for images and icons: an image file under data/, or a texture made in code.
class Sprite : public Asset {
 public:
  std::string file;
  Vec2 uvMin{0, 0}, uvMax{1, 1};

  template <class R>
  static void reflect(R& r) {
    r.field("file", &Sprite::file).field("uvMin", &Sprite::uvMin).field("uvMax", &Sprite::uvMax);
  }

  static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<Texture> texture);
  // Loads `file` on first use; a file that cannot be read is logged once and shows white.
  const std::shared_ptr<Texture>& texture() const;

 private:
  mutable std::shared_ptr<Texture> texture_;
  mutable bool tried_ = false;
};

}  // namespace engine::ui
