#pragma once
#include <memory>
#include <string>

#include "engine/animation/register.h"
#include "engine/app/application.h"
#include "engine/audio/register.h"
#include "engine/navigation/register.h"
#include "engine/core/registry.h"
#include "engine/physics/register.h"
#include "engine/render/register.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/register.h"
#include "engine/ui/text.h"
#include "game/building/register.h"
#include "game/combat/register.h"
#include "game/combat/weapon_script.h"
#include "game/inventory/clothing_manager.h"
#include "game/inventory/hands_manager.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/register.h"
#include "game/items/item.h"
#include "game/items/register.h"
#include "game/items/pickups/register.h"
#include "game/persistence/save_data.h"
#include "game/persistence/scene/register.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/player/player_controller.h"
#include "game/player/register.h"
#include "support/runtime_fixture.h"

namespace testing_support {

// The player with backpack, hotbar, clothing and firearm handler, the world's record manager with the
// real catalogue, and a fresh world record, in a scratch data folder.
class ItemWorld : public RuntimeTest {
 protected:
  ItemWorld() {
    static bool registered = [] {
      engine::registerPhysicsTypes();
      engine::registerRenderTypes();
      engine::registerUiTypes();
      registerItemTypes();
      registerPickupTypes();
      registerInventoryTypes();
      registerCombatTypes();
      registerPlayerTypes();
      registerPersistenceTypes();
      // Build items carry their structure templates: doors animate and play sounds, structures carve navigation.
      engine::registerAudioTypes();
      engine::registerAnimationTypes();
      engine::registerNavigationTypes();
      registerBuildingTypes();
      return true;
    }();
    (void)registered;
    engine::Application::setPersistentDataPath(dataDir.path);
    auto world = std::make_shared<SaveData>();
    world->saveName = "items-test";
    SaveData::setCurrent(world);
    record = world.get();
    manager = runtime->create("SaveLoadManager")->add<SaveLoadManager>();
    player = runtime->create("Player");
    weapons = player->add<weaponScript>();
    controller = player->add<playerController>();
    controller->weaponManager = weapons;
    inventory = player->add<Inventory>();
    inventory->defaultSpace = inventory->space = 4;
    hands = player->add<HandsManager>();
    hands->Slot1 = makeSlot("Slot1", true);
    hands->Slot2 = makeSlot("Slot2", true);
    clothes = player->add<clothingManager>();
  }
  // The scene goes first: its record manager saves into the scratch folder as it is destroyed.
  ~ItemWorld() override { runtime.reset(); }

  // A UI cell with icon, drop button, own button and count label.
  inventorySlot* makeSlot(const std::string& name, bool hotbar) {
    engine::Object* cell = runtime->create(name);
    auto* slot = cell->add<inventorySlot>();
    slot->icon = runtime->create("Icon", cell)->add<engine::ui::Image>();
    slot->removeButton = runtime->create("Drop", cell)->add<engine::ui::Button>();
    slot->thisBtn = cell->add<engine::ui::Button>();
    slot->Count = runtime->create("Count", cell)->add<engine::ui::Text>();
    slot->hotBarSlot = hotbar;
    slot->ClearSlot();
    return slot;
  }

  // A fresh copy of the catalogue item with this title.
  template <class T = Item>
  std::shared_ptr<T> copyOf(const std::string& title) {
    return std::dynamic_pointer_cast<T>(catalogueItem(title)->copyItem());
  }
  std::shared_ptr<Item> catalogueItem(const std::string& title) {
    for (const auto& item : manager->AllItems)
      if (item->title == title) return item;
    throw std::runtime_error("no catalogue item " + title);
  }
  // A copy as it is after being put into the world once: with a record.
  template <class T = Item>
  std::shared_ptr<T> recordedCopyOf(const std::string& title) {
    auto copy = copyOf<T>(title);
    copy->generateData(*runtime->create("Scratch"));
    return copy;
  }

  TempDir dataDir;
  SaveData* record = nullptr;
  SaveLoadManager* manager = nullptr;
  engine::Object* player = nullptr;
  weaponScript* weapons = nullptr;
  playerController* controller = nullptr;
  Inventory* inventory = nullptr;
  HandsManager* hands = nullptr;
  clothingManager* clothes = nullptr;
};

}  // namespace testing_support
