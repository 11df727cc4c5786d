/*
 * Defines a consumable as one effect type and one amount, both registered through reflect, with
 * use overridden to apply them.
 */
#pragma once
#include <array>

#include "engine/core/enum_names.h"
#include "game/items/item.h"

// Food, drink and medicine: using one applies its effect and plays the consume routine.
class ConsumableItem : public Item {
 public:
  // The order must match the names array below, which pairs each enumerator with its text by
  // position.
  enum class type { health, food, water, infection, foodNwater, healthNinfection };

  type itemType = type::food;
  int value = 0;

  template <class R>
  static void reflect(R& r) {
    Item::reflect(r);
    r.field("itemType", &ConsumableItem::itemType).field("value", &ConsumableItem::value);
  }

  void use(playerController& user) override;
};

template <>
struct engine::EnumNames<ConsumableItem::type> {
  static constexpr std::array<std::string_view, 6> names{"health",     "food",      "water",
                                                         "infection", "foodNwater", "healthNinfection"};
};
