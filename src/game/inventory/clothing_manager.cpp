/*
 * Puts clothing on a character and takes it off, keeping models, body materials, storage panels
 * and WornEquipment in step. equip() empties the slot, then goes to finishEquipProcess() directly
 * or after the put-on animation; dequipClothing() undoes the visuals and hands the piece to the
 * Inventory or drops it. Both finish with updateInventory(), which works from WornEquipment and
 * therefore has to run after the array has changed.
 */
#include "game/inventory/clothing_manager.h"
#include "game/common/scene_instance.h"

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/inventory_ui.h"
#include "game/items/pickups/optimized.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/player/player_controller.h"

using Slot = ClothingItem::clothingType;

engine::Ref<clothingManager> clothingManager::instance;

void clothingManager::awake() {
  // A character driven by a client does not claim the shared instance.
  if (!playerController::drivenByClient(object())) claimInstance(instance, this);
}

void clothingManager::equip(std::shared_ptr<ClothingItem> clothing) {
  try {
    if (WornEquipment[static_cast<std::size_t>(clothing->type)]) dequipClothing(clothing->type);
    auto* player = get<playerController>();
    // Only the piece held in the hand is put on with the animation; a piece from elsewhere is worn
    // at once.
    if (player && player->equippedItem == clothing) startRoutine(equipWithAnimation(clothing));
    else finishEquipProcess(clothing);
  } catch (const std::exception& e) {
    engine::Log::exception(e, "clothingManager.equip");
  }
}

engine::Routine clothingManager::equipWithAnimation(std::shared_ptr<ClothingItem> clothing) {
  // Held as a Ref because the coroutine outlasts this call: after the wait it is tested again in
  // case the player is gone.
  engine::Ref<playerController> player = get<playerController>();
  player->ConsumeItem();
  co_await engine::waitSeconds(clothing->useAnimTime);
  // A piece swapped out of the hand, dropped or moved during the put-on was never taken from where it
  // went: wearing it as well would make it two.
  if (!player || player->lastConsumed.lock() != clothing) co_return;
  finishEquipProcess(clothing);
}

void clothingManager::finishEquipProcess(const std::shared_ptr<ClothingItem>& clothing) {
  auto slot = static_cast<std::size_t>(clothing->type);
  // Whatever went on in this slot while the animation ran comes off first.
  if (WornEquipment[slot]) dequipClothing(clothing->type);
  // The item's class decides how it is shown: backpack, hat and vest get a model of their own, and
  // whatever remains changes a body material.
  if (auto backpack = std::dynamic_pointer_cast<BackpackItem>(clothing)) {
    backpackGo = wearModel(backpack->backpackGo, backpackParent);
    showPanel(BackPackTab, *clothing);
  } else if (auto hat = std::dynamic_pointer_cast<HatItemScript>(clothing)) {
    // The hair is hidden while a hat is worn; dequipClothing() brings it back.
    deactivateHair();
    hatGo = wearModel(hat->hatGo, hatParent);
  } else if (auto vest = std::dynamic_pointer_cast<VestItem>(clothing)) {
    vestGo = wearModel(vest->vestGo, vestParent);
    showPanel(VestTab, *clothing);
  } else {
    setBodyMaterial(clothing->type, clothing->texture);
    showPanel(clothing->type == Slot::pants ? BottomTab : TopTab, *clothing);
  }
  WornEquipment[slot] = clothing;
  updateInventory();
}

engine::Object* clothingManager::wearModel(const engine::Ref<engine::Object>& model,
                                           const engine::Ref<engine::Object>& parent) {
  // A piece without a model or a place to hang it is still worn, just with nothing to see.
  if (!model || !parent) return nullptr;
  engine::Object* worn = engine::instantiate(*model, parent.get());
  // The local transform is reset so that the copy sits exactly on its parent, whatever transform
  // the model was saved with.
  worn->setLocalPosition({});
  worn->setLocalRotation(Quat::identity());
  worn->setLocalScale(Vec3::one());
  Optimized::setChildrenLayer(*worn, "PlayerWear");
  return worn;
}

// Returns the address of the field so that dequipClothing() can both destroy the model and clear
// the reference. Shirt and pants have no model and give null.
engine::Ref<engine::Object>* clothingManager::wornModelOf(Slot slot) {
  switch (slot) {
    case Slot::hat: return &hatGo;
    case Slot::vest: return &vestGo;
    case Slot::backpack: return &backpackGo;
    default: return nullptr;
  }
}

// A hat has no panel; hidePanel() accepts the null returned for it.
engine::Ref<engine::Object> clothingManager::panelOf(Slot slot) const {
  switch (slot) {
    case Slot::shirt: return TopTab;
    case Slot::vest: return VestTab;
    case Slot::pants: return BottomTab;
    case Slot::backpack: return BackPackTab;
    default: return nullptr;
  }
}

void clothingManager::showPanel(const engine::Ref<engine::Object>& panel, const ClothingItem& clothing) {
  if (!panel) return;
  panel->setActive(true);
  activeTabs.push_back(panel);
  scaleUI(*panel, clothing);
}

void clothingManager::hidePanel(const engine::Ref<engine::Object>& panel) {
  if (!panel) return;
  // Iterates over a copy of the child list, since destroying a cell may change the list being
  // walked.
  if (panel->childCount() > 0)
    for (engine::Object* cell : std::vector<engine::Object*>(panel->child(0)->children())) engine::destroy(cell);
  panel->setActive(false);
  std::erase(activeTabs, panel);
}

// Relies on the panel's layout: child 0 holds the cells and child 1 carries the title. Cells are
// added to those present, so hidePanel() has to clear them before the panel is filled again.
void clothingManager::scaleUI(engine::Object& parent, const ClothingItem& clothing) {
  if (inventorySlot && parent.childCount() > 0)
    for (int i = 0; i < clothing.slots; ++i) engine::instantiate(*inventorySlot, parent.child(0));
  // The division is between integers, so only full rows add height: fewer slots than cellsPerRow
  // leave the panel at panelBaseHeight.
  if (auto* rect = parent.get<engine::ui::RectTransform>())
    rect->setSize({panelWidth, static_cast<float>(clothing.slots / cellsPerRow) * panelRowHeight + panelBaseHeight});
  if (parent.childCount() > 1)
    if (auto* label = parent.child(1)->get<engine::ui::Text>()) label->text = clothing.title;
}

void clothingManager::setBodyMaterial(Slot slot, std::shared_ptr<engine::Material> material) {
  if (!rend) return;
  // The slot's enum value doubles as the material index. A shorter list is grown first, so index 2
  // on a list of one makes it three long, with an empty entry between.
  auto index = static_cast<std::size_t>(slot);
  if (rend->materials.size() <= index) rend->materials.resize(index + 1);
  rend->materials[index] = std::move(material);
}

void clothingManager::dequipClothing(Slot Slot) {
  try {
    auto slot = static_cast<std::size_t>(Slot);
    if (auto* model = wornModelOf(Slot); model && *model) {
      engine::destroy(model->get());
      *model = nullptr;
    }
    if (Slot == Slot::hat) activateHair();
    if (Slot == Slot::shirt || Slot == Slot::pants) setBodyMaterial(Slot, nullptr);
    hidePanel(panelOf(Slot));
    // This copy keeps the piece alive and at hand once its slot is cleared below.
    std::shared_ptr<ClothingItem> taken = WornEquipment.at(slot);
    auto* backpack = get<Inventory>();
    // An empty slot does neither. A worn piece goes to the Inventory, and is dropped when there is
    // none or it refuses the piece, so it is not lost.
    if (taken && !(backpack && backpack->addItem(taken))) dropAtFeet(taken);
    WornEquipment[slot] = nullptr;
    updateInventory();
  } catch (const std::exception& e) {
    engine::Log::info("error dequiping...");
    engine::Log::exception(e, "clothingManager.dequipClothing");
  }
}

void clothingManager::dropAtFeet(const std::shared_ptr<ClothingItem>& clothing) {
  clothing->generateInteract(object().position() + Vec3{0, dropHeight, 0});
  std::string message = "No room in the backpack: " + clothing->title + " dropped at your feet";
  engine::Log::info(message);
  if (InventoryUI::instance) InventoryUI::instance->showNotice(message);
}

void clothingManager::resetClothing() {
  for (Slot slot : {Slot::shirt, Slot::pants, Slot::backpack, Slot::hat}) dequipClothing(slot);
  updateInventory();
}

void clothingManager::spawnHair() {
  try {
    hairGo = engine::instantiate(*hair->hairObject, hairParent ? hairParent.get() : &object());
    hairGo->setLayer(engine::Layers::nameToLayer("PlayerWear"));
    for (engine::Object* child : hairGo->children()) child->setLayer(hairGo->layer());
  } catch (const std::exception& e) {
    engine::Log::exception(e, "clothingManager.spawnHair");
  }
}

// The hair is created on first use and only switched on or off afterwards. Hiding it before it
// exists creates it too, then deactivates it.
void clothingManager::showHair(bool shown) {
  if (!hair || !hair->hairObject) return;
  try {
    if (!hairGo) spawnHair();
    // Tested again because spawnHair() catches its own exceptions and may leave hairGo empty.
    if (hairGo) hairGo->setActive(shown);
  } catch (const std::exception& e) {
    engine::Log::exception(e, "clothingManager.showHair");
  }
}

void clothingManager::activateHair() { showHair(true); }

void clothingManager::deactivateHair() { showHair(false); }

void clothingManager::updateInventory() {
  auto* backpack = get<Inventory>();
  // Space is recounted from the default rather than adjusted, so repeated calls do not pile up: a
  // default of 10 with an 8-slot backpack and 4-slot pants gives 22 every time, and 14 once the
  // backpack is off.
  if (backpack) backpack->space = backpack->defaultSpace;
  for (std::size_t i = 0; i < WornEquipment.size(); ++i) {
    ::inventorySlot* cell = EquipmentUISlots[i].get();
    if (WornEquipment[i]) {
      if (cell) cell->AddItem(WornEquipment[i]);
      if (backpack) backpack->space += WornEquipment[i]->slots;
    } else if (cell) {
      cell->ClearSlot();
    }
  }
  // Runs after the loop so that the saved equipment matches what is now worn.
  SaveLoadManager::instance->items.updateEquipment(*this, ItemRecords::recordOf(object()));
  if (InventoryUI::instance) InventoryUI::instance->updateEquipmentUI();
}
