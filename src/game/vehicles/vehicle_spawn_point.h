#pragma once
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/persistence/save_data.h"
#include "game/vehicles/vehicle_zone.h"

// An invisible marker by a road that may put a vehicle there when the world is made, and again
// every `spawnInterval` minutes of active time once its vehicle is gone.
class vehicleSpawnPoint : public engine::Behaviour {
 public:
  static constexpr float respawnMinutes = 10;

  std::shared_ptr<VehicleZone> zoneType;
  float spawnChance = 50;
  float spawnInterval = respawnMinutes;
  float timer = 0;
  engine::Ref<engine::Object> thisVehicle;
  Vec3 originalPos;
  std::shared_ptr<VehicleSpawnData> data;
  bool hasBeenInitialized = false;

  template <class R>
  static void reflect(R& r) {
    r.field("zoneType", &vehicleSpawnPoint::zoneType)
        .field("spawnChance", &vehicleSpawnPoint::spawnChance).atLeast(0);
  }

  void start() override;
  void update() override;
  // Adopts the point's saved record, or records the point and makes a spawn attempt.
  void initialize();

 private:
  void respawnVehicle();
  void spawnVehicle();
  void generateVehicle(const VehicleZone::TemplateList& list);
};
