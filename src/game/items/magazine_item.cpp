#include "game/items/magazine_item.h"

#include <algorithm>

#include "common/random.h"
#include "engine/core/log.h"

void MagazineItem::equip(playerController&) { engine::Log::info("can't equip item"); }

std::shared_ptr<Item> MagazineItem::copyItem() {
  auto copy = std::static_pointer_cast<MagazineItem>(Item::copyItem());
  // Between 5 and the capacity, whichever of the two is smaller.
  float low = static_cast<float>(std::min(5, ammoCapcity));
  float high = static_cast<float>(std::max(5, ammoCapcity));
  copy->currentAmmo = static_cast<int>(Random::range(low, high));
  return copy;
}

void MagazineItem::generateData(engine::Object& obj) {
  auto record = newRecord<MagItemData>(obj);
  record->currentAmmo = currentAmmo;
  data = record;
}

void MagazineItem::loadData(std::shared_ptr<itemData> _data) {
  // A record that is not a magazine's leaves the rounds as they are.
  if (auto magRecord = std::dynamic_pointer_cast<MagItemData>(_data)) currentAmmo = magRecord->currentAmmo;
  data = std::move(_data);
}
