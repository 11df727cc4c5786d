/*
 * Shows one item in the creative menu and, on a click, drops a copy of it into the world in front
 * of the player. updateItem() sets the item that giveItem() later copies.
 */
#include "game/console/creative/console_item_slot.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/items/firearm_item.h"
#include "game/items/magazine_item.h"
#include "game/player/player_controller.h"

namespace {

void fill(MagazineItem& mag) { mag.currentAmmo = mag.ammoCapcity; }

}  // namespace

void consoleItemSlot::awake() {
  if (auto* button = get<engine::ui::Button>()) button->onClick.add(lifetime(), [this] { giveItem(); });
}

void consoleItemSlot::updateItem(std::shared_ptr<Item> newItem) {
  item = std::move(newItem);
  if (!item) return;
  if (itemName) itemName->text = item->title;
  if (itemIcon) itemIcon->sprite = item->icon;
}

// Works on a copy, so the slot can give its item again. A copied magazine, or the one in a copied
// gun, is filled to capacity before the drop. Standard exceptions end here as a warning and do not
// reach the button's click handling.
void consoleItemSlot::giveItem() {
  try {
    if (!item || !playerController::instance) return;
    std::shared_ptr<Item> copy = item->copyItem();
    if (auto mag = std::dynamic_pointer_cast<MagazineItem>(copy)) fill(*mag);
    if (auto gun = std::dynamic_pointer_cast<FirearmItem>(copy); gun && gun->currentMag) fill(*gun->currentMag);
    const engine::Object& player = playerController::instance->object();
    copy->generateInteract(player.position() + player.forward() * dropAhead);
    onItemSpawn.raise();
  } catch (const std::exception& e) {
    engine::Log::warning(std::string("The creative menu could not give the item: ") + e.what());
  }
}
