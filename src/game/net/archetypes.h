#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/net/messages.h"

namespace engine {
class Object;
}
class BuildItem;
class Item;

// The numbers the server and its clients give what a replicated object is made from, worked out from the
// content alone (the hello checks both ends have the same): a player, zombie, structure or vehicle is
// the index of its template among the templates of its kind's folder in path order, a pickup the index
// of its item in the catalogue in path order.
class Archetypes {
 public:
  static constexpr const char* playersFolder = "Templates/Player";
  static constexpr const char* playerTemplate = "Templates/Player/Player";
  static constexpr const char* zombiesFolder = "Templates/Zombies";
  static constexpr const char* structuresFolder = "Templates/Structures";

  // Reads the current runtime's catalogue.
  Archetypes();

  // The number of what `object` was made from, none when it was made from nothing of `kind`'s.
  std::optional<std::uint16_t> of(EntityKind kind, const engine::Object& object) const;
  // The template a stand-in of `kind` and `number` is made from (a pickup's is its item's model); none
  // for a number the content does not have.
  const engine::Object* templateOf(EntityKind kind, std::uint16_t number) const;
  // A pickup's item.
  const Item* itemOf(std::uint16_t number) const;
  // The item a built structure was built from, none for what was not built.
  const BuildItem* buildItemOf(const engine::Object& structure) const;

 private:
  using Templates = std::vector<const engine::Object*>;
  static std::optional<std::uint16_t> indexOf(const Templates& templates, const engine::Object* made);
  const Templates* templates(EntityKind kind) const;

  Templates players_, zombies_, structures_, vehicles_;
  std::uint16_t player_ = 0;
  // Zombies are told apart by their name, vehicles by their title, as their saved records are.
  std::unordered_map<std::string, std::uint16_t> zombiesByName_, vehiclesByTitle_;
  std::vector<std::shared_ptr<Item>> items_;
  std::unordered_map<std::string, std::uint16_t> itemsByTitle_;
};
