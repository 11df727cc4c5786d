#pragma once
#include "engine/core/ref.h"
#include "game/items/item.h"

class playerController;

// A melee weapon; choppers hurt trees more and can damage structures and vehicles.
class WeaponItem : public Item {
 public:
  int damage = 0;
  engine::Ref<playerController> playerScript;
  bool canChop = false;

  template <class R>
  static void reflect(R& r) {
    Item::reflect(r);
    r.field("damage", &WeaponItem::damage).field("canChop", &WeaponItem::canChop);
  }

  // Swings.
  void use(playerController& user) override;

 protected:
  // The copy that tools make of themselves: they never chop.
  std::shared_ptr<Item> copyWithoutChop();
};

// A tool with a light (the flashlight): its pickup has the light switched off.
class FunctionalWeaponItem : public WeaponItem {
 public:
  std::shared_ptr<Item> copyItem() override { return copyWithoutChop(); }
  engine::Object* generateInteract(Vec3 position) override;
};

class BlowtorchScript : public WeaponItem {
 public:
  std::shared_ptr<Item> copyItem() override { return copyWithoutChop(); }
};
