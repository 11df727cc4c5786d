/*
 * Keeps the built structures of the current save in step with their objects in the scene.
 * addStructure makes a record whose type follows the item's functionality and returns it, and
 * removeStructure later finds it by that same pointer. loadStructures goes the other way: it
 * matches each record to a catalogue item, instantiates the item's structure and lets the helpers
 * fill boxes and restore bed claims. All three work on SaveData::current()->builtStructures, which
 * may be absent until the first structure is added.
 */
#include "game/persistence/scene/structure_records.h"

#include <algorithm>
#include <exception>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "game/building/bed_script.h"
#include "game/building/connection_script.h"
#include "game/building/structure_script.h"
#include "game/inventory/storage.h"
#include "game/items/build_item.h"
#include "game/persistence/scene/item_records.h"
#include "game/persistence/serialization_manager.h"

namespace {

// The box is emptied before the record is examined, so a record of another type, or one without
// stored items, gives an empty box.
void restoreContents(const ItemRecords& items, engine::Object& go, const std::shared_ptr<StructureData>& sd) {
  auto* storage = go.get<Storage>();
  if (!storage) return;
  storage->items.clear();
  auto record = std::dynamic_pointer_cast<StorageStructureData>(sd);
  if (!record || !record->storedItems) return;
  engine::Log::info("stored items " + std::to_string(record->storedItems->size()));
  for (const auto& stored : *record->storedItems) {
    engine::Log::info("adding stored item ");
    // A record naming an item no longer in the catalogue stays in the save, out of the box.
    if (auto item = items.createItemFromDataOnly(stored)) storage->items.push_back(item);
  }
}

// A bed whose record is not a SpawnerStructureData comes back unclaimed.
void restoreClaim(engine::Object& go, const std::shared_ptr<StructureData>& sd) {
  auto* bed = go.get<BedScript>();
  if (!bed) return;
  auto record = std::dynamic_pointer_cast<SpawnerStructureData>(sd);
  bed->taken = record && record->takenByPlayer;
  if (bed->taken) bed->setOwner(nullptr);
}

// The layer number is looked up once, on the first call. Trigger shapes only report overlaps, so
// each one is switched off as a trigger to block movement; an object without a "Collider" child
// just changes its own layer.
void makeSolid(engine::Object& go) {
  static const int solidLayer = engine::Layers::nameToLayer("Default");
  go.setLayer(solidLayer);
  engine::Object* shapes = go.find("Collider");
  if (!shapes) return;
  shapes->setLayer(solidLayer);
  for (auto* shape : shapes->getAll<engine::Collider>()) shape->setTrigger(false);
}

}  // namespace

// The record's type matters on loading, when restoreContents and restoreClaim cast to it: a box
// recorded as plain StructureData would come back empty. A missing argument or another
// functionality returns null and adds nothing.
std::shared_ptr<StructureData> StructureRecords::addStructure(const std::shared_ptr<BuildItem>& item, engine::Object* go) {
  if (!item || !go) return nullptr;
  std::shared_ptr<StructureData> record;
  switch (item->_functionality) {
    case BuildItem::functionality::Spawnpoint: record = std::make_shared<SpawnerStructureData>(); break;
    case BuildItem::functionality::Storage: record = std::make_shared<StorageStructureData>(); break;
    case BuildItem::functionality::None: record = std::make_shared<StructureData>(); break;
    default: engine::Log::info("NULL DATA"); return nullptr;
  }
  record->buildItem = item->data;
  record->position = go->position();
  record->rotation = go->eulerAngles();
  record->health = item->health;
  auto& list = SaveData::current()->builtStructures;
  if (!list) list.emplace();
  // The list and the caller share one record, so changes made through the returned pointer reach
  // the save.
  list->push_back(record);
  return record;
}

void StructureRecords::removeStructure(const std::shared_ptr<StructureData>& data) {
  auto& list = SaveData::current()->builtStructures;
  if (!data || !list) return;
  // Compares pointers, not contents, so an equal-looking record of another structure is left
  // alone.
  auto found = std::find(list->begin(), list->end(), data);
  if (found != list->end()) list->erase(found);
}

void StructureRecords::loadStructures() {
  const auto& structures = SaveData::current()->builtStructures;
  if (!structures || structures->empty()) return;
  // Iterates over a copy, so a change to the saved list while objects are being created cannot
  // invalidate the loop. The copied pointers still lead to the same records.
  const auto records = *structures;
  // One try spans the whole loop: an exception keeps the structures already built and leaves the
  // remaining ones unbuilt, with their records still in the list.
  try {
    for (const auto& sd : records) {
      if (!sd) continue;
      std::shared_ptr<BuildItem> b;
      for (const auto& catalogueItem : items_.catalogue())
        if (items_.compareTypes(catalogueItem, sd->buildItem)) {
          // The first match ends the search even if it is not a BuildItem; b is then null and the
          // record is skipped below.
          b = std::dynamic_pointer_cast<BuildItem>(catalogueItem);
          break;
        }
      if (!b || !b->structure) {
        const std::string title = sd->buildItem ? sd->buildItem->title : std::string();
        engine::Log::warning("A structure of " + SerializationManager::printable(title) +
                             " is not in the item catalogue; it stays in the save unbuilt");
        continue;
      }
      engine::Object* go = engine::instantiate(*b->structure);
      go->setPosition(sd->position);
      go->setEulerAngles(sd->rotation);
      auto* s = go->get<structureScript>();
      s->data = sd;
      if (b->_functionality == BuildItem::functionality::Storage) restoreContents(items_, *go, sd);
      else if (b->_functionality == BuildItem::functionality::Spawnpoint) restoreClaim(*go, sd);
      makeSolid(*go);
      for (engine::Object* child : go->children())
        if (child->get<connectionScript>()) child->setActive(true);
      s->health = sd->health;
      s->functionality = b->_functionality;
      // The indexes are child positions, so they depend on the order of the structure's children.
      // With four children, 3 reaches the last one, while 4 and -1 are passed over.
      for (int index : sd->occupiedConnectionPoints.value_or(std::vector<int>{}))
        if (engine::Object* point = index >= 0 && index < go->childCount() ? go->child(index) : nullptr)
          if (auto* cp = point->get<connectionScript>()) cp->disable();
    }
  } catch (const std::exception& e) {
    engine::Log::error(std::string("Restoring the structures stopped: ") + e.what());
  }
}
