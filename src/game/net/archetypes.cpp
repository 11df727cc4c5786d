/*
 * Gives a live object a small number and turns such a number back into the template or item it
 * stands for. The constructor fills one list per kind from the asset catalogue and maps names and
 * titles to positions in those lists. `of` goes from object to number through these maps, or by
 * template address; `templateOf` and `itemOf` index the same lists the other way. Nothing changes
 * after construction, so a number keeps its meaning for as long as the instance lives.
 */
#include "game/net/archetypes.h"

#include <algorithm>

#include "engine/assets/catalogue.h"
#include "engine/core/behaviour.h"
#include "game/building/structure_script.h"
#include "game/items/build_item.h"
#include "game/items/pickups/item_script.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/vehicles/vehicle_manager.h"
#include "game/vehicles/vehicle_script.h"

namespace {

std::vector<const engine::Object*> templatesOf(const char* folder) {
  std::vector<engine::Object*> found = engine::AssetCatalogue::get().templatesIn(folder);
  return {found.begin(), found.end()};
}

}  // namespace

Archetypes::Archetypes()
    : players_(templatesOf(playersFolder)),
      zombies_(templatesOf(zombiesFolder)),
      structures_(templatesOf(structuresFolder)),
      vehicles_(templatesOf(vehicleManager::vehiclesFolder)),
      items_(engine::AssetCatalogue::get().all<Item>(SaveLoadManager::itemsFolder)) {
  // Needs `players_` filled first. When the player template is not in the folder's list, number 0
  // stands in for it.
  player_ = indexOf(players_, &engine::AssetCatalogue::get().templateAt(playerTemplate)).value_or(0);
  // The first of two that share a key wins, at both ends alike.
  for (std::size_t i = 0; i < zombies_.size(); ++i) zombiesByName_.emplace(zombies_[i]->name(), static_cast<std::uint16_t>(i));
  // A template without a VehicleScript gets no title but keeps its place in the list, so the
  // indices after it do not shift.
  for (std::size_t i = 0; i < vehicles_.size(); ++i)
    if (const auto* vehicle = vehicles_[i]->get<VehicleScript>())
      vehiclesByTitle_.emplace(vehicle->interactName, static_cast<std::uint16_t>(i));
  for (std::size_t i = 0; i < items_.size(); ++i) itemsByTitle_.emplace(items_[i]->title, static_cast<std::uint16_t>(i));
}

// Compares addresses, not contents: only the template object itself is found, never a copy made
// from it.
std::optional<std::uint16_t> Archetypes::indexOf(const Templates& templates, const engine::Object* made) {
  auto it = std::find(templates.begin(), templates.end(), made);
  if (it == templates.end()) return std::nullopt;
  return static_cast<std::uint16_t>(it - templates.begin());
}

std::optional<std::uint16_t> Archetypes::of(EntityKind kind, const engine::Object& object) const {
  auto lookUp = [](const auto& map, const std::string& key) -> std::optional<std::uint16_t> {
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
  };
  switch (kind) {
    // All players share one number, so the object is not looked at.
    case EntityKind::Player: return player_;
    case EntityKind::Zombie: return lookUp(zombiesByName_, object.name());
    case EntityKind::Vehicle: {
      const auto* vehicle = object.get<VehicleScript>();
      return vehicle ? lookUp(vehiclesByTitle_, vehicle->interactName) : std::nullopt;
    }
    case EntityKind::Pickup: {
      const auto* pickup = object.get<ItemScript>();
      return pickup && pickup->item ? lookUp(itemsByTitle_, pickup->item->title) : std::nullopt;
    }
    case EntityKind::Structure:
    case EntityKind::Door:
    case EntityKind::Storage: {
      // A built object is not its own template, so the search goes through its build item to the
      // template address held in `structures_`.
      const BuildItem* build = buildItemOf(object);
      return build ? indexOf(structures_, build->structure.get()) : std::nullopt;
    }
  }
  return std::nullopt;
}

const Archetypes::Templates* Archetypes::templates(EntityKind kind) const {
  switch (kind) {
    case EntityKind::Player: return &players_;
    case EntityKind::Zombie: return &zombies_;
    case EntityKind::Vehicle: return &vehicles_;
    case EntityKind::Structure:
    case EntityKind::Door:
    case EntityKind::Storage: return &structures_;
    // Pickup numbers index `items_`, which is no template list; `templateOf` handles them before
    // it gets here.
    case EntityKind::Pickup: return nullptr;
  }
  return nullptr;
}

const engine::Object* Archetypes::templateOf(EntityKind kind, std::uint16_t number) const {
  if (kind == EntityKind::Pickup) {
    const Item* item = itemOf(number);
    return item ? item->go.get() : nullptr;
  }
  const Templates* list = templates(kind);
  // With three templates, 0 to 2 are found and 3 gives null.
  return list && number < list->size() ? (*list)[number] : nullptr;
}

// What was built knows its build item, and the item its template.
const BuildItem* Archetypes::buildItemOf(const engine::Object& structure) const {
  const auto* built = structure.get<structureScript>();
  if (!built || !built->data || !built->data->buildItem) return nullptr;
  // Goes by title to the catalogue's own item; the cast gives null when the item under that title
  // is not a BuildItem.
  auto it = itemsByTitle_.find(built->data->buildItem->title);
  return it == itemsByTitle_.end() ? nullptr : dynamic_cast<const BuildItem*>(items_[it->second].get());
}

const Item* Archetypes::itemOf(std::uint16_t number) const { return number < items_.size() ? items_[number].get() : nullptr; }
