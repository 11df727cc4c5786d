/*
 * Exercises the player's stats, death, equipping and consuming on a small item fixture without
 * loading the game scene. Tests set the controller's fields directly, step frames at a chosen
 * length, and check that the record follows the live values. Death and spawning go through a spawn
 * handler that the fixture's constructor adds, and both finish only after further frames.
 */
#include <gtest/gtest.h>

#include "game/items/item_fixture.h"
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
  // The extra 0.1 s carries the timers past the 12 s mark. Hunger then falls once and thirst
  // twice, as thirst drops every 6 s.
  seconds(12.1f);
  EXPECT_EQ(controller->hunger, 99);
  EXPECT_EQ(controller->thirst, 98);
  EXPECT_EQ(record->hunger, 99);
  EXPECT_EQ(record->thirst, 98);

  controller->hunger = 0;
  controller->thirst = 0;
  // Clearing both timers drops the time left from the first part, so the next 12.1 s again holds
  // one hunger tick and two thirst ticks: 100 - 5 - 10 = 85.
  controller->hungerTimer = controller->thirstTimer = 0;
  controller->health = 100;
  seconds(12.1f);
  EXPECT_EQ(controller->health, 85);  // 5 for hunger, twice 5 for thirst
  EXPECT_EQ(record->health, 85);
}

TEST_F(Player, StatsAreCappedAt100AndRecorded) {
  controller->health = 90;
  controller->heal(30);
  controller->infection = 80;
  // 80 + 50 would be 130 and stops at 100, just as 90 + 30 does for health.
  controller->modifyInfection(50);
  EXPECT_EQ(controller->health, 100);
  EXPECT_EQ(controller->infection, 100);
  EXPECT_EQ(record->health, 100);
  EXPECT_EQ(record->infection, 100);
  controller->modifyHunger(-130);
  EXPECT_EQ(controller->hunger, -30);  // no lower bound
}

TEST_F(Player, FatalDamageRecordsZeroAndHandsOverAtTheEndOfTheFrame) {
  frames(1);
  controller->health = 40;
  controller->takeDamage(150, {});
  EXPECT_EQ(controller->health, 0);
  EXPECT_EQ(record->health, 0);
  // The object stays active for the rest of the frame in which it dies; the handover comes with
  // the next step.
  EXPECT_TRUE(player->activeSelf());
  frames(1);
  EXPECT_FALSE(player->activeSelf());
  EXPECT_FALSE(SpawnHandler::instance->playerIsSpawned);
}

TEST_F(Player, EquippingReplacesTheHeldItemAndItsModel) {
  frames(1);
  auto axe = recordedCopyOf("Fire Axe");
  controller->EquipItem(axe);
  engine::Ref<engine::Object> axeModel = controller->go;
  ASSERT_TRUE(axeModel);
  EXPECT_EQ(record->equippedItem, axe->data);
  // A value no empty hand has, so that the 20 below proves the swap put the damage back.
  controller->damage = 55;

  auto soda = recordedCopyOf("Soda");
  controller->EquipItem(soda);
  // The reference empties when the axe's model is destroyed, so two models are never held
  // together.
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
  controller->justInteracted = true;
  frames(1);
  EXPECT_FALSE(controller->justInteracted);
  EXPECT_TRUE(inventory->items.empty());
}

TEST_F(Player, ASpawnWithoutAPlayerTemplateSaysSoAndLeavesThePlayerBe) {
  testing_support::LogCapture log;
  SpawnHandler::instance->respawnPlayerAtPosition({}, {});
  frames(4);
  EXPECT_TRUE(log.contains("SpawnHandler has no player template"));
  EXPECT_FALSE(SpawnHandler::instance->isSpawningPlayer);
  EXPECT_EQ(playerController::instance.get(), controller);
}

TEST_F(Player, ConsumingWithNothingHeldEndsAtOnce) {
  frames(1);
  controller->ConsumeItem();
  // No frame is stepped after the call, so the busy flag must already be down when it returns.
  EXPECT_FALSE(controller->isBusy);
}

}  // namespace
