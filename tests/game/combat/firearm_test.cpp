/*
 * Drives the guns through the input flags and the weapon handler, then reads back rounds,
 * crosshair, camera, effects and saved records. A test puts a gun in the hand, raises a flag or
 * calls the handler, runs frames and checks the state they leave. Timing is counted at 60 frames a
 * second, so the pistol's 0.2 s interval is 12 frames. The reload tests add magazines to the
 * backpack, whose order decides which one goes in.
 */
#include <gtest/gtest.h>

#include "game/combat/effect_pool.h"
#include "game/combat/sight.h"
#include "game/combat/weapon_script.h"
#include "game/persistence/serialization_manager.h"
#include "game/combat/combat_fixture.h"

namespace {

using testing_support::CombatWorld;
using testing_support::HitCounter;

class Firearms : public CombatWorld {
 protected:
  int rounds(const std::shared_ptr<FirearmItem>& gun) const { return gun->currentMag->currentAmmo; }
};

TEST_F(Firearms, AutomaticFireKeepsToItsRateAndStopsWhenTheMagazineIsEmpty) {
  auto rifle = holdGun("Rifle", 30);  // 10 rounds a second
  InputManager::firing1 = true;
  seconds(1);
  EXPECT_EQ(rounds(rifle), 20) << "one round every 0.1 s";
  EXPECT_EQ(weapons->ammoText->text, "20/30");
  seconds(3);
  EXPECT_EQ(rounds(rifle), 0);
  seconds(1);
  EXPECT_EQ(rounds(rifle), 0) << "no round below empty, no reload by itself";
  EXPECT_FALSE(weapons->isReloading);
}

TEST_F(Firearms, SemiAutomaticFiresOncePerPressAndKeepsAnEarlyPressUntilItMayFire) {
  auto pistol = holdGun("Pistol", 10);  // 5 rounds a second
  InputManager::firing1 = InputManager::justFired1 = true;
  frames(1);
  EXPECT_EQ(rounds(pistol), 9);
  // 30 frames cover two and a half intervals, so it is not the rate that holds the gun back:
  // firing1 is still up, but the first shot used up justFired1.
  frames(30);
  EXPECT_EQ(rounds(pistol), 9) << "holding the button fires no second round";

  InputManager::justFired1 = true;  // pressed again straight after a shot
  frames(1);
  EXPECT_EQ(rounds(pistol), 8);
  InputManager::justFired1 = true;
  // 3 frames lie well inside the 12 of the interval, and the 10 after them make 13, just past it.
  // The press waits in justFired1 itself, which stays up until a shot takes it.
  frames(3);
  EXPECT_EQ(rounds(pistol), 8) << "the press waits for the 0.2 s interval";
  frames(10);
  EXPECT_EQ(rounds(pistol), 7) << "...and then fires by itself";

  seconds(0.5f);
  InputManager::justFired1 = true;
  InputManager::justFired1 = false;  // pressed and let go before the frame: nothing waits
  frames(30);
  EXPECT_EQ(rounds(pistol), 7);
}

TEST_F(Firearms, SingleModeNeverFires) {
  auto gun = recordedCopyOf<FirearmItem>("Pistol");
  gun->fireMode = FirearmItem::shootMode::single;
  gun->currentMag->currentAmmo = 5;
  gun->equip(*playerController::instance);
  InputManager::firing1 = InputManager::justFired1 = true;
  seconds(1);
  EXPECT_EQ(rounds(gun), 5);
}

TEST_F(Firearms, SpreadAndCrosshairFollowTheShotsAndThePace) {
  auto gun = recordedCopyOf<FirearmItem>("Pistol");
  gun->bulletSpread = 2;
  gun->currentMag->currentAmmo = 10;
  gun->equip(*playerController::instance);
  seconds(0.5f);
  EXPECT_FLOAT_EQ(weapons->size, 20) << "2 x 2 is below the smallest crosshair";

  InputManager::justFired1 = true;
  frames(2);
  // A shot adds a kick of 10 to the gun's spread of 2, and the crosshair is twice the sum: 2 x 12
  // = 24.
  EXPECT_FLOAT_EQ(weapons->targetRecoil, 12);
  EXPECT_FLOAT_EQ(weapons->size, 24);
  EXPECT_FLOAT_EQ(weapons->crosshairSize->sizeDelta.x, 24);
  frames(12);  // past the 0.2 s interval the kick falls away at 150 a second
  EXPECT_LT(weapons->shootingOffset, 10);
  seconds(0.2f);
  EXPECT_FLOAT_EQ(weapons->shootingOffset, 0);
  EXPECT_FLOAT_EQ(weapons->size, 20);

  struct Pace {
    float multiplier;
    float spread;
  };
  // A large spread lifts the size off its lower bound so that the pace shows: 100 x 1.2 = 120,
  // drawn 240 wide. The multiplier is set by hand because the movement handler is switched off in
  // this world.
  gun->bulletSpread = 100;
  for (Pace pace : {Pace{1, 100}, Pace{1.2f, 120}, Pace{1.5f, 150}}) {
    movement->recoilMultiplier = pace.multiplier;
    frames(1);
    EXPECT_FLOAT_EQ(weapons->currentRecoil, pace.spread);
    EXPECT_FLOAT_EQ(weapons->size, pace.spread * 2);
  }
  gun->bulletSpread = 1000;
  frames(1);
  EXPECT_FLOAT_EQ(weapons->size, 800) << "the crosshair never grows past 800";
}

TEST_F(Firearms, ShotsLeavePooledHolesOnWallsAndNothingBeyondTheirReach) {
  engine::Object* near = wall(10);
  auto rifle = holdGun("Rifle", 30);
  weapons->Aim();  // aimed shots go straight along the view
  InputManager::firing1 = true;
  frames(1);
  // Released after one frame, within the rifle's 0.1 s interval, so there is exactly one hole and
  // one debris copy to count.
  InputManager::firing1 = false;
  ASSERT_TRUE(weapons->bulletHole);
  engine::Object& hole = *weapons->bulletHole;
  EXPECT_EQ(hole.parent(), near);
  EXPECT_NEAR(hole.position().z, 10, 1e-3);
  EXPECT_NEAR(hole.position().x, eye->position().x, 1e-4) << "straight ahead of the sight";
  EXPECT_NEAR(hole.position().y, eye->position().y, 1e-4);
  EXPECT_NEAR((hole.forward() - Vec3{0, 0, -1}).magnitude(), 0, 1e-4) << "facing out of the wall";
  // The hole is a child of a wall scaled by 20, so its own scale has to be 1/20 = 0.05 to come out
  // at size 1.
  EXPECT_NEAR(hole.localScale().x * near->lossyScale().x, 1, 1e-4) << "the wall's size does not stretch it";
  EXPECT_EQ(effectPool::instance->copiesOf(*controller->debrisEffect), 1u) << "stone debris";
  seconds(10.1f);
  EXPECT_FALSE(hole.activeSelf()) << "back in the pool after 10 s";

  runtime->destroy(near);
  wall(350);
  frames(1);
  // Cleared so that the last check sees only what the next shot leaves.
  weapons->bulletHole = nullptr;
  int before = rounds(rifle);
  InputManager::firing1 = true;
  frames(1);
  EXPECT_EQ(rounds(rifle), before - 1) << "spent all the same";
  EXPECT_FALSE(weapons->bulletHole) << "a wall at 350 is out of reach";
}

TEST_F(Firearms, ShotsIntoTheGroundThrowUpEarth) {
  wall(5, "Ground");
  holdGun("Rifle", 30);
  InputManager::firing1 = true;
  frames(1);
  EXPECT_EQ(effectPool::instance->copiesOf(*controller->groundDebrisEffect), 1u);
  EXPECT_EQ(effectPool::instance->copiesOf(*controller->debrisEffect), 0u);
}

TEST_F(Firearms, AMinuteOfAutomaticFireReusesItsEffects) {
  wall(10);
  holdGun("Rifle", 30);
  weapons->Aim();  // every round into the wall
  InputManager::firing1 = true;
  auto rifle = std::static_pointer_cast<FirearmItem>(controller->equippedItem);
  // A full magazine lasts 3 s at 10 rounds a second, so topping it up every second keeps the fire
  // unbroken without a reload.
  auto refill = [&] { rifle->currentMag->currentAmmo = 30; };
  // A hole lives 10 s, so after 20 s the first ones have been returned and used again. The counts
  // taken then are the settled ones, which the next 40 s must not raise.
  for (int second = 0; second < 20; ++second) {
    refill();
    seconds(1);
  }
  std::size_t holes = effectPool::instance->copiesOf(*weapons->bulletholeTemplate);
  std::size_t objects = runtime->objectCount();
  EXPECT_LE(holes, effectPool::maxPerTemplate);
  for (int second = 0; second < 40; ++second) {
    refill();
    seconds(1);
  }
  EXPECT_EQ(effectPool::instance->copiesOf(*weapons->bulletholeTemplate), holes);
  EXPECT_EQ(runtime->objectCount(), objects) << "no object made once the pool is full";
}

TEST_F(Firearms, ShotsKillAZombieInTheHitsItsHealthTakesAndMarkTheHits) {
  // Refs turn empty when their target is destroyed, which is how the death shows below.
  engine::Ref<ZombieBrain> walker = &zombie(15);
  engine::Ref<engine::Object> body = &walker->object();
  // Rounds the division up: a health of 100 would need (100 + 29) / 30 = 4 hits. The ten rounds
  // must also leave one for the crate, so this test works for a health of up to 270.
  int hitsToKill = (walker->health + 29) / 30;  // the pistol takes 30 a hit
  holdGun("Pistol", 10);
  for (int shot = 1; shot <= hitsToKill; ++shot) {
    ASSERT_TRUE(walker && !walker->isDead) << "still up before hit " << shot;
    InputManager::justFired1 = true;
    frames(1);
    EXPECT_TRUE(controller->crosshair->enabled()) << "the hit marker shows";
    seconds(0.25f);
  }
  EXPECT_FALSE(walker) << "dead: its brain is gone, its body a ragdoll";
  EXPECT_TRUE(body);
  EXPECT_EQ(effectPool::instance->copiesOf(*controller->bloodParticles), static_cast<std::size_t>(hitsToKill));
  EXPECT_FALSE(weapons->bulletHole) << "zombies bleed, they do not get holes";
  seconds(0.6f);
  EXPECT_FALSE(controller->crosshair->enabled());

  // Removed so that it cannot catch the shot meant for the crate at the same distance.
  runtime->destroy(body.get());
  HitCounter* crate = target(15, 100);
  frames(1);
  InputManager::justFired1 = true;
  frames(1);
  EXPECT_TRUE(crate->hits.empty()) << "shots hurt zombies only";
  EXPECT_TRUE(weapons->bulletHole);
}

TEST_F(Firearms, EachShotWidensTheNoticeRadiusForItsFrameAndASilencerQuietsIt) {
  holdGun("Pistol", 10);
  InputManager::justFired1 = true;
  weapons->update();  // the shot, without the frame's end that resets the radius
  EXPECT_FLOAT_EQ(controller->detectableOffset, 10);
  EXPECT_NE(weapons->soundPlayer->clip, weapons->silencerShoot);
  controller->detectableOffset = 0;

  auto pistol = std::static_pointer_cast<FirearmItem>(controller->equippedItem);
  ASSERT_TRUE(pistol->attachAttachment(copyOf<AttachmentItem>("Silencer")));
  EXPECT_TRUE(weapons->isSilenced);
  // Lets the 0.2 s interval run out, or the next update would not fire.
  seconds(0.3f);
  InputManager::justFired1 = true;
  weapons->update();
  EXPECT_FLOAT_EQ(controller->detectableOffset, 0.5f);
  EXPECT_EQ(weapons->soundPlayer->clip, weapons->silencerShoot);

  pistol->removeAttachment(FirearmItem::attachmentTypes::silencer);
  EXPECT_FALSE(weapons->isSilenced) << "the silencer is off";
  EXPECT_FALSE(weapons->attachmentGOs[1]);
  seconds(0.3f);
  InputManager::justFired1 = true;
  weapons->update();
  EXPECT_NE(weapons->soundPlayer->clip, weapons->silencerShoot);
}

TEST_F(Firearms, AimingNarrowsTheViewAndLooksThroughTheMountedSight) {
  auto rifle = holdGun("Rifle", 30);
  engine::Object* ironSight = weapons->sightPoint.get();
  ASSERT_NE(ironSight, nullptr) << "iron sights when no sight is attached";
  EXPECT_TRUE(weapons->attachmentGOs[0]);
  EXPECT_LT(Vec3::distance(ironSight->position(), controller->go->position()), 0.3f) << "mounted on the gun";

  InputManager::justFired2 = true;
  frames(1);
  EXPECT_TRUE(weapons->isAiming);
  // The handler has to take the press down itself, since a flag left up would toggle the aim again
  // on the next frame.
  EXPECT_FALSE(InputManager::justFired2);
  EXPECT_EQ(eye->parent(), ironSight);
  EXPECT_FLOAT_EQ(movement->sensitivity, 0.5f);
  EXPECT_FALSE(weapons->dinamycCrosshair->enabled());
  seconds(1);
  EXPECT_NEAR(view->fieldOfView, 40, 0.1) << "eased towards the aiming view";

  ASSERT_TRUE(rifle->attachAttachment(copyOf<AttachmentItem>("Red Dot Sight")));
  EXPECT_TRUE(weapons->isAiming) << "still aiming, now through the new sight";
  EXPECT_NE(weapons->sightPoint.get(), ironSight);
  EXPECT_EQ(eye->parent(), weapons->sightPoint.get());
  EXPECT_TRUE(weapons->sightPoint->isChildOf(weapons->attachmentGOs[0].get()));

  InputManager::justFired2 = true;
  frames(1);
  EXPECT_FALSE(weapons->isAiming);
  EXPECT_EQ(eye->parent(), weapons->playerCamParent.get());
  EXPECT_FLOAT_EQ(movement->sensitivity, weapons->sensitivity);
  seconds(1);
  EXPECT_NEAR(view->fieldOfView, 70, 0.1);

  // While aiming, the eye is a child of the sight on the gun. Putting the gun away must first hand
  // it back to playerCamParent, or the camera could go along with the gun.
  weapons->Aim();
  controller->UnequipItem();
  EXPECT_FALSE(weapons->isAiming) << "putting the gun away leaves the sight first";
  EXPECT_FALSE(eye->destroyed());
  EXPECT_EQ(eye->parent(), weapons->playerCamParent.get());
  EXPECT_FALSE(weapons->ammoDisplay->enabled());
  EXPECT_TRUE(weapons->crossHair->activeSelf());
}

class Reloading : public Firearms {
 protected:
  // Adds at the end, so the order of the calls is the backpack order that a reload walks through.
  std::shared_ptr<MagazineItem> stash(int rounds) {
    auto mag = magazine("Rifle Magazine", rounds);
    inventory->addItem(mag);
    return mag;
  }
  std::vector<std::shared_ptr<Item>> backpack() const { return inventory->items; }
};

TEST_F(Reloading, WalksThroughTheFittingMagazinesInBackpackOrder) {
  auto rifle = holdGun("Rifle", 12);
  auto m = rifle->currentMag;
  // The backpack starts as empty, A, B, C, pistolMag. Magazines without rounds or for another gun
  // are passed over, so A goes in and M, with its 12 rounds, moves to the end.
  auto empty = stash(0);
  auto a = stash(30), b = stash(25), c = stash(20);
  auto pistolMag = magazine("Pistol Magazine", 15);
  inventory->addItem(pistolMag);

  InputManager::justReloaded = true;
  frames(1);
  EXPECT_TRUE(weapons->isReloading);
  EXPECT_TRUE(sounding(weapons->reloadSfx));
  EXPECT_EQ(rifle->currentMag, a);
  EXPECT_EQ(backpack(), (std::vector<std::shared_ptr<Item>>{empty, b, c, pistolMag, m}));
  // The magazines have already changed places, but isReloading holds the trigger back for about 2
  // s. firing1 has to go down again before that time ends, or a round would be missing from the 30
  // below.
  InputManager::firing1 = true;
  seconds(1.9f);
  EXPECT_EQ(rounds(rifle), 30) << "no shot during the swap";
  InputManager::firing1 = false;
  seconds(0.2f);
  EXPECT_FALSE(weapons->isReloading);
  EXPECT_EQ(weapons->lastMag, 1);
  EXPECT_EQ(weapons->ammoText->text, "30/30");

  // lastMag is now 1, so this reload takes index 1 among the fitting B, C, M, which is C, and A
  // goes to the end behind M.
  weapons->Reload();
  EXPECT_EQ(rifle->currentMag, c) << "the second of B, C, M";
  seconds(2.1f);
  EXPECT_EQ(backpack(), (std::vector<std::shared_ptr<Item>>{empty, b, pistolMag, m, a}));
  EXPECT_EQ(std::dynamic_pointer_cast<FirearmItemData>(rifle->data)->magItem, c->data);
}

TEST_F(Reloading, WithoutAFittingMagazineOnlyLeavesTheSight) {
  auto rifle = holdGun("Rifle", 3);
  // The only spare has no rounds, which counts as having no fitting magazine.
  stash(0);
  weapons->Aim();
  weapons->Reload();
  EXPECT_FALSE(weapons->isAiming);
  EXPECT_FALSE(weapons->isReloading);
  EXPECT_EQ(rounds(rifle), 3);
}

TEST_F(Reloading, AGunPutAwayDuringTheSwapIsLeftAloneAndTheHandlerRecovers) {
  auto rifle = holdGun("Rifle", 3);
  auto full = stash(30);
  weapons->Reload();
  controller->UnequipItem();
  // Runs past the 2 s swap with no gun in the hand. canShoot must still come back, or the next gun
  // could not fire.
  seconds(2.1f);
  EXPECT_FALSE(weapons->isReloading);
  EXPECT_TRUE(weapons->canShoot);
  EXPECT_EQ(rifle->currentMag, full);
  EXPECT_EQ(std::dynamic_pointer_cast<FirearmItemData>(rifle->data)->magItem, full->data) << "its record followed the swap";
}

TEST_F(Reloading, DyingDuringTheSwapLeavesTheGunReadyForTheRevive) {
  auto rifle = holdGun("Rifle", 3);
  auto full = stash(30);
  weapons->Reload();
  player->setActive(false);
  seconds(2.1f);
  player->setActive(true);
  // Read straight after the player is active again, with no frame between, so the flag has to be
  // clear by then without help from an update.
  EXPECT_FALSE(weapons->isReloading);
  EXPECT_EQ(rifle->currentMag, full);
  InputManager::firing1 = true;
  seconds(0.15f);
  EXPECT_LT(rounds(rifle), 30);
}

TEST_F(Reloading, TheGunsRecordHoldsItsAmmunitionThroughASaveAndALoad) {
  auto rifle = holdGun("Rifle", 30);
  stash(17);
  weapons->Aim();
  InputManager::firing1 = true;
  seconds(0.45f);  // 5 rounds
  InputManager::firing1 = false;
  ASSERT_EQ(rounds(rifle), 25);
  ASSERT_TRUE(SerializationManager::save(record->saveName, *record));
  auto loaded = SerializationManager::Load(record->saveName);
  ASSERT_TRUE(loaded);
  // Built anew from the loaded data, so the 25 can only come from the record; a count kept in the
  // live magazine alone would be lost.
  auto gun = std::dynamic_pointer_cast<FirearmItem>(manager->items.createItemFromDataOnly(loaded->equippedItem));
  ASSERT_TRUE(gun && gun->currentMag);
  EXPECT_EQ(gun->currentMag->currentAmmo, 25);

  weapons->Reload();
  seconds(2.1f);
  ASSERT_TRUE(SerializationManager::save(record->saveName, *record));
  loaded = SerializationManager::Load(record->saveName);
  gun = std::dynamic_pointer_cast<FirearmItem>(manager->items.createItemFromDataOnly(loaded->equippedItem));
  EXPECT_EQ(gun->currentMag->currentAmmo, 17);
  ASSERT_TRUE(loaded->inventoryItems);
  // The 17-round magazine left the backpack for the gun and the 25-round one took its place, so
  // one entry remains. The gun itself is saved apart, as equippedItem.
  ASSERT_EQ(loaded->inventoryItems->size(), 1u);
  EXPECT_EQ(std::dynamic_pointer_cast<MagItemData>((*loaded->inventoryItems)[0])->currentAmmo, 25) << "the old magazine, kept";
}

}  // namespace
