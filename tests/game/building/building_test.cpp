/*
 * Plays through building in a test world: structures are aimed, placed, snapped together, used,
 * broken down and loaded again, and the objects in the world are compared with the saved record.
 * The usual path is to carry an item, aim, start building, which puts up a projection that is
 * green or red, and place it, which gives the structure and its record. The inventory, spawn
 * handler and save manager are reached through shared instances. Frames have to run between a
 * change and a check wherever the game reacts only on a later update.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "building_yard.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/building/bed_script.h"
#include "game/building/connection_script.h"
#include "game/building/door_script.h"
#include "game/inventory/storage.h"

namespace {

using testing_support::LogCapture;

// The build items at hand in the yard (building_yard.h).
class Building : public testing_support::BuildingYard {
 protected:
  void SetUp() override { enterYard("builders"); }

  std::size_t recorded() const { return record().builtStructures->size(); }
  // Its pieces drawn merged with the others around it, as what never moves is.
  static bool drawnMerged(const engine::Object& structure) {
    auto pieces = structure.getAllInChildren<engine::MeshRenderer>(true);
    // all_of is true for an empty list, so a structure without any renderer has to be ruled out
    // first.
    return !pieces.empty() && std::all_of(pieces.begin(), pieces.end(), [](auto* r) { return r->isStatic(); });
  }
};

TEST_F(Building, AFoundationOnFreeGroundIsGreenAndPlacingRecordsItAndUsesTheItem) {
  auto item = carry("Foundation");
  aimAt({0, 0, 0});
  startBuilding(item);
  EXPECT_TRUE(builder().isBuilding);
  EXPECT_TRUE(green());
  frames(1);
  EXPECT_FALSE(drawnMerged(*builder().currentStructure)) << "the projection follows the aim";
  auto* foundation = placeHere();
  ASSERT_TRUE(foundation);
  frames(1);
  EXPECT_TRUE(drawnMerged(foundation->object()));
  ASSERT_EQ(recorded(), 1u);
  // front() is the foundation, the only record so far. The comparisons are of shared pointers: the
  // record holds the item's own data, and the structure holds the very record that is in the list.
  const auto& sd = record().builtStructures->front();
  EXPECT_EQ(sd->buildItem, item->data);
  EXPECT_EQ(sd->health, item->health);
  EXPECT_EQ(foundation->data, sd);
  EXPECT_EQ(foundation->object().tag(), "Structure");
  // The item has been used up: find reaching the end means the inventory no longer holds it.
  EXPECT_TRUE(std::find(Inventory::instance->items.begin(), Inventory::instance->items.end(), item) ==
              Inventory::instance->items.end());
  EXPECT_EQ(structureScript::builtCount(), 1);
}

TEST_F(Building, AProjectionOverAStructureOrThePlayerIsRed) {
  aimAt({6, 0, 0});
  startBuilding(carry("Bed"));
  placeHere();
  // A bed may stand on a foundation but not in another bed, nor around the player's feet.
  aimAt({6, 0, 0});
  startBuilding(carry("Bed"));
  EXPECT_FALSE(builder().isProjected);
  EXPECT_FALSE(green());
  EXPECT_EQ(builder().refusal, "too close");
  aimAt({20, 0, 0}, 0.5f);
  frames(20);
  EXPECT_FALSE(green());
  EXPECT_EQ(builder().refusal, "blocked");
  aimAt({20, 0, 0});
  frames(20);
  EXPECT_TRUE(green());
  EXPECT_EQ(builder().refusal, "");
  // Secondary fire gives up the projection. The one record left is the first bed's; the second was
  // never placed.
  InputManager::justFired2 = true;
  frame();
  EXPECT_FALSE(builder().isBuilding);
  EXPECT_EQ(recorded(), 1u);
}

TEST_F(Building, AWallSnapsToAWallPointAndTheHostRecordsIt) {
  auto* foundation = buildFoundation();
  auto* wall = buildOnto("Wall", {0, 0.4f, 1.5f});
  ASSERT_TRUE(wall && wall != foundation);
  ASSERT_TRUE(wall->connectionPointParent);
  EXPECT_EQ(wall->connectionPointParent->type, BuildItem::structureType::Wall);
  // A taken point is switched off, and the foundation records it by its child index, which is how
  // the right point can be switched off again after a load.
  EXPECT_FALSE(wall->connectionPointParent->object().activeSelf());
  ASSERT_TRUE(foundation->data->occupiedConnectionPoints);
  ASSERT_EQ(foundation->data->occupiedConnectionPoints->size(), 1u);
  EXPECT_EQ(foundation->data->occupiedConnectionPoints->at(0), wall->connectionPointParent->object().siblingIndex());

  // Broken down by hits, it frees the point, leaves the record and tells its listeners.
  int heard = 0;
  wall->onDestruction.add([&] { ++heard; });
  // The point is kept on its own because the wall is gone after the next frame and can no longer
  // be asked for it.
  engine::Ref<connectionScript> point = wall->connectionPointParent;
  // This hit leaves the wall standing with 1 health; the next hit of 1 brings it down, and the
  // event fires within that call, before a frame runs.
  wall->takeDamage(wall->health - 1, {});
  EXPECT_EQ(heard, 0);
  wall->takeDamage(1, {});
  EXPECT_EQ(heard, 1);
  frame();
  EXPECT_TRUE(point->object().activeSelf());
  EXPECT_TRUE(foundation->data->occupiedConnectionPoints->empty());
  EXPECT_EQ(recorded(), 1u);
}

TEST_F(Building, AWallIsRedUntilSnappedAndABrokenSnapWaitsBeforeSnappingAgain) {
  buildFoundation();
  aimAt({12, 0, 0});
  startBuilding(carry("Wall"));
  EXPECT_FALSE(builder().isProjected);
  EXPECT_FALSE(green()) << "a wall must stand on a connection point";
  EXPECT_EQ(builder().refusal, "nothing to snap to");
  aimAt({0, 0.4f, 1.5f});
  frames(20);
  ASSERT_TRUE(builder().isProjected);
  // Green in every frame, those without a physics step too.
  for (int i = 0; i < 12; ++i) {
    frame();
    EXPECT_TRUE(green()) << "frame " << i;
  }
  // The aim leaves the point: the snap breaks, and does not come back at once.
  LogCapture log;
  aimAt({12, 0, 0});
  frames(2);
  EXPECT_TRUE(log.contains("Break Projection"));
  EXPECT_FALSE(builder().isProjected);
  aimAt({0, 0.4f, 1.5f});
  // Ten frames are too few for the wait to pass, so the aim is on the point and still nothing
  // snaps; forty more are enough.
  frames(10);
  EXPECT_FALSE(builder().isProjected) << "snapping waits out the prevention time";
  frames(40);
  EXPECT_TRUE(builder().isProjected);
}

TEST_F(Building, ADoorOpensAndClosesAndAShutOneBlocksTheWay) {
  buildFoundation();
  auto* doorway = buildOnto("Doorway", {0, 0.4f, 1.5f});
  auto* door = buildOnto("Door", {0, 0.4f, 1.5f});
  ASSERT_TRUE(doorway && door);
  auto* leaf = door->get<doorScript>();
  ASSERT_TRUE(leaf);
  frames(1);
  EXPECT_TRUE(drawnMerged(doorway->object()));
  EXPECT_FALSE(drawnMerged(door->object())) << "a door swings";
  // Walkers cannot stand in a shut doorway.
  auto walkable = [this] {
    engine::NavMeshHit hit;
    // The radius of 0.2 keeps the search at the doorway itself; a wider one could find the floor
    // beside it and answer yes for a shut door.
    return engine::NavMesh::samplePosition(at({0, 0.4f, 1.5f}), hit, 0.2f, engine::NavMesh::allAreas);
  };
  frames(2);
  EXPECT_FALSE(walkable());
  LogCapture log;
  leaf->Interact(player().object());
  EXPECT_TRUE(log.contains("OpenDoor -1"));
  EXPECT_TRUE(leaf->animController->isInState("DoorOpen"));
  // Opening sets the direction to 1 and closing sets it to -1, while openness runs from 0 to 1 and
  // back within the 60 frames given each time.
  EXPECT_EQ(leaf->animController->getFloat("direction"), 1);
  frames(60);
  EXPECT_EQ(leaf->openness(), 1);
  leaf->Interact(player().object());
  EXPECT_TRUE(leaf->animController->isInState("DoorClose"));
  EXPECT_EQ(leaf->animController->getFloat("direction"), -1);
  frames(60);
  EXPECT_EQ(leaf->openness(), 0);
  EXPECT_FALSE(walkable());
}

TEST_F(Building, AStructureCarvesTheWalkableMeshUntilItIsDestroyed) {
  engine::NavMeshHit floor;
  // Finds the exact point on the mesh first, with a generous radius of 2. The later probes ask
  // within 0.3 of that point, so they fail once the box has cut it out.
  ASSERT_TRUE(engine::NavMesh::samplePosition(at({12, 0, 0}), floor, 2, engine::NavMesh::allAreas));
  auto walkable = [&] {
    engine::NavMeshHit hit;
    return engine::NavMesh::samplePosition(floor.position, hit, 0.3f, engine::NavMesh::allAreas);
  };
  EXPECT_TRUE(walkable());
  aimAt({12, 0, 0});
  startBuilding(carry("Storage Box"));
  auto* box = placeHere();
  EXPECT_FALSE(walkable());
  box->takeDamage(box->health, {});
  frames(2);
  EXPECT_TRUE(walkable());
}

TEST_F(Building, MovingAllFillsOnlyTheFreePlacesInOrderAndTheRecordFollows) {
  aimAt({10, 0, 0});
  startBuilding(carry("Storage Box"));
  auto* structure = placeHere();
  auto* box = structure->get<Storage>();
  auto* screen = structure->get<storageUIManager>();
  ASSERT_TRUE(box && screen);
  // Three places for five items, so that moving all has to stop partway.
  box->slots = 3;
  std::vector<std::shared_ptr<Item>> carried;
  for (const char* title : {"Canned Beans", "Soda", "Bandage", "Water Bottle", "Energy Bar"}) {
    auto item = catalogueItem(title)->copyItem();
    item->generateData(player().object());
    ASSERT_TRUE(Inventory::instance->addItem(item)) << title;
    carried.push_back(item);
  }
  box->Interact(player().object());
  EXPECT_TRUE(box->isOpen);
  // true moves from the backpack into the box, false the other way.
  screen->moveAll(true);
  ASSERT_EQ(box->items, (std::vector<std::shared_ptr<Item>>{carried[0], carried[1], carried[2]}));
  auto record = std::dynamic_pointer_cast<StorageStructureData>(structure->data);
  ASSERT_TRUE(record && record->storedItems);
  EXPECT_EQ(*record->storedItems, (ItemList{carried[0]->data, carried[1]->data, carried[2]->data}));
  EXPECT_FALSE(box->addItem(carried[3]));
  // Out again into a backpack with one place left: the first comes out, the others stay.
  auto& backpack = *Inventory::instance;
  // The backpack still holds the two items that did not fit. Sodas fill it up to one free place,
  // so exactly one item can come back.
  while (static_cast<int>(backpack.items.size()) < backpack.space - 1) {
    auto filler = catalogueItem("Soda")->copyItem();
    filler->generateData(player().object());
    ASSERT_TRUE(backpack.addItem(filler));
  }
  screen->moveAll(false);
  EXPECT_EQ(box->items, (std::vector<std::shared_ptr<Item>>{carried[1], carried[2]}));
  EXPECT_EQ(record->storedItems->size(), 2u);
  box->Interact(player().object());
  EXPECT_FALSE(box->isOpen);
}

TEST_F(Building, ABuildItemOfUnknownFunctionalityGivesNoRecord) {
  auto item = carry("Foundation");
  // Casting 7 makes a functionality that has no kind of record; the call must log and return
  // nothing instead of adding an empty entry. A null item is turned away as well.
  item->_functionality = static_cast<BuildItem::functionality>(7);
  LogCapture log;
  engine::Object* go = engine::Runtime::current().create("Odd");
  EXPECT_FALSE(SaveLoadManager::instance->structures.addStructure(item, go));
  EXPECT_TRUE(log.contains("NULL DATA"));
  EXPECT_FALSE(SaveLoadManager::instance->structures.addStructure(nullptr, go));
  EXPECT_EQ(recorded(), 0u);
}

TEST_F(Building, ClaimingASecondBedReleasesTheFirst) {
  aimAt({10, 0, 0});
  startBuilding(carry("Bed"));
  auto* first = placeHere()->get<BedScript>();
  aimAt({-10, 0, 0});
  startBuilding(carry("Bed"));
  auto* second = placeHere()->get<BedScript>();
  ASSERT_TRUE(first && second && first != second);
  // Using a free bed claims it and using one's own gives it up. There is a single spawn point, so
  // claiming the second bed has to clear the first one's flag and name too.
  first->Interact(player().object());
  EXPECT_TRUE(first->data->takenByPlayer);
  EXPECT_EQ(first->interactName, "Owned Bed");
  second->Interact(player().object());
  EXPECT_FALSE(first->data->takenByPlayer);
  EXPECT_EQ(first->interactName, "Bed");
  EXPECT_TRUE(second->data->takenByPlayer);
  EXPECT_EQ(SpawnHandler::instance->spawnPoint.get(), &second->object());
  second->Interact(player().object());
  EXPECT_FALSE(SpawnHandler::instance->spawnPoint);
  // A claimed bed broken down leaves no spawn point behind.
  first->Interact(player().object());
  first->structure->takeDamage(first->structure->health, {});
  frame();
  EXPECT_FALSE(SpawnHandler::instance->spawnPoint);
  second->Interact(player().object());
  EXPECT_EQ(SpawnHandler::instance->spawnPoint.get(), &second->object());
}

TEST_F(Building, ABoxsContentsAndAClaimedBedComeBackWithTheWorld) {
  aimAt({10, 0, 0});
  startBuilding(carry("Storage Box"));
  auto* box = placeHere()->get<Storage>();
  ASSERT_TRUE(box);
  auto beans = catalogueItem("Canned Beans")->copyItem();
  auto soda = catalogueItem("Soda")->copyItem();
  beans->generateData(player().object());
  soda->generateData(player().object());
  ASSERT_TRUE(box->addItem(beans));
  ASSERT_TRUE(box->addItem(soda));
  aimAt({-10, 0, 0});
  startBuilding(carry("Bed"));
  placeHere()->get<BedScript>()->Interact(player().object());
  // A foundation hit below full health, with a wall on one of its points.
  auto* foundation = buildFoundation();
  auto* wall = buildOnto("Wall", {0, 0.4f, 1.5f});
  // Copied to a plain number now, because the wall and foundation pointers do not outlive the
  // reload below.
  int occupied = wall->connectionPointParent->object().siblingIndex();
  foundation->takeDamage(100, {});
  foundation->data->occupiedConnectionPoints->push_back(99);  // no such child: skipped on load
  // A third structure whose build item left the catalogue.
  auto lost = std::make_shared<StructureData>();
  lost->buildItem = std::make_shared<itemData>();
  lost->buildItem->type = "BuildItem";
  lost->buildItem->title = "Watchtower";
  record().builtStructures->push_back(lost);
  ASSERT_TRUE(SaveLoadManager::instance->updateSave());

  LogCapture log;
  // Entering the same world again builds it from what was just saved, so the values checked below
  // have made the round trip.
  enter("builders");
  ASSERT_TRUE(finishLoading());
  EXPECT_TRUE(log.contains("Watchtower"));
  // Box, bed, foundation, wall and the Watchtower: the last cannot be built, yet its record is
  // kept, so saving again would not lose it.
  EXPECT_EQ(record().builtStructures->size(), 5u);
  structureScript* restoredFoundation = nullptr;
  for (auto* s : engine::Runtime::current().findAll<structureScript>())
    if (s->type == BuildItem::structureType::Foundation) restoredFoundation = s;
  ASSERT_TRUE(restoredFoundation);
  // The hit of 100 survives the load: 800 at full health has become 700.
  EXPECT_EQ(restoredFoundation->health, 700);
  for (engine::Object* child : restoredFoundation->object().children())
    if (child->get<connectionScript>()) {
      // Only the wall's point may be switched off; the stray index 99 must not disturb the others.
      EXPECT_EQ(child->activeSelf(), child->siblingIndex() != occupied) << child->name();
    }
  auto* restoredBox = engine::Runtime::current().findFirst<Storage>();
  ASSERT_TRUE(restoredBox);
  ASSERT_EQ(restoredBox->items.size(), 2u);
  EXPECT_EQ(restoredBox->items[0]->title, beans->title);
  EXPECT_EQ(restoredBox->items[1]->title, soda->title);
  auto* bed = engine::Runtime::current().findFirst<BedScript>();
  ASSERT_TRUE(bed);
  EXPECT_TRUE(bed->taken);
  EXPECT_EQ(bed->interactName, "Owned Bed");
  EXPECT_EQ(SpawnHandler::instance->spawnPoint.get(), &bed->object());
}

// One click, one action: the click that places a structure throws no punch, so F right after it works.
TEST_F(Building, TheClickThatPlacesThrowsNoPunch) {
  aimAt({14, 0, 0});
  startBuilding(carry("Foundation"));
  ASSERT_TRUE(green());
  auto& input = engine::Runtime::current().service<engine::Input>();
  // The button stays down for all 20 frames, well past the placing. The loop looks for a punch in
  // each of them, since one could be over before the last frame.
  input.mouseButtonChanged(0, true);
  bool punched = false;
  for (int i = 0; i < 20; ++i) {
    frame();
    punched = punched || player().attacking;
  }
  input.mouseButtonChanged(0, false);
  frame();
  EXPECT_FALSE(builder().isBuilding) << "placed";
  EXPECT_FALSE(punched) << "the held click also threw a punch";
}

// The storage screen takes the mouse as the inventory screen does: the pointer is free and shown, the view
// stays put while it moves, a click is no punch, and the touch buttons make way until it closes.
TEST_F(Building, TheStorageScreenFreesThePointerAndLocksLookUntilItCloses) {
  aimAt({16, 0, 0});
  startBuilding(carry("Storage Box"));
  placeHere();
  // Aims again, now at the box itself and 0.3 above the ground, so that it becomes the player's
  // target for F.
  aimAt({16, 0.3f, 0}, 1.8f);
  frames(2);
  ASSERT_TRUE(player().target) << "the box under the crosshair";
  engine::Object& touchButtons = *player().defaultAndroidCanvas;
  touchButtons.setActive(true);  // as the touch scheme or the setting shows them
  auto& input = engine::Runtime::current().service<engine::Input>();
  pressKey(engine::Key::F);
  auto* box = engine::Runtime::current().findFirst<Storage>();
  ASSERT_TRUE(box && box->isOpen);
  EXPECT_EQ(input.cursorLock, engine::CursorLockMode::None);
  EXPECT_TRUE(input.cursorVisible);
  EXPECT_TRUE(player().LookLocked);
  EXPECT_FALSE(touchButtons.activeSelf());
  // The yaw is read before the mouse moves by 300 and clicks; neither may reach the player while
  // the screen is open.
  float yaw = player().object().eulerAngles().y;
  input.mouseMovedBy({300, 0});
  input.mouseButtonChanged(0, true);
  frame();
  input.mouseButtonChanged(0, false);
  frames(3);
  EXPECT_FLOAT_EQ(player().object().eulerAngles().y, yaw) << "the mouse turned the view";
  EXPECT_FALSE(player().attacking) << "the click punched";
  // The same key closes the screen, and what opening it changed has to be back: a locked, hidden
  // pointer, a free view and the touch buttons.
  pressKey(engine::Key::F);
  EXPECT_FALSE(box->isOpen);
  EXPECT_EQ(input.cursorLock, engine::CursorLockMode::Locked);
  EXPECT_FALSE(input.cursorVisible);
  EXPECT_FALSE(player().LookLocked);
  EXPECT_TRUE(touchButtons.activeSelf());
}

}  // namespace

