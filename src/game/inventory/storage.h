#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/event.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/inventory/inventory_slot.h"
#include "game/items/pickups/interactable.h"

class Item;
class structureScript;

// A storage box: a fixed number of items kept in step with the box's save record.
class Storage : public Interactable {
 public:
  using interactDelegate = Event<bool>;

  int slots = 0;
  std::vector<std::shared_ptr<Item>> items;
  bool isOpen = false;
  engine::Ref<structureScript> structure;
  interactDelegate onInteract;

  template <class R>
  static void reflect(R& r) {
    Interactable::reflect(r);
    r.field("slots", &Storage::slots).atLeast(0);
  }

  void start() override;
  void Interact(engine::Object& interactor) override;
  // False when the box is full.
  bool addItem(std::shared_ptr<Item> item);
  void removeItem(const std::shared_ptr<Item>& item);
};

// One visible slot of a storage screen panel.
class StorageSlotScript : public inventorySlot {};

// One panel of the storage screen, authored under the box.
struct UIStorageBox {
  engine::Ref<engine::Object> UI_box;
  engine::Ref<engine::ui::Text> headerText;
  engine::Ref<engine::Object> body;
  engine::Ref<engine::ui::Button> moveAllButton;
  engine::Ref<engine::ui::Image> backgroundImage;

  template <class R>
  static void reflect(R& r) {
    r.field("UI_box", &UIStorageBox::UI_box)
        .field("headerText", &UIStorageBox::headerText)
        .field("body", &UIStorageBox::body)
        .field("moveAllButton", &UIStorageBox::moveAllButton)
        .field("backgroundImage", &UIStorageBox::backgroundImage);
  }
};

// The two-panel storage screen of one box: the backpack on the left, the box on the right; a tap
// moves an item across, each panel's button moves all of its items.
class storageUIManager : public engine::Behaviour {
 public:
  UIStorageBox storageUI;
  UIStorageBox inventoryUI;
  engine::Ref<engine::Object> closeButton;
  engine::Ref<Storage> storageScript;
  engine::Ref<engine::Object> storageSlotTemplate;

  template <class R>
  static void reflect(R& r) {
    r.field("storageUI", &storageUIManager::storageUI)
        .field("inventoryUI", &storageUIManager::inventoryUI)
        .field("closeButton", &storageUIManager::closeButton)
        .field("storageScript", &storageUIManager::storageScript)
        .field("storageSlotTemplate", &storageUIManager::storageSlotTemplate);
  }

  void start() override;
  void setUIActive(bool state);
  void moveItem(StorageSlotScript& slot, bool fromInventory);
  void moveAll(bool fromInventory);

 private:
  void showScreen();
  void closeScreen();
  void showUI(UIStorageBox& ui, const std::string& pos, const std::string& ui_name, int capacity,
              const std::vector<std::shared_ptr<Item>>& items, bool fromInventory);
  void updateUI(UIStorageBox& ui, const std::vector<std::shared_ptr<Item>>& items);
  void refresh();
  void park(UIStorageBox& ui);

  bool touchCanvasWasShown_ = false;
};
