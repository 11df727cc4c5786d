#pragma once
#include "game/items/item.h"

// A magazine: a copy starts with a random number of rounds and records its count.
class MagazineItem : public Item {
 public:
  int ammoCapcity = 0;
  int currentAmmo = 0;

  template <class R>
  static void reflect(R& r) {
    Item::reflect(r);
    r.field("ammoCapcity", &MagazineItem::ammoCapcity).field("currentAmmo", &MagazineItem::currentAmmo);
  }

  void equip(playerController& user) override;
  std::shared_ptr<Item> copyItem() override;
  void generateData(engine::Object& obj) override;
  void loadData(std::shared_ptr<itemData> _data) override;
};
