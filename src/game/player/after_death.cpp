/*
 * Handles what a death leaves behind: it drops the player's belongings through its dropLoot
 * component, and removes zombies near a point. Both work on scene objects directly and keep no
 * state here.
 */
#include "game/player/after_death.h"

#include <algorithm>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "game/inventory/clothing_manager.h"
#include "game/inventory/hands_manager.h"
#include "game/inventory/inventory.h"
#include "game/items/pickups/drop_loot.h"
#include "game/zombies/zombie_notice.h"

namespace after_death {

void dropCarriedItems(engine::Object& player) {
  auto* loot = player.get<dropLoot>();
  if (!loot) return;
  loot->drops.clear();
  // The assignment replaces the whole list, so the backpack must come before the hands and
  // clothing are appended.
  if (auto* backpack = player.get<Inventory>()) loot->drops = backpack->items;
  if (auto* hands = player.get<HandsManager>())
    for (int position = 0; position < HandsManager::positions; ++position)
      if (auto item = hands->itemAt(position)) loot->drops.push_back(item);
  if (auto* wardrobe = player.get<clothingManager>())
    for (const auto& worn : wardrobe->WornEquipment)
      if (worn) loot->drops.push_back(worn);
  // Sized once everything is gathered, so each drop has its chance: three backpack items, one in
  // hand and two worn give six entries of 100.
  loot->chances.assign(loot->drops.size(), 100);
  loot->drop();
}

void clearZombiesAround(Vec3 centre) {
  // One zombie may have several colliders in the sphere, so roots are collected without repeats
  // and destroyed after the search.
  std::vector<engine::Object*> zombies;
  for (engine::Collider* shape : engine::Physics::overlapSphere(centre, reviveClearRadius)) {
    engine::Object* root = shape->object().root();
    if (root->compareTag("Zombie") && hasZombieBrain(*root) &&
        std::find(zombies.begin(), zombies.end(), root) == zombies.end())
      zombies.push_back(root);
  }
  for (engine::Object* zombie : zombies) engine::destroy(zombie);
}

}  // namespace after_death
