#pragma once
#include <memory>
#include <string>

#include "common/vec.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/sprite.h"
#include "game/persistence/save_data.h"

// An item kind (a catalogue asset) or a copy of one that exists in the game. Catalogue items are
// only read; everything the player handles is a copy made by copyItem, carrying its record in `data`.
class playerController;

class Item : public engine::Asset, public std::enable_shared_from_this<Item> {
 public:
  std::string title = "new item";
  std::string id;
  std::shared_ptr<engine::ui::Sprite> icon;
  engine::Ref<engine::Object> go;  // model template: the pickup, and the hand model while equipped
  engine::Ref<engine::Object> holder;
  std::string animator;  // hands animation controller while equipped
  float useAnimTime = 1;
  std::string useSound;
  bool notEquippable = false;
  std::shared_ptr<itemData> data;
  std::shared_ptr<Item> newItem;  // the copy made by the last copyItem
  bool hidden = false;            // left out of the creative spawn menu

  template <class R>
  static void reflect(R& r) {
    r.field("title", &Item::title)
        .field("id", &Item::id)
        .field("icon", &Item::icon)
        .field("go", &Item::go)
        .field("animator", &Item::animator)
        .field("useAnimTime", &Item::useAnimTime)
        .field("useSound", &Item::useSound)
        .field("notEquippable", &Item::notEquippable)
        .field("hidden", &Item::hidden);
  }

  // A catalogue item needs a title: records find their kind by it.
  void validate(const engine::Json& source, engine::LoadContext& c) const;

  // What `user` does with this copy: eat it, wear it, swing it, take it in hand.
  virtual void use(playerController&) {}
  virtual void equip(playerController& user);
  virtual std::shared_ptr<Item> copyItem();
  // Puts this copy into the world as a pickup with a fresh record; returns the pickup.
  virtual engine::Object* generateInteract(Vec3 position);
  // A fresh record; `obj` gives the identity number in its id.
  virtual void generateData(engine::Object& obj);
  virtual void loadData(std::shared_ptr<itemData> _data);

  void auxCopyItem();
  // The registered class name, as records store it in `type`.
  std::string className() const;

 protected:
  // Spawns the model with a pickup for this copy, a trigger on its first child and a fresh record.
  engine::Object* placePickup(Vec3 position);
  // A new record of kind D with this copy's id, title and class.
  template <class D>
  std::shared_ptr<D> newRecord(const engine::Object& obj) const {
    auto record = std::make_shared<D>();
    fillRecord(*record, obj);
    return record;
  }

 private:
  // A trigger box around the object's own mesh (a unit box when it has none).
  static void addTriggerVolume(engine::Object& target);
  void fillRecord(itemData& record, const engine::Object& obj) const;
};
