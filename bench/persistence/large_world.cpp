/*
 * Builds a synthetic save whose content depends only on the scale: kinds, titles, places and
 * values come from the loop index, with no randomness, so sizes and timings can be compared
 * between runs. One serial counter is passed by reference through the helpers, which raise it
 * before each item record, so the item ids stay distinct across the whole world.
 */
#include "large_world.h"

#include <array>
#include <string>

namespace {

constexpr int structureCount = 20000;
constexpr int storageEvery = 40;  // 500 boxes
constexpr int itemsPerStorage = 10;
constexpr int bedEvery = 100;  // 200 beds
constexpr int vehicleCount = 1000;
constexpr int carriedCount = 500;

constexpr std::array structureTitles{"Wood Foundation", "Wood Wall", "Wood Roof", "Doorway", "Stone Wall"};
constexpr std::array lootTitles{"Tinned Beans", "Water Bottle", "Bandage", "Nails", "Rope", "Cloth"};

template <class T>
std::shared_ptr<T> record(const std::string& title, const std::string& type, int serial) {
  auto item = std::make_shared<T>();
  item->id = title + ".ID:" + std::to_string(-serial) + ".Time:Wednesday, 23 December 2026.07:56:12";
  item->title = title;
  item->type = type;
  return item;
}

std::shared_ptr<StructureData> structure(int i, int& serial) {
  std::shared_ptr<StructureData> built;
  std::string title = structureTitles[static_cast<std::size_t>(i) % structureTitles.size()];
  // Boxes fall on multiples of 40 and beds on 1, 101, 201 and so on; the first are even and the
  // second odd, so the two cases never compete for an index.
  if (i % storageEvery == 0) {
    auto box = std::make_shared<StorageStructureData>();
    box->storedItems.emplace();
    for (int k = 0; k < itemsPerStorage; ++k)
      box->storedItems->push_back(
          record<itemData>(lootTitles[static_cast<std::size_t>(k) % lootTitles.size()], "ConsumableItem", ++serial));
    built = box;
    title = "Storage Box";
  } else if (i % bedEvery == 1) {
    auto bed = std::make_shared<SpawnerStructureData>();
    bed->takenByPlayer = i == 1;
    built = bed;
    title = "Bed";
  } else {
    built = std::make_shared<StructureData>();
  }
  built->buildItem = record<itemData>(title, "BuildItem", ++serial);
  // Rows of 200 along x, 2.5 m apart, with seven heights in turn: i = 405 stands at x 12.5, y 18,
  // z 5. A larger scale adds rows along z instead of stacking copies.
  built->position = {static_cast<float>(i % 200) * 2.5f, static_cast<float>(i % 7) * 3.0f, static_cast<float>(i / 200) * 2.5f};
  built->rotation = {0, static_cast<float>(i % 4) * 90.0f, 0};
  built->health = 100 + i % 400;
  // The first number is 0 to 3 and the second 4 to 6, so a structure never lists the same point
  // twice.
  built->occupiedConnectionPoints = std::vector<int>{i % 4, 4 + i % 3};
  return built;
}

std::shared_ptr<itemData> carried(int i, int& serial) {
  // Of every five carried items one is a gun, one a loose magazine and three are loot. A gun takes
  // three serials: its own, its magazine's and its sight's.
  if (i % 5 == 0) {
    auto gun = record<FirearmItemData>("M4", "FirearmItem", ++serial);
    gun->magItem = record<MagItemData>("STANAG", "MagazineItem", ++serial);
    gun->magItem->currentAmmo = i % 31;
    // The two nulls are empty attachment slots, which the save has to keep along with the filled
    // one.
    gun->attachedAttachments = ItemList{record<itemData>("Red Dot", "AttachmentItem", ++serial), nullptr, nullptr};
    return gun;
  }
  if (i % 5 == 1) {
    auto magazine = record<MagItemData>("STANAG", "MagazineItem", ++serial);
    magazine->currentAmmo = 30;
    return magazine;
  }
  return record<itemData>(lootTitles[static_cast<std::size_t>(i) % lootTitles.size()], "ConsumableItem", ++serial);
}

}  // namespace

std::shared_ptr<SaveData> largeWorld(int scale) {
  int serial = 0;
  auto world = std::make_shared<SaveData>();
  world->saveName = "large";
  world->playerPosition = {250, 12, 125};
  world->timeOfDay = 17.5f;
  world->inventoryItems.emplace();
  for (int i = 0; i < carriedCount * scale; ++i) world->inventoryItems->push_back(carried(i, serial));
  // Index 0 is a gun, and the inventory, the equipped slot and the hotbar point to that one
  // record. The scale must be at least 1, or there is no front item to take.
  world->equippedItem = world->inventoryItems->front();
  world->hotbarItems = ItemList{world->equippedItem, nullptr};
  world->equipment = ItemList{nullptr, nullptr, nullptr, nullptr, record<itemData>("Hiking Backpack", "BackpackItem", ++serial)};
  world->builtStructures.emplace();
  for (int i = 0; i < structureCount * scale; ++i) world->builtStructures->push_back(structure(i, serial));
  world->allVehicles.emplace();
  world->allVehicleSpawns.emplace();
  for (int i = 0; i < vehicleCount * scale; ++i) {
    auto vehicle = std::make_shared<VehicleData>();
    vehicle->title = i % 2 ? "Pickup Truck" : "Quad Bike";
    vehicle->position = {static_cast<float>(i) * 4.0f, 1.0f, -static_cast<float>(i) * 3.0f};
    vehicle->rotation = {0, static_cast<float>(i % 360), 0};
    // Runs from 1000 down to 1 and starts again, so no vehicle is saved with zero health.
    vehicle->health = 1000 - i % 1000;
    world->allVehicles->push_back(vehicle);
    auto spawn = std::make_shared<VehicleSpawnData>();
    spawn->canSpawn = i % 3 == 0;
    // The spawn point lies half a metre below the vehicle of the same index, at the same x and z.
    spawn->position = {static_cast<float>(i) * 4.0f, 0.5f, -static_cast<float>(i) * 3.0f};
    world->allVehicleSpawns->push_back(spawn);
  }
  return world;
}
