/*
 * Turns an item into text for the player by testing its type with dynamic_cast and building
 * sentences from its fields. describeItem tries the types in order and returns at the first match,
 * so the order decides what an item fitting two of them says; the general lines at the end serve
 * the rest. Enum values become words through nameOf, and the count of loaded rounds comes from
 * ammoText.
 */
#include "game/inventory/item_description.h"

#include <cctype>

#include "engine/core/enum_names.h"
#include "game/items/attachment_item.h"
#include "game/items/build_item.h"
#include "game/items/clothing_item.h"
#include "game/items/consumable_item.h"
#include "game/items/firearm_item.h"
#include "game/items/magazine_item.h"
#include "game/items/weapon_item.h"

namespace {

// Uses the enum value as a position in its name table. A value past the end gives its number
// instead of reading out of bounds, so 7 in a table of six names becomes "7".
template <class E>
std::string nameOf(E value) {
  auto index = static_cast<std::size_t>(value);
  const auto& names = engine::EnumNames<E>::names;
  return index < names.size() ? std::string(names[index]) : std::to_string(index);
}

std::string consumableEffect(const ConsumableItem& food) {
  std::string n = std::to_string(food.value);
  switch (food.itemType) {
    case ConsumableItem::type::health: return "Heals " + n + " health.";
    case ConsumableItem::type::food: return "Eases hunger by " + n + ".";
    case ConsumableItem::type::water: return "Quenches thirst by " + n + ".";
    case ConsumableItem::type::infection: return "Fights infection by " + n + ".";
    case ConsumableItem::type::foodNwater: return "Eases hunger and thirst by " + n + " each.";
    case ConsumableItem::type::healthNinfection: return "Heals " + n + " health and fights infection as much.";
  }
  // Reached only when itemType matches none of the cases above.
  return "Used up when eaten or applied.";
}

std::string structureName(BuildItem::structureType type) {
  switch (type) {
    case BuildItem::structureType::GarageDoor: return "garage door";
    case BuildItem::structureType::Misc: return "structure";
    // Single-word names just lose their capital, so Wall becomes "wall". GarageDoor has its own
    // case because this would give "garageDoor".
    default: {
      std::string name = nameOf(type);
      // tolower is undefined for negative values other than EOF, which a plain char may hold,
      // hence the cast to unsigned char.
      name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
      return name;
    }
  }
}

}  // namespace

std::string ammoText(const Item& item) {
  if (auto* magazine = dynamic_cast<const MagazineItem*>(&item)) return std::to_string(magazine->currentAmmo);
  // A gun without a magazine falls through to the empty text.
  if (auto* gun = dynamic_cast<const FirearmItem*>(&item); gun && gun->currentMag)
    return std::to_string(gun->currentMag->currentAmmo);
  return "";
}

std::string describeItem(const Item& item) {
  if (auto* food = dynamic_cast<const ConsumableItem*>(&item))
    return consumableEffect(*food) + " Equip it, then use it.";
  if (auto* clothing = dynamic_cast<const ClothingItem*>(&item)) {
    std::string text = "Worn as your " + nameOf(clothing->type) + ".";
    if (clothing->slots > 0) text += " Adds " + std::to_string(clothing->slots) + " backpack places while worn.";
    return text + " Equip it, then use it to put it on.";
  }
  if (auto* build = dynamic_cast<const BuildItem*>(&item))
    return "Builds a " + structureName(build->type) + " with " + std::to_string(build->health) +
           " health. Equip it to place it.";
  // Tested before WeaponItem, so an item that is both gets the firearm text.
  if (auto* gun = dynamic_cast<const FirearmItem*>(&item)) {
    std::string text =
        "Firearm: " + std::to_string(gun->damage) + " damage a hit, " + nameOf(gun->fireMode) + " fire.";
    if (gun->currentMag)
      text += " Loaded: " + ammoText(item) + " of " + std::to_string(gun->currentMag->ammoCapcity) + " rounds.";
    if (gun->mag) text += " Takes the " + gun->mag->title + ".";
    return text;
  }
  if (auto* magazine = dynamic_cast<const MagazineItem*>(&item))
    return "Magazine: " + std::to_string(magazine->currentAmmo) + " of " + std::to_string(magazine->ammoCapcity) +
           " rounds.";
  if (auto* weapon = dynamic_cast<const WeaponItem*>(&item)) {
    std::string text = "Melee weapon: " + std::to_string(weapon->damage) + " damage a swing.";
    if (weapon->canChop) text += " Chops trees and breaks structures.";
    return text;
  }
  if (auto* attachment = dynamic_cast<const AttachmentItem*>(&item))
    return "Fits the " + nameOf(attachment->type) + " slot of a gun. Equip it while holding the gun.";
  // Looked at only for items that matched no type above.
  if (item.notEquippable) return "Material for crafting and building.";
  return "Equip it to hold it in your hand.";
}
