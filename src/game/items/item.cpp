/*
 * Turns catalogue items into things in the world: copyItem clones the asset, generateInteract
 * spawns a copy's model as a pickup, and generateData gives it a fresh record. placePickup fixes
 * the order of the spawning steps, while subclasses override single parts such as the kind of
 * record.
 */
#include "game/items/item.h"

#include "engine/app/clock.h"
#include "engine/core/registry.h"
#include "engine/core/runtime.h"
#include "engine/physics/shapes.h"
#include "engine/render/mesh_renderer.h"
#include "game/items/pickups/item_script.h"
#include "game/player/player_controller.h"

void Item::validate(const engine::Json& source, engine::LoadContext& c) const {
  // A missing title has to be looked for in the source, because the field would keep its default
  // "new item" and pass the empty check below.
  if (!source.contains("title")) c.fail("title", "missing: every item needs a title");
  if (title.empty()) c.fail("title", "\"\": every item needs a title");
}

void Item::equip(playerController& user) {
  if (!notEquippable) user.EquipItem(shared_from_this());
}

std::shared_ptr<Item> Item::copyItem() {
  newItem = engine::Registry::global().clone(*this);
  auxCopyItem();
  return newItem;
}

void Item::auxCopyItem() {
  // The clone already has every authored field; of the rest only the holder follows the copy.
  newItem->holder = holder;
  newItem->hidden = false;
}

std::string Item::className() const {
  // typeid of *this gives the dynamic class, so a gun is recorded under its own name; an
  // unregistered class falls back to "Item".
  const engine::TypeInfo* info = engine::Registry::global().find(typeid(*this));
  return info ? info->name : "Item";
}

engine::Object* Item::generateInteract(Vec3 position) {
  engine::Object* spawned = placePickup(position);
  spawned->get<ItemScript>()->interactName = title;
  return spawned;
}

engine::Object* Item::placePickup(Vec3 position) {
  engine::Object* spawned = engine::instantiate(*go, position, Quat::identity());
  for (ItemScript* old : spawned->getAll<ItemScript>()) engine::destroy(old);
  spawned->add<ItemScript>()->item = shared_from_this();
  if (spawned->childCount() > 0) addTriggerVolume(*spawned->child(0));
  // A virtual call, so guns and magazines write their own kind of record. The object must already
  // be spawned, since its instance id becomes part of the record's id.
  generateData(*spawned);
  return spawned;
}

void Item::addTriggerVolume(engine::Object& target) {
  auto* box = target.add<engine::BoxCollider>();
  box->setTrigger(true);
  if (auto* filter = target.get<engine::MeshFilter>()) {
    const engine::Bounds& bounds = filter->shape().bounds();
    box->setCenter(bounds.center());
    box->setSize(bounds.max - bounds.min);
  }
}

void Item::generateData(engine::Object& obj) { data = newRecord<itemData>(obj); }

void Item::fillRecord(itemData& record, const engine::Object& obj) const {
  record.id = title + ".ID:" + std::to_string(obj.instanceId()) + ".Time:" + engine::Clock::longDate() + "." +
              engine::Clock::longTime();
  record.title = title;
  record.type = className();
}

void Item::loadData(std::shared_ptr<itemData> _data) { data = std::move(_data); }
