#pragma once
#include <memory>

#include "game/persistence/save_data.h"

namespace engine {
class Object;
class Runtime;
}

// The vehicles in SaveData::current(): each one a spawn point makes is recorded when it appears and
// leaves the record when destroyed; entering a world puts every recorded one back.
class VehicleRecords {
 public:
  // Spawns the recorded vehicles, then lets the scene's spawn points adopt their records or spawn anew.
  void loadVehicles(engine::Runtime& runtime);
  void addVehicle(engine::Object* vehicle);
  void removeVehicle(const std::shared_ptr<VehicleData>& data);
};
