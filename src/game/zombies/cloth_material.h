#pragma once
#include <array>

#include "common/color.h"
#include "engine/core/enum_names.h"
#include "engine/render/material.h"

// A worn, torn fabric whose texture is woven in code: a pattern over the base colour, frayed rips
// that show the skin beneath, and grime.
class ClothMaterial : public engine::Material {
 public:
  enum class Pattern { Plain, Stripes, Plaid, Denim };

  Pattern pattern = Pattern::Plain;
  Color patternColor{0.1f, 0.1f, 0.1f, 1};
  Color skinColor{0.42f, 0.52f, 0.38f, 1};
  int tears = 4;

  template <class R>
  static void reflect(R& r) {
    Material::reflect(r);
    r.field("pattern", &ClothMaterial::pattern)
        .field("patternColor", &ClothMaterial::patternColor)
        .field("skinColor", &ClothMaterial::skinColor)
        .field("tears", &ClothMaterial::tears);
  }

  // Makes the texture the first time it is asked for; the same name always weaves the same cloth.
  void weave();

 private:
  bool woven_ = false;
};

template <>
struct engine::EnumNames<ClothMaterial::Pattern> {
  static constexpr std::array<std::string_view, 4> names{"Plain", "Stripes", "Plaid", "Denim"};
};
