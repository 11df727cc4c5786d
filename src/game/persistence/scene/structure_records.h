#pragma once
#include <memory>

#include "game/persistence/save_data.h"

namespace engine {
class Object;
}
class BuildItem;
class ItemRecords;

// The built structures in SaveData::current(): each placed structure is recorded when it appears and
// leaves the record when destroyed; entering a world builds every recorded one again.
class StructureRecords {
 public:
  // `items` turns stored boxes' records back into items; it outlives these records.
  explicit StructureRecords(const ItemRecords& items) : items_(items) {}

  std::shared_ptr<StructureData> addStructure(const std::shared_ptr<BuildItem>& item, engine::Object* go);
  void removeStructure(const std::shared_ptr<StructureData>& data);
  // Builds every recorded structure again.
  void loadStructures();

 private:
  const ItemRecords& items_;
};
