#pragma once
#include <memory>
#include <vector>

#include "common/event.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class Item;

// The player's backpack: an ordered list of item copies with a capacity. Every change is recorded at once.
// Operations take items by value: callers often pass a field (a slot's or the hand's) that the
// operation itself empties on the way.
class Inventory : public engine::Behaviour {
 public:
  using OnItemChanged = Event<>;

  static engine::Ref<Inventory> instance;
  OnItemChanged onItemChangedCallback;
  int defaultSpace = 0;
  int space = 0;
  std::vector<std::shared_ptr<Item>> items;

  template <class R>
  static void reflect(R& r) {
    r.field("defaultSpace", &Inventory::defaultSpace);
  }

  void awake() override;
  void start() override;

  bool addItem(std::shared_ptr<Item> item);
  // The same without recording, for restoring from the save.
  bool addItemNoSave(std::shared_ptr<Item> item);
  void clearItem(std::shared_ptr<Item> item);
  // Takes it out and puts it into the world in front of the player.
  void DropItem(std::shared_ptr<Item> item);

  bool full() const { return static_cast<int>(items.size()) >= space; }

 private:
  bool add(std::shared_ptr<Item> item, bool record);
};
