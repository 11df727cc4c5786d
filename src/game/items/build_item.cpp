/*
 * Unequips the user's current item, then hands this one to the building controller; without a
 * controller, nothing is built.
 */
#include "game/items/build_item.h"

#include "game/building/build_control_script.h"
#include "game/player/player_controller.h"

void BuildItem::equip(playerController& user) {
  holder = &user.object();
  user.UnequipItem();
  if (BuildControlScript::instance)
    BuildControlScript::instance->Build(std::static_pointer_cast<BuildItem>(shared_from_this()), user);
}
