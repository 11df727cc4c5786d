#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "game/persistence/save_data.h"

// Knows the vehicle templates of the catalogue, the vehicles in the world, and what an exploded
// vehicle becomes.
class vehicleManager : public engine::Behaviour {
 public:
  static constexpr const char* vehiclesFolder = "Vehicles";

  engine::Ref<engine::Object> explosionEffect;
  std::shared_ptr<engine::Material> rustMat;
  static engine::Ref<vehicleManager> instance;
  // Most vehicles spawn points keep in the world.
  int vehicleLimit = 30;
  std::vector<engine::Ref<engine::Object>> allVehicles;
  std::vector<engine::Ref<engine::Object>> allVehicleTemplates;

  template <class R>
  static void reflect(R& r) {
    r.field("explosionEffect", &vehicleManager::explosionEffect)
        .field("rustMat", &vehicleManager::rustMat)
        .field("vehicleLimit", &vehicleManager::vehicleLimit);
  }

  void awake() override;

  // Makes the recorded vehicle again from every template its title names; nothing for an unknown title.
  void spawnVehicleFromData(const std::shared_ptr<VehicleData>& data);
  // Vehicles still in the world (the list can hold ones destroyed since).
  int vehicleCount() const;
  // Every drivable vehicle of the running scene, creative ones too; what the run report counts.
  static int vehiclesInScene();
  // The place of the vehicle spawn point farthest from every vehicle but `vehicle`; none without points.
  static std::optional<Vec3> freeSpawnPlace(const engine::Object& vehicle);
};
