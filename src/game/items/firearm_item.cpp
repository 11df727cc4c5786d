/*
 * Keeps a gun's attachments and magazine in step with the record stored in data. generateData
 * builds that record from the gun, loadData restores the gun from a record, and attachAttachment
 * and removeAttachment change the gun and any firearm record together. Those two notify the weapon
 * manager only while the gun is its holder's equipped item. The mag field is the template from
 * which currentMag is copied.
 */
#include "game/items/firearm_item.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/combat/weapon_script.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/player/player_controller.h"

void FirearmItem::validate(const engine::Json& source, engine::LoadContext& c) const {
  Item::validate(source, c);
  if (rateOfFire <= 0) c.fail("rateOfFire", std::to_string(rateOfFire) + ": the rate of fire must be above 0");
}

void FirearmItem::equip(playerController& user) {
  Item::equip(user);
  user.weaponManager->equipItem(std::static_pointer_cast<FirearmItem>(shared_from_this()));
}

std::shared_ptr<Item> FirearmItem::copyItem() {
  auto copy = std::static_pointer_cast<FirearmItem>(Item::copyItem());
  // Copies start with empty slots, even when the source gun carries attachments.
  copy->attachedAttachments = {};
  return copy;
}

std::shared_ptr<MagazineItem> FirearmItem::freshMagazine() const {
  return mag ? std::dynamic_pointer_cast<MagazineItem>(mag->copyItem()) : nullptr;
}

void FirearmItem::generateData(engine::Object& obj) {
  // The magazine comes first because the record below takes its data. It is a new copy with its
  // own random count, so rounds left in an earlier currentMag are not carried over.
  currentMag = freshMagazine();
  if (currentMag) currentMag->generateData(obj);
  auto record = newRecord<FirearmItemData>(obj);
  record->magItem = currentMag ? std::dynamic_pointer_cast<MagItemData>(currentMag->data) : nullptr;
  // The attachments stay on the gun, so the record keeps them too; empty slots would lose them on the next save.
  auto& slots = record->attachedAttachments.emplace(attachedAttachments.size());
  for (std::size_t i = 0; i < attachedAttachments.size(); ++i)
    if (attachedAttachments[i]) slots[i] = attachedAttachments[i]->data;
  data = record;
}

void FirearmItem::loadData(std::shared_ptr<itemData> _data) {
  data = std::move(_data);
  auto saved = record();
  // A saved slot list may be shorter than ours (an older or damaged save): missing entries are empty.
  if (saved && saved->attachedAttachments) {
    const auto& slots = *saved->attachedAttachments;
    for (std::size_t i = 0; i < attachedAttachments.size() && i < slots.size(); ++i)
      if (slots[i])
        attachedAttachments[i] =
            std::dynamic_pointer_cast<AttachmentItem>(SaveLoadManager::instance->items.createItemFromDataOnly(slots[i]));
  }
  // The fresh copy starts with a random count; loadData then replaces it with the saved one when
  // the record has a magazine.
  currentMag = freshMagazine();
  if (currentMag && saved && saved->magItem) currentMag->loadData(saved->magItem);
}

bool FirearmItem::attachAttachment(std::shared_ptr<AttachmentItem> att) {
  if (!att) return false;
  auto slot = static_cast<std::size_t>(att->type);
  // The enum value doubles as the slot index: light is 2, below the slotCount of 3. The range
  // check comes first so that an out-of-range type cannot index past the array.
  bool supported = slot < slotCount && std::find(availableAttachments.begin(), availableAttachments.end(),
                                                 att->type) != availableAttachments.end();
  if (!supported) {
    engine::Log::info("This attachment is not supported");
    return false;
  }
  attachedAttachments[slot] = att;
  if (auto saved = record()) {
    auto& slots = saved->attachedAttachments;
    if (!slots) slots.emplace();
    // A shorter saved list, say 1 entry, grows to 3 so that the slot index below is valid.
    if (slots->size() < slotCount) slots->resize(slotCount);
    (*slots)[slot] = att->data;
  }
  if (playerController* player = holdingPlayer()) player->weaponManager->spawnAttachments();
  return true;
}

void FirearmItem::removeAttachment(attachmentTypes slot) {
  auto index = static_cast<std::size_t>(slot);
  if (index >= slotCount) return;
  attachedAttachments[index] = nullptr;
  if (auto saved = record(); saved && saved->attachedAttachments && index < saved->attachedAttachments->size())
    (*saved->attachedAttachments)[index] = nullptr;
  if (playerController* player = holdingPlayer()) player->weaponManager->clearAttachment(slot);
}

playerController* FirearmItem::holdingPlayer() const {
  playerController* player = holder ? holder->get<playerController>() : nullptr;
  // The holder may carry this gun without having it in hand, so the equipped item must be this
  // very object.
  return player && player->equippedItem.get() == this ? player : nullptr;
}

// Null when there is no data or it is a record of another kind, so callers test the result.
std::shared_ptr<FirearmItemData> FirearmItem::record() const {
  return std::dynamic_pointer_cast<FirearmItemData>(data);
}
