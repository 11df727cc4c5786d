/*
 * Picks a rarity list by running totals: by default 60 is common, 61 uncommon and 91 rare.
 */
#include "game/vehicles/vehicle_zone.h"

#include "common/random.h"

const VehicleZone::TemplateList& VehicleZone::listFor(int d) const {
  if (d <= commonChance) return commonVehicles;
  if (d <= commonChance + uncommonChance) return uncommonVehicles;
  return rareVehicles;
}

const VehicleZone::TemplateList& VehicleZone::rollRarity() const { return listFor(Random::range(0, 100)); }
