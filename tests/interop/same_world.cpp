/*
 * Walks two saves in step, from the top record down through lists and nested records, and reports
 * differences as test failures under the path that led to them. Two maps, filled as records are
 * met, pair each expected object with one actual object; they show wrong sharing and keep a shared
 * record from being compared twice. A null on one side, a different class or a different list
 * length ends only that branch, so one run can report several differences.
 */
#include "interop/same_world.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <typeinfo>

namespace {

// One object serves one pair of saves. The maps hold bare addresses and own nothing, so both saves
// must outlive the walk, and entries left from an earlier walk would be taken for sharing.
class WorldComparison {
 public:
  // The order decides where a shared record is compared in full. The rich world's rifle is
  // compared at hotbarItems[0]; at equippedItem only its identity is checked.
  void world(const SaveData& e, const SaveData& a) {
    value(e.saveName, a.saveName, "saveName");
    vec(e.playerPosition, a.playerPosition, "playerPosition");
    vec(e.playerRotation, a.playerRotation, "playerRotation");
    value(e.health, a.health, "health");
    value(e.hunger, a.hunger, "hunger");
    value(e.thirst, a.thirst, "thirst");
    value(e.infection, a.infection, "infection");
    list(e.inventoryItems, a.inventoryItems, "inventoryItems", &WorldComparison::item);
    list(e.hotbarItems, a.hotbarItems, "hotbarItems", &WorldComparison::item);
    item(e.equippedItem, a.equippedItem, "equippedItem");
    list(e.equipment, a.equipment, "equipment", &WorldComparison::item);
    value(e.creativeMode, a.creativeMode, "creativeMode");
    bits(e.timeOfDay, a.timeOfDay, "timeOfDay");
    list(e.builtStructures, a.builtStructures, "builtStructures", &WorldComparison::structure);
    list(e.allVehicles, a.allVehicles, "allVehicles", &WorldComparison::vehicle);
    list(e.allVehicleSpawns, a.allVehicleSpawns, "allVehicleSpawns", &WorldComparison::vehicleSpawn);
  }

 private:
  // Inverses of each other, and both are needed. If one expected object comes back as two, the
  // first map shows it; if two expected objects A and B both come back as X, B is new to the first
  // map and only the second, holding X with A, shows it.
  std::map<const void*, const void*> expectedToActual_, actualToExpected_;

  template <class T>
  void value(const T& e, const T& a, const std::string& path) {
    EXPECT_EQ(e, a) << path;
  }

  // Compares the bit patterns, since == takes -0.0 (0x80000000) and 0.0 (0x00000000) for equal and
  // a NaN for different from itself.
  void bits(float e, float a, const std::string& path) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(e), std::bit_cast<std::uint32_t>(a)) << path << ": " << e << " vs " << a;
  }

  void vec(Vec3 e, Vec3 a, const std::string& path) {
    bits(e.x, a.x, path + ".x");
    bits(e.y, a.y, path + ".y");
    bits(e.z, a.z, path + ".z");
  }

  // True when both are objects of the same class met here for the first time, so their members need comparing.
  template <class T>
  bool firstMeeting(const std::shared_ptr<T>& e, const std::shared_ptr<T>& a, const std::string& path) {
    // Two nulls agree and pass, but still return false, so callers can use both pointers without a
    // check once this returns true.
    if (!e || !a) {
      EXPECT_EQ(e == nullptr, a == nullptr) << path << ": null on one side only";
      return false;
    }
    // The runtime classes must match exactly; a derived record in place of its base fails too. The
    // static casts of the actual record in item() and structure() rest on this.
    if (typeid(*e) != typeid(*a)) {
      ADD_FAILURE() << path << ": expected a " << typeid(*e).name() << ", got a " << typeid(*a).name();
      return false;
    }
    // Met before: only the identity is checked, because the members were compared at the first
    // meeting.
    auto seen = expectedToActual_.find(e.get());
    if (seen != expectedToActual_.end()) {
      EXPECT_EQ(seen->second, a.get()) << path << ": should be the same object as an earlier one";
      return false;
    }
    // The expected object is new here, but the actual one already has another partner.
    if (actualToExpected_.contains(a.get())) {
      ADD_FAILURE() << path << ": is an object that should not be shared";
      return false;
    }
    expectedToActual_[e.get()] = a.get();
    actualToExpected_[a.get()] = e.get();
    return true;
  }

  // A null list and an empty one are different: nullopt against a list of no entries is a failure.
  // `compare` is a pointer to the member function that handles one entry.
  template <class T, class Compare>
  void list(const std::optional<std::vector<T>>& e, const std::optional<std::vector<T>>& a, const std::string& path,
            Compare compare) {
    if (!e || !a) {
      EXPECT_EQ(e.has_value(), a.has_value()) << path << ": null on one side only";
      return;
    }
    elements(*e, *a, path, compare);
  }

  template <class T, class Compare>
  void elements(const std::vector<T>& e, const std::vector<T>& a, const std::string& path, Compare compare) {
    // ASSERT_EQ leaves only this function, so the walk goes on with the next member; without it
    // a[i] could run past the end of a shorter list.
    ASSERT_EQ(e.size(), a.size()) << path << ": entry count";
    for (std::size_t i = 0; i < e.size(); ++i) (this->*compare)(e[i], a[i], path + "[" + std::to_string(i) + "]");
  }

  void item(const std::shared_ptr<itemData>& e, const std::shared_ptr<itemData>& a, const std::string& path) {
    if (!firstMeeting(e, a, path)) return;
    value(e->id, a->id, path + ".id");
    value(e->title, a->title, path + ".title");
    value(e->type, a->type, path + ".type");
    // Only the expected side needs a dynamic cast, as firstMeeting() has shown that both have the
    // same class.
    if (auto firearm = std::dynamic_pointer_cast<FirearmItemData>(e)) {
      auto other = std::static_pointer_cast<FirearmItemData>(a);
      item(firearm->magItem, other->magItem, path + ".magItem");
      list(firearm->attachedAttachments, other->attachedAttachments, path + ".attachedAttachments",
           &WorldComparison::item);
    }
    if (auto magazine = std::dynamic_pointer_cast<MagItemData>(e))
      value(magazine->currentAmmo, std::static_pointer_cast<MagItemData>(a)->currentAmmo, path + ".currentAmmo");
  }

  void structure(const std::shared_ptr<StructureData>& e, const std::shared_ptr<StructureData>& a,
                 const std::string& path) {
    if (!firstMeeting(e, a, path)) return;
    item(e->buildItem, a->buildItem, path + ".buildItem");
    vec(e->position, a->position, path + ".position");
    vec(e->rotation, a->rotation, path + ".rotation");
    value(e->health, a->health, path + ".health");
    // Compares the optionals whole, so a null list differs from an empty one here as well.
    value(e->occupiedConnectionPoints, a->occupiedConnectionPoints, path + ".occupiedConnectionPoints");
    if (auto storage = std::dynamic_pointer_cast<StorageStructureData>(e))
      list(storage->storedItems, std::static_pointer_cast<StorageStructureData>(a)->storedItems, path + ".storedItems",
           &WorldComparison::item);
    if (auto spawner = std::dynamic_pointer_cast<SpawnerStructureData>(e))
      value(spawner->takenByPlayer, std::static_pointer_cast<SpawnerStructureData>(a)->takenByPlayer,
            path + ".takenByPlayer");
  }

  // Vehicles hold no other records but still go through firstMeeting(), so one object standing at
  // two places of the list is noticed.
  void vehicle(const std::shared_ptr<VehicleData>& e, const std::shared_ptr<VehicleData>& a, const std::string& path) {
    if (!firstMeeting(e, a, path)) return;
    value(e->title, a->title, path + ".title");
    vec(e->position, a->position, path + ".position");
    vec(e->rotation, a->rotation, path + ".rotation");
    value(e->health, a->health, path + ".health");
  }

  void vehicleSpawn(const std::shared_ptr<VehicleSpawnData>& e, const std::shared_ptr<VehicleSpawnData>& a,
                    const std::string& path) {
    if (!firstMeeting(e, a, path)) return;
    value(e->canSpawn, a->canSpawn, path + ".canSpawn");
    vec(e->position, a->position, path + ".position");
  }
};

}  // namespace

void expectSameWorld(const SaveData& expected, const SaveData& actual) { WorldComparison().world(expected, actual); }
