/*
 * Exercises the player controller in a small item world: hunger and thirst, damage and death,
 * equipping, picking things up and respawning. A test sets controller fields or calls a method,
 * lets frames pass, then compares the controller with the saved record, which has to carry the
 * same stats and equipped item. Interaction works through a request flag that the controller takes
 * up in a later frame, so those tests raise the flag and then step.
 */
#include <gtest/gtest.h>

#include "game/items/item_fixture.h"
#include "game/items/pickups/item_script.h"
#include "game/player/hud_notice.h"
#include "game/player/spawn_handler.h"

namespace {

using testing_support::ItemWorld;

class Player : public ItemWorld {
 protected:
  // The death flow needs a spawn handler; the world loading, which would replace this player, stays off.
  Player() {
    runtime->create("Spawner")->add<SpawnHandler>();
    manager->setEnabled(false);
  }
  // Advances whole seconds of frame time at 50 frames a second.
  void seconds(float s) { frames(static_cast<int>(s * 50 + 0.5f), 0.02f); }
};

TEST_F(Player, HungerAndThirstTickDownAndStarvingCostsHealth) {
  frames(1, 0.02f);
  // At 0.02 s a frame this is 605 frames, just past 12 s. In that time hunger loses 1 and thirst
  // 2.
  seconds(12.1f);
  EXPECT_EQ(controller->hunger, 99);
  EXPECT_EQ(controller->thirst, 98);
  EXPECT_EQ(record->hunger, 99);
  EXPECT_EQ(record->thirst, 98);

  controller->hunger = 0;
  controller->thirst = 0;
  // Both timers restart so that the second stretch covers whole tick periods; time left over from
  // the first would shift the ticks.
  controller->hungerTimer = controller->thirstTimer = 0;
  controller->health = 100;
  seconds(12.1f);
  EXPECT_EQ(controller->health, 85);  // 5 for hunger, twice 5 for thirst
  EXPECT_EQ(record->health, 85);
}

TEST_F(Player, StatsAreCappedAt100AndRecorded) {
  // 90 + 30 and 80 + 50 both pass 100, so each sum has to be cut in the controller and in the
  // record.
  controller->health = 90;
  controller->heal(30);
  controller->infection = 80;
  controller->modifyInfection(50);
  EXPECT_EQ(controller->health, 100);
  EXPECT_EQ(controller->infection, 100);
  EXPECT_EQ(record->health, 100);
  EXPECT_EQ(record->infection, 100);
  // A fresh player's 100 less 130 gives -30.
  controller->modifyHunger(-130);
  EXPECT_EQ(controller->hunger, -30);  // no lower bound
}

TEST_F(Player, FatalDamageRecordsZeroAndHandsOverAtTheEndOfTheFrame) {
  frames(1);
  controller->health = 40;
  // 150 against 40 would leave -110, but health stops at 0 at once in both places. The object
  // itself stays active until the next frame.
  controller->takeDamage(150, {});
  EXPECT_EQ(controller->health, 0);
  EXPECT_EQ(record->health, 0);
  EXPECT_TRUE(player->activeSelf());
  frames(1);
  EXPECT_FALSE(player->activeSelf());
  EXPECT_FALSE(SpawnHandler::instance->playerIsSpawned);
}

TEST_F(Player, EquippingReplacesTheHeldItemAndItsModel) {
  frames(1);
  auto axe = recordedCopyOf("Fire Axe");
  controller->EquipItem(axe);
  // A Ref reads as empty once its object is destroyed, so testing it after the next equip proves
  // that the axe's model is gone and not merely replaced in go.
  engine::Ref<engine::Object> axeModel = controller->go;
  ASSERT_TRUE(axeModel);
  EXPECT_EQ(record->equippedItem, axe->data);
  // A leftover value planted on purpose: equipping the soda has to overwrite it with 20.
  controller->damage = 55;

  auto soda = recordedCopyOf("Soda");
  controller->EquipItem(soda);
  EXPECT_FALSE(axeModel);
  EXPECT_EQ(controller->equippedItem, soda);
  EXPECT_EQ(controller->damage, 20);
  EXPECT_EQ(record->equippedItem, soda->data);
  EXPECT_FLOAT_EQ(controller->useLength, soda->useAnimTime);

  controller->UnequipItem();
  EXPECT_EQ(record->equippedItem, nullptr);
  EXPECT_FLOAT_EQ(controller->useLength, 1);
}

TEST_F(Player, InteractionRequestWithoutATargetOnlyClearsTheRequest) {
  frames(1);
  // The flag has to drop even when there is nothing to take, or it would fire later at the first
  // pickup looked at.
  controller->justInteracted = true;
  frames(1);
  EXPECT_FALSE(controller->justInteracted);
  EXPECT_TRUE(inventory->items.empty());
}

// A pickup a few degrees off the crosshair answers, one far off or out of reach does not, and taking it
// says so with its name.
TEST_F(Player, InteractionForgivesAFewDegreesButNotTheReach) {
  // The eye sits 1.6 above the player and serves as the camera, so turning it alone decides what
  // is aimed at.
  engine::Object* eye = runtime->create("Eye", player);
  eye->setPosition({0, 1.6f, 0});
  controller->firstPersonCamera = eye;
  auto* notice = runtime->create("PickupNotice")->add<HudNotice>();
  notice->label = runtime->create("Label", &notice->object())->add<engine::ui::Text>();
  controller->pickupNotice = notice;
  engine::Object* soda = copyOf("Soda")->generateInteract({0, 1.6f, 2});
  engine::Object* farSoda = copyOf("Soda")->generateInteract({4, 1.6f, 2.2f});  // 4.6 m away, reach is 3
  frames(2);
  // Angles are measured to the middle of the collider in world space, because a pickup's origin
  // need not lie there.
  auto centreOf = [](engine::Object* pickup) {
    engine::Collider& shape = *pickup->get<ItemScript>()->col;
    return shape.object().transformPoint(shape.center());
  };
  auto targetLookingOff = [&](engine::Object* pickup, float degrees) {
    Vec3 toCentre = (centreOf(pickup) - eye->position()).normalized();
    // The right-hand rotation faces the centre exactly; the yaw on its left then swings that view
    // sideways by the wanted degrees.
    eye->setRotation(Quat::euler(0, degrees, 0) * Quat::lookRotation(toCentre));
    // The controller looks for its target as frames run, so target is stale until one has passed.
    frames(1);
    return controller->target.get();
  };
  for (float degrees : {0.0f, 3.0f, -4.0f}) EXPECT_TRUE(targetLookingOff(soda, degrees)) << degrees << " degrees off";
  for (float degrees : {12.0f, -20.0f}) EXPECT_FALSE(targetLookingOff(soda, degrees)) << degrees << " degrees off";
  EXPECT_FALSE(targetLookingOff(farSoda, 0)) << "out of reach";

  // The previous look was at the far soda, so the eye has to return to the near one before the
  // request is raised.
  targetLookingOff(soda, 3);
  controller->justInteracted = true;
  frames(1);
  ASSERT_EQ(inventory->items.size(), 1u);
  EXPECT_EQ(inventory->items[0]->title, "Soda");
  EXPECT_TRUE(notice->showing());
  EXPECT_EQ(notice->label->text, "Picked up Soda");
  frames(200);
  EXPECT_FALSE(notice->showing());
}

TEST_F(Player, ASpawnWithoutAPlayerTemplateSaysSoAndLeavesThePlayerBe) {
  testing_support::LogCapture log;
  SpawnHandler::instance->respawnPlayerAtPosition({}, {});
  frames(4);
  EXPECT_TRUE(log.contains("SpawnHandler has no player template"));
  // The flag has to be down again after the failed attempt, and the instance still has to be this
  // player.
  EXPECT_FALSE(SpawnHandler::instance->isSpawningPlayer);
  EXPECT_EQ(playerController::instance.get(), controller);
}

TEST_F(Player, ConsumingWithNothingHeldEndsAtOnce) {
  frames(1);
  // With no item there is no use to wait for, so isBusy must already be false when the call
  // returns.
  controller->ConsumeItem();
  EXPECT_FALSE(controller->isBusy);
}

}  // namespace
