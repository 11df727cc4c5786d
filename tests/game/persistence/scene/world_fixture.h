#pragma once
#include <memory>
#include <string>

#include "game/items/item_fixture.h"
#include "game/persistence/serialization_manager.h"

namespace testing_support {

// The item world with records shaped as a save file brings them back.
class RecordWorld : public ItemWorld {
 protected:
  // A record of a catalogue item, as the item's first placement in a world made it.
  std::shared_ptr<itemData> recordOf(const std::string& title) { return recordedCopyOf(title)->data; }
  // A record that belongs to no catalogue item.
  static std::shared_ptr<itemData> unknownRecord(const std::string& type, const std::string& title) {
    auto r = std::make_shared<itemData>();
    r->type = type;
    r->title = title;
    r->id = title + ".ID:1";
    return r;
  }
  std::string titleIn(const engine::Ref<inventorySlot>& slot) const { return slot->item ? slot->item->title : ""; }
  std::string handTitle() const { return controller->equippedItem ? controller->equippedItem->title : ""; }
};

}  // namespace testing_support
