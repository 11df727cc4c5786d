/*
 * Describes a placeable structure as data: its model, kind, health and the placement conditions
 * attached to it. reflect registers these fields on top of those of Item, and the EnumNames
 * specialisations supply the text for the two enumerations. Equipping and spawning a pickup are
 * the behaviours overridden here.
 */
#pragma once
#include <array>
#include <vector>

#include "engine/core/enum_names.h"
#include "game/items/item.h"

// A structure to build: equipping it hands it to the building controller.
class BuildItem : public Item {
 public:
  // Each enumerator's position matches its entry in the EnumNames array below, so Door, value 3,
  // pairs with names[3]; add, remove or reorder both together.
  enum class structureType { Foundation, Wall, Roof, Door, GarageDoor, Misc };
  enum class functionality { None, Storage, Spawnpoint };

  engine::Ref<engine::Object> structure;
  structureType type = structureType::Foundation;
  functionality _functionality = functionality::None;
  structureType inclusion = structureType::Foundation;  // kind that must be touched
  int inclusionCount = 0;
  std::vector<structureType> exclusions;  // kinds it may overlap
  bool mustBeProjected = false;
  bool needsGround = false;
  bool needsWall = false;
  int health = 100;
  Vec3 projOffset;

  template <class R>
  static void reflect(R& r) {
    // Without this call the title, model and other Item fields would not be registered for
    // structures.
    Item::reflect(r);
    r.field("structure", &BuildItem::structure)
        .field("structureType", &BuildItem::type)
        .field("_functionality", &BuildItem::_functionality)
        .field("inclusion", &BuildItem::inclusion)
        .field("inclusionCount", &BuildItem::inclusionCount)
        .field("exclusions", &BuildItem::exclusions)
        .field("mustBeProjected", &BuildItem::mustBeProjected)
        .field("needsGround", &BuildItem::needsGround)
        .field("needsWall", &BuildItem::needsWall)
        .field("health", &BuildItem::health)
        .field("projOffset", &BuildItem::projOffset);
  }

  void equip(playerController& user) override;
  // A pickup without a prompt name.
  engine::Object* generateInteract(Vec3 position) override { return placePickup(position); }
};

template <>
struct engine::EnumNames<BuildItem::structureType> {
  static constexpr std::array<std::string_view, 6> names{"Foundation", "Wall", "Roof", "Door", "GarageDoor", "Misc"};
};
template <>
struct engine::EnumNames<BuildItem::functionality> {
  static constexpr std::array<std::string_view, 3> names{"None", "Storage", "Spawnpoint"};
};
