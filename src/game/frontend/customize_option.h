#pragma once
#include <memory>
#include <string>

#include "common/color.h"
#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "engine/ui/sprite.h"

namespace engine {
class Object;
}

// One choice of the character screen; its title is what the preference store keeps.
class CustomizeOption : public engine::Asset {
 public:
  std::string title;
  std::shared_ptr<engine::ui::Sprite> icon;

  template <class R>
  static void reflect(R& r) {
    r.field("title", &CustomizeOption::title).field("icon", &CustomizeOption::icon);
  }
};

class HairObject : public CustomizeOption {
 public:
  engine::Ref<engine::Object> hairObject;  // the hair model's template; none for no hair

  template <class R>
  static void reflect(R& r) {
    CustomizeOption::reflect(r);
    r.field("hairObject", &HairObject::hairObject);
  }
};

class HairColorObject : public CustomizeOption {
 public:
  Color color = Color::white();

  template <class R>
  static void reflect(R& r) {
    CustomizeOption::reflect(r);
    r.field("color", &HairColorObject::color);
  }
};

class SkinColorObject : public HairColorObject {};
