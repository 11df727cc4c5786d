#include "game/inventory/clothing_manager.h"

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/inventory_ui.h"
#include "game/persistence/world/save_load_manager.h"
#include "game/player/player_controller.h"

engine::Ref<clothingManager> clothingManager::instance;

void clothingManager::awake() { instance = this; }

void clothingManager::equip(std::shared_ptr<ClothingItem> clothing) {
  try {
    if (WornEquipment[static_cast<std::size_t>(clothing->type)]) dequipClothing(clothing->type);
    auto& player = playerController::instance;
    if (player && player->equippedItem == clothing) startRoutine(equipWithAnimation(clothing));
    else finishEquipProcess(clothing);
  } catch (const std::exception& e) {
    engine::Log::exception(e, "clothingManager.equip");
  }
}

engine::Routine clothingManager::equipWithAnimation(std::shared_ptr<ClothingItem> clothing) {
  playerController::instance->ConsumeItem();
  co_await engine::waitSeconds(clothing->useAnimTime);
  finishEquipProcess(clothing);
}

engine::Ref<engine::Object>* clothingManager::wornModelOf(ClothingItem::clothingType slot) {
  switch (slot) {
    case ClothingItem::clothingType::hat: return &hatGo;
    case ClothingItem::clothingType::vest: return &vestGo;
    case ClothingItem::clothingType::backpack: return &backpackGo;
    default: return nullptr;
  }
}

void clothingManager::finishEquipProcess(const std::shared_ptr<ClothingItem>& clothing) {
  auto slot = static_cast<std::size_t>(clothing->type);
  if (WornEquipment[slot]) dequipClothing(clothing->type);
  if (auto backpack = std::dynamic_pointer_cast<BackpackItem>(clothing))
    backpackGo = wearModel(backpack->backpackGo, backpackParent);
  else if (auto hat = std::dynamic_pointer_cast<HatItemScript>(clothing))
    hatGo = wearModel(hat->hatGo, hatParent);
  else if (auto vest = std::dynamic_pointer_cast<VestItem>(clothing))
    vestGo = wearModel(vest->vestGo, vestParent);
  WornEquipment[slot] = clothing;
  updateInventory();
}

engine::Object* clothingManager::wearModel(const engine::Ref<engine::Object>& model,
                                           const engine::Ref<engine::Object>& parent) {
  if (!model || !parent) return nullptr;
  engine::Object* worn = engine::instantiate(*model, parent.get());
  worn->setLocalPosition({});
  worn->setLocalRotation(Quat::identity());
  worn->setLocalScale(Vec3::one());
  worn->setLayerRecursively(engine::Layers::nameToLayer("PlayerWear"));
  return worn;
}

void clothingManager::dequipClothing(ClothingItem::clothingType Slot) {
  try {
    auto slot = static_cast<std::size_t>(Slot);
    if (auto* model = wornModelOf(Slot); model && *model) {
      engine::destroy(model->get());
      *model = nullptr;
    }
    std::shared_ptr<ClothingItem> taken = WornEquipment.at(slot);
    WornEquipment[slot] = nullptr;
    Inventory::instance->addItem(taken);
    updateInventory();
  } catch (const std::exception& e) {
    engine::Log::info("error dequiping...");
    engine::Log::exception(e, "clothingManager.dequipClothing");
  }
}

void clothingManager::updateInventory() {
  Inventory& backpack = *Inventory::instance;
  backpack.space = backpack.defaultSpace;
  for (std::size_t i = 0; i < WornEquipment.size(); ++i) {
    inventorySlot* cell = EquipmentUISlots[i].get();
    if (WornEquipment[i]) {
      if (cell) cell->AddItem(WornEquipment[i]);
      backpack.space += WornEquipment[i]->slots;
    } else if (cell) {
      cell->ClearSlot();
    }
  }
  if (SaveLoadManager::instance) SaveLoadManager::instance->updateEquipment();
  if (InventoryUI::instance) InventoryUI::instance->updateEquipmentUI();
}
