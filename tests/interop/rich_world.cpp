/*
 * Builds one save by hand, giving a fresh but equal graph of records on each call. Small factories
 * each fill one record, and richWorld() hangs the results into the lists of a SaveData, in places
 * the same pointer twice, so sharing is part of the data. The encoded bytes are pinned by a golden
 * file and the values are repeated in the C# twin, so changing a value, the order of entries or a
 * shared pointer means changing those too.
 */
#include "interop/rich_world.h"

#include <limits>
#include <string>

namespace {

// Rocks in the crate, each a record of its own, with ids from Rock.ID:0 to Rock.ID:599.
constexpr int crateSize = 600;

std::shared_ptr<itemData> item(std::string id, std::string title, std::string type) {
  auto record = std::make_shared<itemData>();
  record->id = std::move(id);
  record->title = std::move(title);
  record->type = std::move(type);
  return record;
}

std::shared_ptr<MagItemData> mag(std::string id, int ammo) {
  auto record = std::make_shared<MagItemData>();
  record->id = std::move(id);
  record->title = "STANAG";
  record->type = "MagazineItem";
  record->currentAmmo = ammo;
  return record;
}

// The magazine is held by pointer, not copied, so the one passed in can also sit in an inventory
// list; null leaves the firearm without one.
std::shared_ptr<FirearmItemData> firearm(std::string id, std::string title, std::shared_ptr<MagItemData> magItem,
                                         ItemList attachments) {
  auto record = std::make_shared<FirearmItemData>();
  record->id = std::move(id);
  record->title = std::move(title);
  record->type = "FirearmItem";
  record->magItem = std::move(magItem);
  record->attachedAttachments = std::move(attachments);
  return record;
}

// T is StructureData or a class derived from it; members only the derived class has are left for
// the caller to set. Leaving out `occupied` gives a list that is present but empty, which is not
// the same as a null list.
template <class T>
std::shared_ptr<T> structure(std::shared_ptr<itemData> buildItem, Vec3 position, Vec3 rotation, int health,
                             std::vector<int> occupied = {}) {
  auto record = std::make_shared<T>();
  record->buildItem = std::move(buildItem);
  record->position = position;
  record->rotation = rotation;
  record->health = health;
  record->occupiedConnectionPoints = std::move(occupied);
  return record;
}

std::shared_ptr<VehicleData> vehicle(std::string title, Vec3 position, Vec3 rotation, int health) {
  auto record = std::make_shared<VehicleData>();
  record->title = std::move(title);
  record->position = position;
  record->rotation = rotation;
  record->health = health;
  return record;
}

std::shared_ptr<VehicleSpawnData> vehicleSpawn(bool canSpawn, Vec3 position) {
  auto record = std::make_shared<VehicleSpawnData>();
  record->canSpawn = canSpawn;
  record->position = position;
  return record;
}

}  // namespace

std::shared_ptr<SaveData> richWorld() {
  // Reached by two ways: as inventoryItems[1] and as the rifle's magItem.
  auto magazine = mag("STANAG.ID:17.Time:Wednesday, 23 December 2026.07:56:12", 30);
  auto spareMag = mag("STANAG.ID:18.Time:Wednesday, 23 December 2026.07:57:40", 0);
  // The nulls hold their places in the list, so it has three entries with only the first filled.
  auto rifle = firearm("M4.ID:9", "M4", magazine, {item("Red Dot.ID:5", "Red Dot", "AttachmentItem"), nullptr, nullptr});
  auto pistol = firearm("Glock.ID:11", "Glock", nullptr, {nullptr, nullptr, nullptr});

  auto world = std::make_shared<SaveData>();
  world->saveName = "Ödland – 灰の森 🌲";
  // Values that a plain == or a rounding writer would lose: -0.0f equals 0 but has its sign bit
  // set, and 1e-40f lies below the smallest normal float, about 1.18e-38.
  world->playerRotation = {-0.0f, 271.25f, 1e-40f};
  world->health = 73;
  world->hunger = 0;
  world->thirst = -1;
  world->infection = std::numeric_limits<int>::max();
  world->inventoryItems = ItemList{item("Bandage.ID:-4242", "Bandage", "ConsumableItem"), magazine, nullptr, pistol,
                                   spareMag};
  world->hotbarItems = ItemList{rifle, nullptr};
  // The same pointer as hotbarItems[0]; an equal copy would break the sharing that the interop
  // test checks after loading.
  world->equippedItem = rifle;
  world->equipment = ItemList{item("Ёлка.ID:3", "Ёлка Beanie ☃", "HatItemScript"), nullptr, nullptr,
                              item("", "Cargo Pants", "ClothingItem"),
                              item("Pack.ID:4", "Hiking Backpack", "BackpackItem")};
  world->creativeMode = true;
  world->timeOfDay = 13.75f;
  // lowest() is the most negative float, while min() would be the smallest positive normal one;
  // denorm_min() is smaller still.
  world->allVehicles = {{
      vehicle("Pickup Truck", {12.5f, 1.0f, -40.0f}, {0, 45, 0}, 850),
      vehicle("", {-999, -999, -999}, {}, 0),
      vehicle("Квадроцикл «Ш»", {359.9f, 0, -180},
              {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
               std::numeric_limits<float>::denorm_min()},
              -20),
  }};
  world->allVehicleSpawns = {{vehicleSpawn(true, {100, 2, -50}), vehicleSpawn(false, {-999, -999, -999})}};

  auto box = structure<StorageStructureData>(item("Storage Box.ID:101", "Storage Box", "BuildItem"), {11, 0.5f, -3}, {},
                                             120);
  // spareMag is also inventoryItems[4], so this record is shared between the player's inventory
  // and a structure.
  box->storedItems = ItemList{item("Nails.ID:7", "Nails", "Item"), spareMag, nullptr,
                              item("Beans.ID:8", "Tinned Beans", "ConsumableItem")};
  auto emptyBox = structure<StorageStructureData>(item("Storage Box.ID:102", "Storage Box", "BuildItem"),
                                                  {12, 0.5f, -3}, {}, 1);
  auto crate = structure<StorageStructureData>(item("Crate.ID:103", "Crate", "BuildItem"), {13, 0.5f, -3}, {}, 60);
  // structure() makes the list present whatever it is given, so a null one has to be set
  // afterwards.
  crate->occupiedConnectionPoints = std::nullopt;
  // Makes the list present and empty first; push_back through an optional without a value would be
  // undefined.
  crate->storedItems.emplace();
  for (int i = 0; i < crateSize; ++i) crate->storedItems->push_back(item("Rock.ID:" + std::to_string(i), "Rock", "Item"));
  auto bed = structure<SpawnerStructureData>(item("Bed.ID:104", "Bed", "BuildItem"), {10, 0.25f, -2}, {0, 180, 0}, 80,
                                             {1});
  bed->takenByPlayer = true;
  // The entries are pointers to the base class, but box, crate and bed keep their own runtime
  // classes, which the comparison checks.
  world->builtStructures = {{
      structure<StructureData>(item("Wood Foundation.ID:100", "Wood Foundation", "BuildItem"), {10.5f, 0, -3.25f},
                               {0, 90, 0}, 500, {0, 3, 7}),
      box,
      emptyBox,
      crate,
      bed,
      structure<StructureData>(item("Стена.ID:105", "Стена", "BuildItem"), {10.5f, 1.5f, -1.25f}, {}, 250),
  }};
  return world;
}
