#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "common/color.h"
#include "engine/core/asset.h"
#include "engine/core/enum_names.h"
#include "engine/render/texture.h"

namespace engine {

enum class ShaderKind { Lit, Unlit, Sky };

// How a surface looks: a shader kind, the colour properties "_Color" (the surface colour) and
// "_Tint" (the sky's tint), and an optional texture file under data/ multiplied in.
class Material : public Asset {
 public:
  ShaderKind shader = ShaderKind::Lit;
  Color color = Color::white();
  Color tint{0.5f, 0.5f, 0.5f, 1};
  std::string textureFile;

  template <class R>
  static void reflect(R& r) {
    r.field("shader", &Material::shader)
        .field("color", &Material::color)
        .field("tint", &Material::tint)
        .field("texture", &Material::textureFile);
  }

  // "_Color" or "_Tint"; any other name is refused with a warning, as a material without it.
  Color getColor(std::string_view name) const;
  void setColor(std::string_view name, Color value);

  // Loaded from textureFile on first use; none when there is no file or it cannot be read.
  const std::shared_ptr<Texture>& texture() const;
  void setTexture(std::shared_ptr<Texture> texture);

 private:
  mutable std::shared_ptr<Texture> texture_;
  mutable bool textureTried_ = false;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::ShaderKind> {
  static constexpr std::array<std::string_view, 3> names{"Lit", "Unlit", "Sky"};
};
