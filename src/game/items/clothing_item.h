#pragma once
#include <array>
#include <memory>

#include "engine/core/enum_names.h"
#include "engine/render/material.h"
#include "game/items/item.h"

// Something worn in one of the five body slots; worn clothing enlarges the backpack by `slots`.
class ClothingItem : public Item {
 public:
  enum class clothingType { hat, shirt, vest, pants, backpack };
  static constexpr int slotCount = 5;

  clothingType type = clothingType::hat;
  std::shared_ptr<engine::Material> texture;  // body material for shirts and trousers
  int slots = 0;

  template <class R>
  static void reflect(R& r) {
    Item::reflect(r);
    r.field("clothingType", &ClothingItem::type).field("texture", &ClothingItem::texture).field("slots", &ClothingItem::slots).atLeast(0);
  }

  // Puts it on.
  void use(playerController& user) override;
};

template <>
struct engine::EnumNames<ClothingItem::clothingType> {
  static constexpr std::array<std::string_view, 5> names{"hat", "shirt", "vest", "pants", "backpack"};
};

// Clothing with its own model worn on the body.
class BackpackItem : public ClothingItem {
 public:
  engine::Ref<engine::Object> backpackGo;
  template <class R>
  static void reflect(R& r) {
    ClothingItem::reflect(r);
    r.field("backpackGo", &BackpackItem::backpackGo);
  }
};

class HatItemScript : public ClothingItem {
 public:
  engine::Ref<engine::Object> hatGo;
  template <class R>
  static void reflect(R& r) {
    ClothingItem::reflect(r);
    r.field("hatGo", &HatItemScript::hatGo);
  }
};

class VestItem : public ClothingItem {
 public:
  engine::Ref<engine::Object> vestGo;
  template <class R>
  static void reflect(R& r) {
    ClothingItem::reflect(r);
    r.field("vestGo", &VestItem::vestGo);
  }
};
