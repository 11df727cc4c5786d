#pragma once
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

// A spawn point's table of vehicle templates by rarity, with the bands of a 0..99 roll that pick
// between them.
class VehicleZone : public engine::Asset {
 public:
  using TemplateList = std::vector<engine::Ref<engine::Object>>;

  TemplateList commonVehicles;
  int commonChance = 60;
  TemplateList uncommonVehicles;
  int uncommonChance = 30;
  TemplateList rareVehicles;
  // Kept beside the others for the author; the rare band is whatever the other two leave.
  int rareChance = 10;

  template <class R>
  static void reflect(R& r) {
    r.field("commonVehicles", &VehicleZone::commonVehicles)
        .field("commonChance", &VehicleZone::commonChance)
        .field("uncommonVehicles", &VehicleZone::uncommonVehicles)
        .field("uncommonChance", &VehicleZone::uncommonChance)
        .field("rareVehicles", &VehicleZone::rareVehicles)
        .field("rareChance", &VehicleZone::rareChance);
  }

  // The list a roll d of 0..99 selects.
  const TemplateList& listFor(int d) const;
  const TemplateList& rollRarity() const;
};
