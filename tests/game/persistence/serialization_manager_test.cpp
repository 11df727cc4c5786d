/*
 * Takes worlds through SerializationManager to disk and back, and checks what survives, what is
 * replaced and what is refused. Plain round trips compare values, nulls, runtime classes and
 * shared objects. For damaged input, a valid world is encoded and read into a Graph, altered
 * there, written out again and given to Load, which must return nothing and log a reason. Values
 * that are readable but impossible take a third way: the load succeeds, with a default and a
 * warning in their place. The fixture's error list is shared by all loads of a test, so loops
 * clear it before each load they judge.
 */
#include "game/persistence/serialization_manager.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>

#include "common/quat.h"
#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "game/persistence/save_codec.h"
#include "persistence_fixture.h"

namespace {

// Makes a plain itemData whatever the type string says; the string is only stored. The id is built
// from the title, so "Apple" gets "Apple.ID:1".
std::shared_ptr<itemData> item(const std::string& title, const std::string& type) {
  auto i = std::make_shared<itemData>();
  i->id = title + ".ID:1";
  i->title = title;
  i->type = type;
  return i;
}

// Compares bit patterns because == is too lax for a storage test: it takes -0.0f and 0.0f as
// equal. It would also call a NaN unequal to itself.
bool sameBits(Vec3 a, Vec3 b) {
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
         std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

}  // namespace

// Lists that were never set must come back unset, not as empty lists, since the two states mean
// different things to whoever fills the gaps later.
TEST_F(PersistenceTest, DefaultRecordRoundTripsWithNoLists) {
  SaveData fresh;
  fresh.saveName = "World";
  ASSERT_TRUE(SerializationManager::save("World", fresh));
  auto loaded = SerializationManager::Load("World");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->saveName, "World");
  EXPECT_TRUE(sameBits(loaded->playerPosition, Vec3(-999, -999, -999)));
  EXPECT_EQ(loaded->playerRotation, Vec3(0, 0, 0));
  EXPECT_EQ(loaded->health, 100);
  EXPECT_EQ(loaded->hunger, 100);
  EXPECT_EQ(loaded->thirst, 100);
  EXPECT_EQ(loaded->infection, 100);
  EXPECT_FALSE(loaded->creativeMode);
  EXPECT_EQ(loaded->timeOfDay, 0.0f);
  EXPECT_FALSE(loaded->inventoryItems || loaded->hotbarItems || loaded->equipment || loaded->builtStructures ||
               loaded->allVehicles || loaded->allVehicleSpawns);
  EXPECT_FALSE(loaded->equippedItem);
  EXPECT_TRUE(errors.empty());
}

// One world holds the cases that are easy to lose: null slots, lists that are unset or full of
// nulls, derived records behind base pointers, and one record reached by two paths. The second
// half follows the same order as the first, so a new member needs a line in both.
TEST_F(PersistenceTest, RichWorldKeepsEveryValueNullAndSharedRecord) {
  SaveData w;
  w.saveName = "Ünïcode wörld ✓";
  // The smallest denormal, a negative zero and a number that float must round are values that
  // flushing, normalising or printing too few digits would change.
  w.playerPosition = {std::numeric_limits<float>::denorm_min(), -0.0f, 123456.789f};
  w.playerRotation = {0, 271.5f, 0};
  w.health = 50;
  w.hunger = -3;
  w.thirst = 0;
  w.infection = 7;
  w.creativeMode = true;
  w.timeOfDay = 13.25f;

  auto mag = std::make_shared<MagItemData>();
  mag->title = "Rifle Mag";
  mag->type = "MagazineItem";
  mag->currentAmmo = 17;
  auto rifle = std::make_shared<FirearmItemData>();
  rifle->title = "Rifle";
  rifle->type = "FirearmItem";
  // The magazine is also the first inventory item, so after loading both paths must lead to one
  // object. The rifle is shared in the same way by the hotbar and equippedItem.
  rifle->magItem = mag;
  rifle->attachedAttachments = ItemList{nullptr, item("Silencer", "AttachmentItem"), nullptr};
  auto bareGun = std::make_shared<FirearmItemData>();
  // A list of three nulls differs from no list at all; this gun must come back with three empty
  // slots.
  bareGun->attachedAttachments = ItemList(3);
  w.inventoryItems = ItemList{mag, item("Apple", "ConsumableItem"), bareGun};
  w.hotbarItems = ItemList{rifle, nullptr};
  w.equippedItem = rifle;
  w.equipment = ItemList{item("Cap", "HatItemScript"), nullptr, nullptr, nullptr, item("Bag", "BackpackItem")};

  auto box = std::make_shared<StorageStructureData>();
  box->buildItem = item("Box", "BuildItem");
  box->position = {1, 2, 3};
  box->health = 200;
  box->occupiedConnectionPoints = {0, 5};
  box->storedItems = ItemList{item("Stone", "Item"), nullptr};
  // storedItems stays unset here, in contrast to the first box, whose list holds an item and a
  // null.
  auto emptyBox = std::make_shared<StorageStructureData>();
  auto bed = std::make_shared<SpawnerStructureData>();
  bed->takenByPlayer = true;
  // A structure of the base class, to show that loading does not turn it into one of the derived
  // kinds.
  auto wall = std::make_shared<StructureData>();
  w.builtStructures = std::vector<std::shared_ptr<StructureData>>{box, emptyBox, bed, wall};
  auto car = std::make_shared<VehicleData>();
  car->title = "Sedan";
  car->rotation = {0, 90, 0};
  car->health = 1000;
  w.allVehicles = std::vector<std::shared_ptr<VehicleData>>{car};
  auto point = std::make_shared<VehicleSpawnData>();
  point->canSpawn = true;
  point->position = {-999, -999, -999};
  w.allVehicleSpawns = std::vector<std::shared_ptr<VehicleSpawnData>>{point, nullptr};

  ASSERT_TRUE(SerializationManager::save("rich", w));
  auto l = SerializationManager::Load("rich");
  ASSERT_TRUE(l);
  EXPECT_EQ(l->saveName, w.saveName);
  EXPECT_TRUE(sameBits(l->playerPosition, w.playerPosition));
  EXPECT_EQ(l->playerRotation, w.playerRotation);
  // The tuples are compared exactly, which suits timeOfDay because 13.25 has an exact float value.
  EXPECT_EQ(std::tie(l->health, l->hunger, l->thirst, l->infection, l->creativeMode, l->timeOfDay),
            std::tie(w.health, w.hunger, w.thirst, w.infection, w.creativeMode, w.timeOfDay));

  ASSERT_EQ(l->inventoryItems->size(), 3u);
  // The list holds pointers to itemData, so the cast succeeds only if the loader created the
  // derived class again.
  auto lMag = std::dynamic_pointer_cast<MagItemData>((*l->inventoryItems)[0]);
  ASSERT_TRUE(lMag);
  EXPECT_EQ(lMag->currentAmmo, 17);
  EXPECT_EQ((*l->inventoryItems)[1]->id, "Apple.ID:1");
  auto lBare = std::dynamic_pointer_cast<FirearmItemData>((*l->inventoryItems)[2]);
  ASSERT_TRUE(lBare && lBare->attachedAttachments);
  EXPECT_EQ(*lBare->attachedAttachments, ItemList(3));  // every slot still null
  EXPECT_FALSE(lBare->magItem);
  EXPECT_TRUE(lBare->title.empty());

  ASSERT_EQ(l->hotbarItems->size(), 2u);
  EXPECT_EQ(l->equippedItem, (*l->hotbarItems)[0]);  // one object, not two equal ones
  EXPECT_FALSE((*l->hotbarItems)[1]);
  auto lRifle = std::dynamic_pointer_cast<FirearmItemData>(l->equippedItem);
  ASSERT_TRUE(lRifle);
  // Pointer equality: ammunition used up through the rifle must also show in the magazine listed
  // in the inventory.
  EXPECT_EQ(lRifle->magItem, lMag);
  ASSERT_EQ(lRifle->attachedAttachments->size(), 3u);
  EXPECT_EQ((*lRifle->attachedAttachments)[1]->title, "Silencer");
  EXPECT_FALSE((*lRifle->attachedAttachments)[0]);
  ASSERT_EQ(l->equipment->size(), 5u);
  EXPECT_EQ((*l->equipment)[4]->type, "BackpackItem");
  EXPECT_FALSE((*l->equipment)[3]);

  ASSERT_EQ(l->builtStructures->size(), 4u);
  auto lBox = std::dynamic_pointer_cast<StorageStructureData>((*l->builtStructures)[0]);
  ASSERT_TRUE(lBox);
  EXPECT_EQ(lBox->buildItem->title, "Box");
  EXPECT_EQ(lBox->position, Vec3(1, 2, 3));
  EXPECT_EQ(lBox->health, 200);
  EXPECT_EQ(lBox->occupiedConnectionPoints, (std::vector<int>{0, 5}));
  ASSERT_EQ(lBox->storedItems->size(), 2u);
  EXPECT_EQ((*lBox->storedItems)[0]->title, "Stone");
  auto lEmptyBox = std::dynamic_pointer_cast<StorageStructureData>((*l->builtStructures)[1]);
  ASSERT_TRUE(lEmptyBox);
  EXPECT_FALSE(lEmptyBox->storedItems);  // null stays null
  EXPECT_FALSE(lEmptyBox->buildItem);
  auto lBed = std::dynamic_pointer_cast<SpawnerStructureData>((*l->builtStructures)[2]);
  ASSERT_TRUE(lBed);
  EXPECT_TRUE(lBed->takenByPlayer);
  auto lWall = (*l->builtStructures)[3];
  EXPECT_FALSE(std::dynamic_pointer_cast<StorageStructureData>(lWall) || std::dynamic_pointer_cast<SpawnerStructureData>(lWall));
  EXPECT_EQ(lWall->occupiedConnectionPoints, std::vector<int>{});

  ASSERT_EQ(l->allVehicles->size(), 1u);
  EXPECT_EQ((*l->allVehicles)[0]->title, "Sedan");
  EXPECT_EQ((*l->allVehicles)[0]->rotation, Vec3(0, 90, 0));
  EXPECT_EQ((*l->allVehicles)[0]->health, 1000);
  ASSERT_EQ(l->allVehicleSpawns->size(), 2u);
  EXPECT_TRUE((*l->allVehicleSpawns)[0]->canSpawn);
  EXPECT_TRUE(sameBits((*l->allVehicleSpawns)[0]->position, Vec3(-999, -999, -999)));
  EXPECT_FALSE((*l->allVehicleSpawns)[1]);
}

TEST_F(PersistenceTest, SavingTwiceLeavesOneFileWithTheSecondRecord) {
  SaveData first, second;
  first.health = 1;
  second.health = 2;
  ASSERT_TRUE(SerializationManager::save("w", first));
  // The second save finds a file of the same name and must replace it, so the health of 1 gives
  // way to 2.
  ASSERT_TRUE(SerializationManager::save("w", second));
  // The temporary file lives in a folder, which the world list does not take for a world.
  EXPECT_EQ(saveFiles(), std::vector<std::string>{"w.save"});
  EXPECT_EQ(SerializationManager::Load("w")->health, 2);
}

// A missing world is an ordinary answer, not a failure: Load returns nothing without logging an
// error, and Delete reports success because the wanted state already holds.
TEST_F(PersistenceTest, MissingFileLoadsAsNothingSilentlyAndDeletesAsDone) {
  EXPECT_FALSE(SerializationManager::Load("nowhere"));
  EXPECT_TRUE(SerializationManager::Delete("nowhere"));
  EXPECT_TRUE(errors.empty());

  ASSERT_TRUE(SerializationManager::save("gone", SaveData{}));
  EXPECT_TRUE(SerializationManager::Delete("gone"));
  EXPECT_TRUE(saveFiles().empty());
}

// With no name given, only the extension is left as the file name. Such a record is saved, not
// refused.
TEST_F(PersistenceTest, UnnamedRecordIsWrittenToDotSave) {
  SaveData::setCurrent(std::make_shared<SaveData>());
  const SaveData& current = *SaveData::current();
  ASSERT_TRUE(SerializationManager::save(current.saveName, current));
  EXPECT_EQ(saveFiles(), std::vector<std::string>{".save"});
  EXPECT_EQ(SerializationManager::savePath(""), (saveFolder() / ".save").string());
}

// A name must be one plain path component. Both kinds of slash are refused, whatever the platform
// uses. With the extension added, "." and ".." would merely become "..save" and "...save", but
// they are refused as well. Saving, loading and deleting must agree on this.
TEST_F(PersistenceTest, NamesThatLeaveTheSaveFolderAreRefused) {
  for (std::string name : {"../escape", "a/b", "a\\b", ".", "..", "/abs"}) {
    EXPECT_FALSE(SerializationManager::save(name, SaveData{})) << name;
    EXPECT_FALSE(SerializationManager::Load(name)) << name;
    EXPECT_FALSE(SerializationManager::Delete(name)) << name;
  }
  EXPECT_TRUE(saveFiles().empty());
  EXPECT_FALSE(std::filesystem::exists(saveFolder().parent_path() / "escape.save"));
}

// current() creates a record when there is none and then returns the same object each time, so
// callers can change it in place. The test compares pointers, as two fresh records would look
// alike.
TEST_F(PersistenceTest, CurrentIsMadeOnFirstReadAndKeptAgainstNull) {
  SaveData::setCurrent(nullptr);  // ignored: whatever was stored stays
  auto first = SaveData::current();
  ASSERT_TRUE(first);
  EXPECT_EQ(SaveData::current(), first);
  SaveData::setCurrent(nullptr);
  EXPECT_EQ(SaveData::current(), first);
  auto other = std::make_shared<SaveData>();
  SaveData::setCurrent(other);
  EXPECT_EQ(SaveData::current(), other);
}

// The kit takes the place of the old contents instead of being appended. Comparing the lists
// compares pointers, so the very records given must arrive, in their order.
TEST_F(PersistenceTest, BonusKitReplacesTheBackpackInOrder) {
  SaveData w;
  w.inventoryItems = ItemList{item("Old", "Item")};
  ItemList kit{item("Knife", "WeaponItem"), item("Water", "ConsumableItem")};
  w.giveBonusKit(kit);
  EXPECT_EQ(*w.inventoryItems, kit);
}

TEST_F(PersistenceTest, QuatSurrogateKeepsAllFourMembers) {
  auto formatter = SerializationManager::GetBinaryFormatter();
  const auto* surrogate = formatter.surrogateSelector.getSurrogate<Quat>();
  ASSERT_TRUE(surrogate);
  engine::nrbf::SerializationInfo info;
  // The squares of these members add up to 0.95, so this is no unit quaternion, and a surrogate
  // that normalised it would change the numbers. The negative last member also catches one that
  // flips all signs to reach an equivalent rotation.
  surrogate->getObjectData(Quat(0.1f, -0.2f, 0.3f, -0.9f), info);
  ASSERT_EQ(info.entries().size(), 4u);
  EXPECT_EQ(info.entries()[3].name, "w");
  EXPECT_EQ(surrogate->setObjectData(info), Quat(0.1f, -0.2f, 0.3f, -0.9f));
}

namespace {

using namespace engine::nrbf;

// Damages a valid world's graph in one way; the loader must refuse the result.
struct BadGraph {
  const char* what;
  // A plain function pointer, so a lambda used here can capture nothing and works from the graph
  // alone.
  void (*damage)(Graph&);
  bool cutShort = false;  // the file also ends before its last byte
};

// Returns the first object of that class in the order of g.objects, and throws if there is none.
// The reference points into the graph, so it must not be used after objects are added or removed.
ClassObject& classNamed(Graph& g, std::string_view name) {
  for (Object& o : g.objects) {
    if (auto* c = std::get_if<ClassObject>(&o.body); c && g.layoutOf(*c).name == name) return *c;
  }
  throw std::logic_error("no such class");
}
// A layout gives the position of a name, and the same position serves for the member's value. The
// result of the search is used unchecked, so the name must exist in the layout.
Value& memberOf(Graph& g, ClassObject& c, std::string_view name) { return c.members[g.layoutOf(c).find(name)]; }
// Follows a reference value to the object it names. The value must hold an ObjectIndex, and the
// object must have the requested kind of body.
template <class Body>
Body& target(Graph& g, const Value& v) { return *g.objects[std::get<ObjectIndex>(v).index].as<Body>(); }

// The second structure moves into the first one's storedItems, built from the first one's build item.
void wallInTheBox(Graph& g) {
  ClassObject& save = classNamed(g, "SaveData");
  // A list is stored as a class object whose elements sit in a separate array under "_items",
  // hence the two steps. The hotbar below is an array itself and needs one.
  auto& structures = target<ArrayObject>(g, memberOf(g, target<ClassObject>(g, memberOf(g, save, "builtStructures")), "_items"));
  ClassObject& box = target<ClassObject>(g, structures.elements[0]);
  memberOf(g, target<ClassObject>(g, structures.elements[1]), "buildItem") = memberOf(g, box, "buildItem");
  memberOf(g, box, "storedItems") = structures.elements[1];
  structures.elements[1] = Null{};
}

}  // namespace

// Every case starts from this same world and spoils one thing. The two firearms have empty
// attachment slots in which cycles can be built, and the box and the wall are there to be moved
// into wrong places.
TEST_F(PersistenceTest, WorldsOfTheWrongShapeFailToLoad) {
  SaveData w;
  auto gun = std::make_shared<FirearmItemData>();
  gun->attachedAttachments = ItemList(3);
  auto pistol = std::make_shared<FirearmItemData>();
  pistol->attachedAttachments = ItemList(3);
  w.hotbarItems = ItemList{gun, pistol};
  auto box = std::make_shared<StorageStructureData>();
  box->buildItem = item("Storage Box", "BuildItem");
  // Set but empty, so the member refers to a real object before wallInTheBox redirects it.
  box->storedItems = ItemList{};
  auto wall = std::make_shared<StructureData>();
  wall->buildItem = item("Wood Wall", "BuildItem");
  w.builtStructures = std::vector<std::shared_ptr<StructureData>>{box, wall};
  w.inventoryItems = ItemList{};

  std::vector<BadGraph> cases{
      {"root is a string", [](Graph& g) { g.objects[g.root].body = StringObject{"x"}; }},
      {"int member holds a float", [](Graph& g) {
         ClassObject& save = classNamed(g, "SaveData");
         int i = g.layoutOf(save).find("health");
         // Declared type and value change together, so the file still agrees with itself and the
         // mismatch is with what SaveData expects.
         g.layouts[save.layout].memberTypes[i] = MemberType::ofPrimitive(PrimitiveType::Single);
         save.members[i] = 1.0f;
       }},
      {"string member holds an int", [](Graph& g) { memberOf(g, classNamed(g, "SaveData"), "saveName") = std::int32_t{1}; }},
      {"missing member", [](Graph& g) { g.layouts[classNamed(g, "SaveData").layout].memberNames[3] = "hp"; }},
      {"Vec3 is null", [](Graph& g) { memberOf(g, classNamed(g, "SaveData"), "playerPosition") = Null{}; }},
      {"Vec3 member is an Int32", [](Graph& g) {
         // Objects of one class can share a layout, so the change goes into a copy that this one
         // position is then pointed at. Type and value again change together.
         ClassObject& save = classNamed(g, "SaveData");
         ClassObject& position = target<ClassObject>(g, memberOf(g, save, "playerPosition"));
         ClassLayout odd = g.layouts[position.layout];  // the other Vec3s keep theirs
         odd.memberTypes[0] = MemberType::ofPrimitive(PrimitiveType::Int32);
         position.layout = g.addLayout(odd);
         position.members[0] = std::int32_t{0};
       }},
      {"an item is a structure", [](Graph& g) {
         ClassObject& save = classNamed(g, "SaveData");
         // The reference now leads to the list object that holds the structures, which is no item
         // record.
         memberOf(g, save, "equippedItem") = memberOf(g, classNamed(g, "SaveData"), "builtStructures");
       }},
      {"firearm's attachments contain itself", [](Graph& g) {
         ClassObject& save = classNamed(g, "SaveData");
         // Copying the value copies a reference, so the firearm ends up inside its own attachment
         // array. Records that own each other through shared_ptr would never be freed, which is
         // why a loader cannot simply accept such a ring.
         Value gunRef = target<ArrayObject>(g, memberOf(g, save, "hotbarItems")).elements[0];
         target<ArrayObject>(g, memberOf(g, target<ClassObject>(g, gunRef), "attachedAttachments")).elements[0] = gunRef;
       }},
      {"two firearms hold each other as attachments", [](Graph& g) {
         // The ring now runs over two records, so comparing a firearm with its own attachments is
         // not enough to find it.
         auto& hotbar = target<ArrayObject>(g, memberOf(g, classNamed(g, "SaveData"), "hotbarItems")).elements;
         target<ArrayObject>(g, memberOf(g, target<ClassObject>(g, hotbar[0]), "attachedAttachments")).elements[0] = hotbar[1];
         target<ArrayObject>(g, memberOf(g, target<ClassObject>(g, hotbar[1]), "attachedAttachments")).elements[0] = hotbar[0];
       }},
      // The records hold each other before the file turns out to be damaged in another way.
      {"firearm's attachments contain itself and the hotbar", [](Graph& g) {
         Value hotbarRef = memberOf(g, classNamed(g, "SaveData"), "hotbarItems");
         Value gunRef = target<ArrayObject>(g, hotbarRef).elements[0];
         auto& attachments = target<ArrayObject>(g, memberOf(g, target<ClassObject>(g, gunRef), "attachedAttachments"));
         attachments.elements[0] = gunRef;
         // Slot 1 receives the hotbar array where an item belongs. By then slot 0 may already have
         // closed the ring, so giving up at this point must also undo what was linked.
         attachments.elements[1] = hotbarRef;
       }},
      {"list longer than its array", [](Graph& g) {
         ClassObject& save = classNamed(g, "SaveData");
         // The inventory was saved empty, so a count of five promises elements that its array does
         // not have.
         memberOf(g, target<ClassObject>(g, memberOf(g, save, "inventoryItems")), "_size") = std::int32_t{5};
       }},
      // A record where a list belongs, held nowhere else, whose members still wait for records to come.
      {"the vehicle list is a structure", [](Graph& g) {
         ClassObject& save = classNamed(g, "SaveData");
         auto& structures = target<ArrayObject>(g, memberOf(g, target<ClassObject>(g, memberOf(g, save, "builtStructures")), "_items"));
         memberOf(g, save, "allVehicles") = structures.elements[1];
         // Clearing the old slot leaves the misplaced reference as the sole holder of the wall.
         structures.elements[1] = Null{};
       }},
      // The same where a box's contents belong, the record holding a record met before; once whole, once
      // cut short, when the reader lets go of what it made.
      {"the box's contents are a structure", [](Graph& g) { wallInTheBox(g); }},
      {"the box's contents are a structure, cut short", [](Graph& g) { wallInTheBox(g); }, true},
  };
  auto formatter = SerializationManager::GetBinaryFormatter();
  for (const BadGraph& c : cases) {
    // The graph is encoded anew for each case, so that damage does not add up.
    Graph g = readGraph(encodeSave(w, formatter.surrogateSelector));
    c.damage(g);
    // An output stream does not create folders, and no save has run in this test to do so.
    std::filesystem::create_directories(saveFolder());
    std::string bytes = writeGraph(g);
    if (c.cutShort) bytes.pop_back();
    std::ofstream(SerializationManager::savePath("bad"), std::ios::binary) << bytes;
    // Errors of the previous case would otherwise count as the reason for this one.
    errors.clear();
    EXPECT_FALSE(SerializationManager::Load("bad")) << c.what;
    EXPECT_TRUE(refusedWithReason()) << c.what << ": " << testing::PrintToString(errors);
  }
}

TEST_F(PersistenceTest, DamagedFilesFailToLoadWithTheReasonOnTheNextLine) {
  SaveData w;
  w.inventoryItems = ItemList{item("Apple", "ConsumableItem")};
  ASSERT_TRUE(SerializationManager::save("w", w));
  std::string path = SerializationManager::savePath("w");
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first argument keep the line from being read as a function
  // declaration. All bytes are in memory before the loop starts to overwrite the file.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // These fail at different depths: half a file begins correctly and breaks off, "garbage" is
  // wrong from its first bytes, and the last has nothing to read.
  for (std::string damaged : {bytes.substr(0, bytes.size() / 2), std::string("garbage"), std::string()}) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    errors.clear();
    EXPECT_FALSE(SerializationManager::Load("w"));
    EXPECT_TRUE(refusedWithReason()) << testing::PrintToString(errors);
  }
}

// Lists that share one items array each get a copy of it; copies beyond the first may add up to no more
// values than the file has objects, so a small file cannot cost quadratic time.
TEST_F(PersistenceTest, ArraysSharedByManyListsAreCopiedWithinALimit) {
  SaveData w;
  w.builtStructures.emplace();
  for (int i = 0; i < 100; ++i) {
    auto s = std::make_shared<StructureData>();
    // The first structure gets 500 values and the other 99 get one each, so one array is long
    // enough for either count tried below.
    s->occupiedConnectionPoints = std::vector<int>(i == 0 ? 500 : 1, 7);
    w.builtStructures->push_back(s);
  }
  auto formatter = SerializationManager::GetBinaryFormatter();
  // With a count of 1, the 99 copies beyond the first add 99 values, fewer than the file's
  // objects, as the structures alone are 100. With 500 they add 99 * 500 = 49,500, far above the
  // few hundred objects in the file.
  for (std::int32_t size : {1, 500}) {
    Graph g = readGraph(encodeSave(w, formatter.surrogateSelector));
    std::optional<Value> shared;
    for (Object& o : g.objects) {
      auto* list = o.as<ClassObject>();
      // Matches by prefix because the full type name goes on after the element type.
      if (!list || !g.layoutOf(*list).name.starts_with("System.Collections.Generic.List`1[[System.Int32")) continue;
      // The first integer list met lends its array to all the others. A count of 500 fits only if
      // that list belongs to the first structure.
      if (!shared) shared = memberOf(g, *list, "_items");
      memberOf(g, *list, "_items") = *shared;
      memberOf(g, *list, "_size") = size;
    }
    std::filesystem::create_directories(saveFolder());
    std::ofstream(SerializationManager::savePath("shared"), std::ios::binary) << writeGraph(g);
    errors.clear();
    auto loaded = SerializationManager::Load("shared");
    if (size == 1) {
      ASSERT_TRUE(loaded);
      // The last structure reads a single 7 from an array of 500, so the count decides how much is
      // copied, not the array's length.
      EXPECT_EQ(loaded->builtStructures->back()->occupiedConnectionPoints, std::vector<int>{7});
    } else {
      EXPECT_FALSE(loaded);
      EXPECT_TRUE(refusedWithReason()) << testing::PrintToString(errors);
    }
  }
}

// Values no world can hold are written as they are (the writer keeps what it is given) but read as the
// record's default, each with a warning; values a world can hold, however odd, are kept.
TEST_F(PersistenceTest, ValuesNoWorldCanHoldReadAsTheirDefaultsWithAWarning) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    // The special values arrive as parameters because a lambda turned into a function pointer
    // cannot capture the locals above.
    void (*spoil)(SaveData&, float nan, float inf);
    // Asked twice per case, after the first load and after a save and reload, so it must describe
    // the final state and not the change.
    bool (*readBack)(const SaveData&);
    const char* warning;  // empty: none
  };
  // One bad component resets the whole vector: (nan, 1, 2) becomes (-999, -999, -999) for the
  // player, while other positions fall back to (0, 0, 0). Positions also have a limit in size: 1e7
  // is kept, 3e9 is not. A rotation of 1e30 and an hour of 30 are finite and stay as they are.
  std::vector<Case> cases{
      {"NaN player position", [](SaveData& w, float n, float) { w.playerPosition = {n, 1, 2}; },
       [](const SaveData& w) { return sameBits(w.playerPosition, Vec3(-999, -999, -999)); },
       "SaveData.playerPosition (nan, 1, 2) is no place in a world; read as (-999, -999, -999)"},
      {"infinite player position", [](SaveData& w, float, float i) { w.playerPosition = {0, -i, 0}; },
       [](const SaveData& w) { return sameBits(w.playerPosition, Vec3(-999, -999, -999)); },
       "SaveData.playerPosition (0, -inf, 0) is no place in a world; read as (-999, -999, -999)"},
      {"player beyond the world", [](SaveData& w, float, float) { w.playerPosition = {1e38f, 0, 0}; },
       [](const SaveData& w) { return sameBits(w.playerPosition, Vec3(-999, -999, -999)); },
       "SaveData.playerPosition (1e+38, 0, 0) is no place in a world; read as (-999, -999, -999)"},
      {"player at the world's edge", [](SaveData& w, float, float) { w.playerPosition = {1e7f, -1e7f, 0}; },
       [](const SaveData& w) { return w.playerPosition == Vec3(1e7f, -1e7f, 0); }, ""},
      {"NaN player rotation", [](SaveData& w, float n, float) { w.playerRotation = {0, n, 0}; },
       [](const SaveData& w) { return w.playerRotation == Vec3(0, 0, 0); },
       "SaveData.playerRotation (0, nan, 0) is no rotation; read as (0, 0, 0)"},
      {"many turns of rotation", [](SaveData& w, float, float) { w.playerRotation = {0, 1e30f, 0}; },
       [](const SaveData& w) { return w.playerRotation == Vec3(0, 1e30f, 0); }, ""},
      {"infinite hour", [](SaveData& w, float, float i) { w.timeOfDay = i; },
       [](const SaveData& w) { return w.timeOfDay == 0; }, "SaveData.timeOfDay inf is no hour of the day; read as 0"},
      {"NaN hour", [](SaveData& w, float n, float) { w.timeOfDay = n; },
       [](const SaveData& w) { return w.timeOfDay == 0; }, "SaveData.timeOfDay nan is no hour of the day; read as 0"},
      {"hour past the day", [](SaveData& w, float, float) { w.timeOfDay = 30; },
       [](const SaveData& w) { return w.timeOfDay == 30; }, ""},
      {"structure beyond the world",
       [](SaveData& w, float, float) { w.builtStructures->at(0)->position = {0, 3e9f, 0}; },
       [](const SaveData& w) { return w.builtStructures->at(0)->position == Vec3(0, 0, 0); },
       "StorageStructureData.position (0, 3e+09, 0) is no place in a world; read as (0, 0, 0)"},
      {"vehicle rotation NaN", [](SaveData& w, float n, float) { w.allVehicles->at(0)->rotation = {n, n, n}; },
       [](const SaveData& w) { return w.allVehicles->at(0)->rotation == Vec3(0, 0, 0); },
       "VehicleData.rotation (nan, nan, nan) is no rotation; read as (0, 0, 0)"},
      {"vehicle spawn point at infinity",
       [](SaveData& w, float, float i) { w.allVehicleSpawns->at(0)->position = {i, i, i}; },
       [](const SaveData& w) { return w.allVehicleSpawns->at(0)->position == Vec3(0, 0, 0); },
       "VehicleSpawnData.position (inf, inf, inf) is no place in a world; read as (0, 0, 0)"},
  };
  std::vector<std::string> warnings;
  // The callback writes to a local vector by reference, so it has to be removed before the test
  // returns. Other kinds of message are ignored here.
  auto subscription = engine::Log::stream().add([&](const std::string& message, const std::string&, engine::LogKind kind) {
    if (kind == engine::LogKind::Warning) warnings.push_back(message);
  });
  for (const Case& c : cases) {
    SaveData w;
    w.saveName = "odd";
    // Each list has one element because the cases reach for at(0). The structure is of a derived
    // class, which is why its warning begins with StorageStructureData although the list holds
    // StructureData pointers.
    w.builtStructures = std::vector<std::shared_ptr<StructureData>>{std::make_shared<StorageStructureData>()};
    w.allVehicles = std::vector<std::shared_ptr<VehicleData>>{std::make_shared<VehicleData>()};
    w.allVehicleSpawns = std::vector<std::shared_ptr<VehicleSpawnData>>{std::make_shared<VehicleSpawnData>()};
    c.spoil(w, nan, inf);
    ASSERT_TRUE(SerializationManager::save("odd", w));
    // Cleared between save and load, so whatever is collected comes from reading.
    warnings.clear();
    auto loaded = SerializationManager::Load("odd");
    ASSERT_TRUE(loaded) << c.what;
    EXPECT_TRUE(c.readBack(*loaded)) << c.what;
    std::vector<std::string> expected;
    // The first character tells whether a warning is expected at all. Comparing whole lists then
    // demands exactly that one message, or none.
    if (*c.warning) expected.push_back(std::string("Save \"odd\": ") + c.warning);
    EXPECT_EQ(warnings, expected) << c.what;
    // What was read is what the next save writes.
    ASSERT_TRUE(SerializationManager::save("odd", *loaded));
    warnings.clear();
    auto again = SerializationManager::Load("odd");
    ASSERT_TRUE(again) << c.what;
    // The first load already put the default in place, so the second file holds an ordinary value
    // and must load without a new warning.
    EXPECT_TRUE(c.readBack(*again) && warnings.empty()) << c.what;
  }
  engine::Log::stream().remove(subscription);
  // A replaced value counts as a warning and not as an error, since the world still loads.
  EXPECT_TRUE(errors.empty());
}
