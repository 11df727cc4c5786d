/*
 * Tests items lying in the world: how a pickup is sized and settled, what picking it up does to
 * the backpack and the hand, and how loot drops and generators create pickups. A pickup exists
 * from generateInteract on, but its size and resting place are checked only after a frame has run,
 * which is why place advances one. Interact then hands the item over, raises onItemPickedUp and
 * destroys the pickup, or leaves it lying when the backpack is full.
 */
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/physics/shapes.h"
#include "game/items/pickups/drop_loot.h"
#include "game/items/pickups/item_script.h"
#include "game/items/pickups/iteract_generator.h"
#include "game/items/pickups/optimized.h"
#include "game/items/item_fixture.h"

namespace {

using testing_support::ItemWorld;

class Pickups : public ItemWorld {
 protected:
  // A floor whose top is at y = 0.
  void addFloor() {
    engine::Object* floor = runtime->create("Floor");
    // The box is 1 high and centred at -0.5, so it spans y from -1 to 0.
    floor->setPosition({0, -0.5f, 0});
    floor->setLocalScale({100, 1, 100});
    floor->add<engine::BoxCollider>();
  }
  engine::Object* place(const std::string& title, Vec3 at) {
    engine::Object* pickup = copyOf(title)->generateInteract(at);
    frames(1);
    return pickup;
  }
  std::vector<ItemScript*> pickups() const { return runtime->findAll<ItemScript>(); }
};

TEST_F(Pickups, SizeDependsOnWhatKindOfItemLiesThere) {
  struct Case {
    const char* title;
    float factor;
  };
  // Factors are relative to the catalogue model's own scale, so the sight grows most and the cap
  // keeps its size.
  for (const Case& c : {Case{"Red Dot Sight", 2.5f}, Case{"Cap", 1}, Case{"Soda", 1.5f}}) {
    SCOPED_TRACE(c.title);
    Vec3 model = catalogueItem(c.title)->go->localScale();
    engine::Object* pickup = place(c.title, {0, 0, 0});
    EXPECT_NEAR(pickup->localScale().x, model.x * c.factor, 1e-5);
    EXPECT_NEAR(pickup->localScale().y, model.y * c.factor, 1e-5);
  }
}

TEST_F(Pickups, SettleOnTheFloorUnrotatedAsTriggersOnTheDefaultLayer) {
  addFloor();
  // Tilted on both levels and 1.5 above the floor, so settling has to straighten the pickup and
  // its child as well as lower it. place would not do here: its frame would run before the tilt.
  engine::Object* pickup = copyOf("Canned Beans")->generateInteract({2, 1.5f, 3});
  pickup->setEulerAngles({30, 40, 0});
  pickup->child(0)->setEulerAngles({0, 0, 60});
  frames(1);
  EXPECT_NEAR(pickup->position().y, 0, 1e-3);
  EXPECT_NEAR(pickup->position().x, 2, 1e-4);
  EXPECT_TRUE(Quat::angle(pickup->rotation(), Quat::identity()) < 0.05f);
  EXPECT_TRUE(Quat::angle(pickup->child(0)->rotation(), Quat::identity()) < 0.05f);
  auto* script = pickup->get<ItemScript>();
  EXPECT_TRUE(pickup->compareTag("Interactable"));
  EXPECT_EQ(pickup->layer(), 0);
  EXPECT_FLOAT_EQ(script->radius, 4);
  ASSERT_TRUE(script->col);
  EXPECT_TRUE(script->col->isTrigger());
  ASSERT_TRUE(script->rb);
  EXPECT_TRUE(script->rb->isKinematic);
  EXPECT_FALSE(script->rb->useGravity);

  // With nothing below, it stays where it was put.
  engine::Object* floating = place("Canned Beans", {500, 3, 500});
  EXPECT_NEAR(floating->position().y, 3, 1e-4);
}

TEST_F(Pickups, ConsumableGoesToTheBackpackAndAnEmptyHand) {
  frames(1);
  // With an empty hand the soda is also equipped; with the rifle held it only goes into the
  // backpack. UnequipItem at the end of a pass clears the hand for the next one.
  for (bool rifleInHand : {false, true}) {
    SCOPED_TRACE(rifleInHand ? "rifle in hand" : "empty hand");
    if (rifleInHand) copyOf("Rifle")->equip(*playerController::instance);
    engine::Object* pickup = place("Soda", {0, 0, 0});
    auto* script = pickup->get<ItemScript>();
    std::shared_ptr<Item> soda = script->item;
    int raised = 0;
    script->onItemPickedUp.add([&](ItemScript& s) { raised += &s == script; });

    script->Interact(*player);

    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(pickup->destroyed());
    EXPECT_EQ(soda->holder, player);
    EXPECT_NE(std::find(inventory->items.begin(), inventory->items.end(), soda), inventory->items.end());
    EXPECT_EQ(controller->equippedItem->title, rifleInHand ? "Rifle" : "Soda");
    controller->UnequipItem();
  }
}

TEST_F(Pickups, NoRoomLeavesThePickupWhereItIs) {
  frames(1);
  // Fills the backpack to its space of 4, so the bandage has nowhere to go.
  for (int i = 0; i < inventory->space; ++i) inventory->addItem(recordedCopyOf("Soda"));
  engine::Object* pickup = place("Bandage", {0, 0, 0});
  auto* script = pickup->get<ItemScript>();
  int raised = 0;
  script->onItemPickedUp.add([&](ItemScript&) { ++raised; });
  script->Interact(*player);
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(pickup->destroyed());
}

TEST_F(Pickups, DropLinesCertainDropsUpOneUnitApartAndSkipsImpossibleOnes) {
  engine::Object* body = runtime->create("Body");
  body->setPosition({10, 0, 20});
  auto* loot = body->add<dropLoot>();
  loot->drops = {catalogueItem("Soda"), catalogueItem("Rifle"), catalogueItem("Cap"), catalogueItem("Bandage")};
  loot->chances = {100, 100, -1, 100};
  loot->offset = 2;
  loot->drop();
  std::vector<engine::Object*> dropped;
  for (ItemScript* s : runtime->findAll<ItemScript>(true)) dropped.push_back(&s->object());
  ASSERT_EQ(dropped.size(), 3u);
  std::vector<float> xs;
  for (engine::Object* o : dropped) {
    xs.push_back(o->position().x);
    EXPECT_NEAR(o->position().y, 1, 1e-5);
    EXPECT_LE(std::abs(o->position().z - 20), 1.0f);
  }
  std::sort(xs.begin(), xs.end());
  // The body's x of 10 plus the offset 2 puts the first drop at 12, and each further list position
  // adds 1. The cap, with chance -1, is skipped but still uses up 14, so the bandage lands at 15.
  // Sorting makes the check independent of the order in which findAll returns them.
  EXPECT_EQ(xs, (std::vector<float>{12, 13, 15}));
}

TEST_F(Pickups, GeneratorPlacesOneCopyOfItsItemWhereItStands) {
  engine::Object* generator = runtime->create("Generator");
  generator->setPosition({4, 2, 6});
  generator->add<IteractGenerator>()->item = catalogueItem("Fire Axe");
  frames(2);
  auto placed = pickups();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0]->item->title, "Fire Axe");
  EXPECT_NE(placed[0]->item, catalogueItem("Fire Axe"));
  EXPECT_NEAR(placed[0]->object().position().x, 4, 1e-5);

  // A generator authored without an item says so and places nothing.
  testing_support::LogCapture log;
  runtime->create("Empty")->add<IteractGenerator>();
  frames(2);
  EXPECT_TRUE(log.contains("the generator has no item to place"));
  // Still the first generator's pickup alone: two more frames must not make it place another.
  EXPECT_EQ(pickups().size(), 1u);
}

TEST_F(Pickups, LayerReachesFourLevelsBelowTheObject) {
  // Six objects, each parented to the one before. L0 to L4 must take the layer; L5 lies five
  // levels down and keeps layer 0.
  std::vector<engine::Object*> chain{runtime->create("L0")};
  for (int i = 1; i <= 5; ++i) chain.push_back(runtime->create("L" + std::to_string(i), chain.back()));
  Optimized::setChildrenLayer(*chain[0], "PlayerEquipped");
  int layer = engine::Layers::nameToLayer("PlayerEquipped");
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(chain[static_cast<std::size_t>(i)]->layer(), layer) << i;
  EXPECT_EQ(chain[5]->layer(), 0);
}

}  // namespace
