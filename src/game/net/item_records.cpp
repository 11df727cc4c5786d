/*
 * Converts item records to wire items and back, choosing the shape from the record's dynamic type
 * one way and the type from the shape the other. Firearms recurse into their parts, whose order
 * carries meaning: the magazine first, then the attachments.
 */
#include "game/net/item_records.h"

namespace {

// The wire carries at most 64 bytes of printable text an item, and ids made of a title, an instance and a
// long date run over: they go shortened, on a character's boundary, never as a message the client refuses.
std::string wireText(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  if (out.size() <= maxItemTextBytes) return out;
  // `out[end]` is the first byte cut off; while it continues a character, the cut moves back to
  // that character's lead. A three-byte character at bytes 63 to 65 is dropped whole and 63 bytes
  // stay.
  std::size_t end = maxItemTextBytes;
  while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80) --end;
  out.resize(end);
  return out;
}

// Null records inside a list become Empty items and keep their place, so an index still names the
// same slot; an absent list gives an empty one.
std::vector<NetItem> netItemsOf(const std::optional<ItemList>& records, std::size_t most) {
  std::vector<NetItem> items;
  if (records)
    for (const auto& record : *records)
      if (items.size() < most) items.push_back(netItemOf(record));
  return items;
}

}  // namespace

NetItem netItemOf(const std::shared_ptr<itemData>& record) {
  NetItem item;
  if (!record) return item;
  item.id = wireText(record->id);
  item.title = wireText(record->title);
  item.type = wireText(record->type);
  item.shape = NetItem::Shape::Item;
  if (auto magazine = std::dynamic_pointer_cast<MagItemData>(record)) {
    item.shape = NetItem::Shape::Magazine;
    item.ammo = magazine->currentAmmo;
  } else if (auto firearm = std::dynamic_pointer_cast<FirearmItemData>(record)) {
    item.shape = NetItem::Shape::Firearm;
    // Added even when null, as an Empty part, so that attachments start at index 1. It counts
    // towards the nine parts, which leaves room for eight attachments.
    item.parts.push_back(netItemOf(firearm->magItem));
    if (firearm->attachedAttachments)
      for (const auto& attachment : *firearm->attachedAttachments)
        if (item.parts.size() < maxItemParts) item.parts.push_back(netItemOf(attachment));
  }
  return item;
}

std::shared_ptr<itemData> recordOf(const NetItem& item) {
  std::shared_ptr<itemData> record;
  switch (item.shape) {
    case NetItem::Shape::Empty: return nullptr;
    case NetItem::Shape::Item: record = std::make_shared<itemData>(); break;
    case NetItem::Shape::Magazine: {
      auto magazine = std::make_shared<MagItemData>();
      magazine->currentAmmo = item.ammo;
      record = magazine;
      break;
    }
    case NetItem::Shape::Firearm: {
      auto firearm = std::make_shared<FirearmItemData>();
      // A first part that is Empty or no magazine casts to null and leaves the magazine slot
      // empty.
      if (!item.parts.empty()) firearm->magItem = std::dynamic_pointer_cast<MagItemData>(recordOf(item.parts[0]));
      // The list exists from here on even with no attachments, so a record that had no list comes
      // back with an empty one.
      auto& attachments = firearm->attachedAttachments.emplace();
      for (std::size_t i = 1; i < item.parts.size(); ++i) attachments.push_back(recordOf(item.parts[i]));
      record = firearm;
      break;
    }
  }
  record->id = item.id;
  record->title = item.title;
  record->type = item.type;
  return record;
}

NetInventory netInventoryOf(const SaveData& record) {
  return {netItemsOf(record.hotbarItems, maxHotbarItems), netItemsOf(record.inventoryItems, maxBackpackItems),
          netItemsOf(record.equipment, maxClothingItems), netItemOf(record.equippedItem)};
}
