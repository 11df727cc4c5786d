/*
 * Drives one template zombie at a time, sometimes a runner or brute, through sensing, chasing,
 * swinging, being hurt and dying, at 60 frames per simulated second. Most tests spawn a zombie,
 * place a player at a chosen distance, give it as target through the sensor or setTarget, step the
 * runtime, then read the brain's state, animator flags or the health lost. State changes need
 * frames to play out, so each check depends on how many have run since the last event. Tests that
 * loop destroy what they made and step again before the next pass, because the whole test shares
 * one runtime.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/physics/rigidbody.h"
#include "game/items/pickups/drop_loot.h"
#include "game/items/pickups/item_script.h"
#include "zombie_world.h"

// One zombie of the game's template in a small yard with the real navigation mesh and physics.

namespace {

using namespace testing_support;

// gtest names the suite after the fixture class, so this empty subclass makes the tests run as
// "Zombie.*" on top of the yard's helpers.
class Zombie : public ZombieWorld {};

// A crate that counts the blows it takes.
class Crate : public engine::Behaviour, public IDamageable {
 public:
  void takeDamage(int damage, Vec3) override { taken.push_back(damage); }
  // One entry per blow rather than a sum, so a blow worth 0 still shows up as having landed.
  std::vector<int> taken;
};

TEST_F(Zombie, StartsIdleOnTheMeshWithItsStatesAndItsRagdollAtRest) {
  ZombieBrain& z = spawn({0, 0, 0});
  ASSERT_TRUE(z.agent && z.agent->isOnNavMesh());
  EXPECT_TRUE(inState(z, z.idleState));
  // The agent stops where a swing becomes possible; the two distances have to move together.
  EXPECT_EQ(z.agent->stoppingDistance, z.attackDistance);
  ASSERT_NE(z.object().find("States"), nullptr);
  EXPECT_EQ(z.object().find("States")->getAll<ZombieState>().size(), 5u);
  ASSERT_GE(z.bodyParts.size(), 7u);
  // headIndex is a position in bodyParts, so reordering that list in the template breaks this.
  EXPECT_EQ(z.bodyParts[ZombieBrain::headIndex]->name(), "Head");
  for (const auto& part : z.bodyParts) {
    EXPECT_TRUE(part->get<engine::Rigidbody>()->isKinematic) << part->name();
    EXPECT_TRUE(part->get<engine::Collider>()->isTrigger()) << part->name();
    EXPECT_FALSE(part->get<engine::Rigidbody>()->enabled()) << "bones join the physics world as it falls";
  }
  EXPECT_TRUE(z.get<engine::Collider>()->enabled()) << "hit through its root's shape";
  EXPECT_TRUE(z.animator->getBool("Idle"));
}

TEST_F(Zombie, NoticesThePlayerWalkingIntoItsSensorButNotOneOutside) {
  ZombieBrain& z = spawn({0, 0, 0});
  playerController& p = makePlayer({12, 0, 0});
  seconds(0.5f);
  EXPECT_FALSE(z.hasTarget) << "the player is out of the sensor's reach";
  // The sensor has to catch a player who appears in its reach after the zombie settled into idle,
  // not just one present from the start.
  p.object().setPosition({6, 0, 0});
  seconds(0.2f);
  ASSERT_TRUE(z.hasTarget);
  // Compared through root(), so it holds whichever object of the player's tree the brain aims at.
  EXPECT_EQ(z.target->root(), &p.object());
  EXPECT_TRUE(inState(z, z.chaseState));
  EXPECT_TRUE(z.animator->getBool("walking"));
  EXPECT_FALSE(z.animator->getBool("Idle"));
}

// With two players in reach, whichever the volume reports first, the zombie goes for the nearer; when
// that one is gone it takes the other.
TEST_F(Zombie, AmongThePlayersItSensesItTakesTheNearestAndTheNextWhenThatOneIsGone) {
  // The nearer player is 4 m away and the farther 6 m, both within the sensor; only the order of
  // creation changes between passes.
  for (bool nearerMadeFirst : {true, false}) {
    SCOPED_TRACE(nearerMadeFirst ? "the nearer made first" : "the farther made first");
    ZombieBrain& z = spawn({0, 0, 0});
    playerController* nearer = nullptr;
    playerController* farther = nullptr;
    if (nearerMadeFirst) nearer = &makePlayer({0, 0, 4});
    farther = &makePlayer({6, 0, 0});
    if (!nearerMadeFirst) nearer = &makePlayer({0, 0, 4});
    seconds(0.2f);
    ASSERT_TRUE(z.hasTarget);
    EXPECT_EQ(z.target->root(), &nearer->object());
    runtime->destroy(&nearer->object());
    seconds(0.2f);
    ASSERT_TRUE(z.hasTarget);
    EXPECT_EQ(z.target->root(), &farther->object());
    runtime->destroy(&farther->object());
    runtime->destroy(&z.object());
    seconds(0.1f);
  }
}

// What the player's detection sphere does: every zombie sensor inside it takes the player, if free.
TEST_F(Zombie, TheDetectionSphereFindsItsSensorAndSetTargetWakesIt) {
  ZombieBrain& z = spawn({0, 0, 0});
  playerController& p = makePlayer({14, 0, 0});
  frames(2);
  // The sphere also meets the floor and the player's own capsule, so hits are filtered by layer
  // and by the root's tag. A zombie is added once per sensor collider, so the size of 1 below also
  // means one sensor per zombie.
  auto sensorsWithin = [&](float radius) {
    std::vector<ZombieBrain*> found;
    for (engine::Collider* c : engine::Physics::overlapSphere(p.object().position(), radius))
      if (c->object().layer() == engine::Layers::nameToLayer("Sensor") && c->object().root()->compareTag("Zombie"))
        found.push_back(c->object().root()->get<ZombieBrain>());
    return found;
  };
  // Seen from x = 14, a 3 m sphere ends at x = 11, short of the sensor, while a 10 m one ends at x
  // = 4 and touches it, although the zombie's root is 14 m off.
  EXPECT_TRUE(sensorsWithin(3).empty());
  auto found = sensorsWithin(10);
  ASSERT_EQ(found.size(), 1u);
  ASSERT_EQ(found[0], &z);
  z.setTarget(&p.object());
  // setTarget switches to anyState within the call; choosing between chase and attack waits for
  // the next frame.
  EXPECT_TRUE(inState(z, z.anyState));
  EXPECT_EQ(z.playerTarget.get(), &p);
  frames(1);
  EXPECT_TRUE(inState(z, z.chaseState));
}

TEST_F(Zombie, AMeleeHitFlinchesItOnceAndThenItChasesTheAttacker) {
  ZombieBrain& z = spawn({0, 0, 0});
  playerController& p = makePlayer({0, 0, 15});
  int before = z.health;
  z.takeDamage(10, p.object().position());
  z.setTarget(&p.object());
  EXPECT_TRUE(inState(z, z.takeDamageState));
  EXPECT_TRUE(z.animator->getBool("takingDamage"));
  seconds(0.5f);
  z.takeDamage(10, p.object().position());  // inside the reaction: costs health, does not extend it
  EXPECT_EQ(z.health, before - 20);
  // Now 0.95 s after the first blow, and 1.1 s after the next step. Had the second blow restarted
  // the reaction, it would run until 1.5 s and the chase check would fail.
  seconds(0.45f);
  EXPECT_TRUE(inState(z, z.takeDamageState));
  seconds(0.15f);
  EXPECT_TRUE(inState(z, z.chaseState)) << "resumes after the one second reaction";
}

TEST_F(Zombie, WalksAroundAWallToReachThePlayer) {
  block(*runtime, "Wall", {0, 1, 0}, {10, 2, 0.5f});
  ZombieBrain& z = spawn({0, 0, -4});
  playerController& p = makePlayer({0, 0, 4});
  z.setTarget(&p.object());
  bool throughWall = false;
  float closest = 1e9f;
  // Up to 900 frames, or 15 s, leaving early once in reach. The shortest way round an end of the
  // wall is about 12.8 m, twice the root of 5² + 4², against 8 m straight through.
  for (int i = 0; i < 60 * 15 && closest > z.attackDistance + 0.3f; ++i) {
    frames(1);
    Vec3 at = z.object().position();
    // These bounds are the wall's own half width and half depth. Checking each frame suffices:
    // only at over 30 m/s could a zombie cross the 0.5 m between two samples.
    if (std::abs(at.x) < 5 && std::abs(at.z) < 0.25f) throughWall = true;
    closest = std::min(closest, Vec3::distance(at, p.object().position()));
  }
  EXPECT_FALSE(throughWall);
  EXPECT_LT(closest, z.attackDistance + 0.3f) << "reached the player behind the wall";
}

TEST_F(Zombie, SwingsCostThePlayerAttackPowerEveryOneAndAHalfSecondsWithinReach) {
  ZombieBrain& z = spawn({0, 0, 0});
  playerController& p = makePlayer({0, 0, 1.2f});
  z.setTarget(&p.object());
  frames(2);
  ASSERT_TRUE(z.attackState->isAttacking);
  EXPECT_TRUE(z.animator->getBool("attacking"));
  EXPECT_EQ(p.health, 100);
  seconds(0.8f);
  EXPECT_EQ(p.health, 100 - z.attackPower) << "the blow lands 0.75 s into the swing";
  // 2.3 s into the fight: the second blow falls at 0.75 + 1.5 = 2.25 s and a third would not come
  // before 3.75 s.
  seconds(1.5f);
  EXPECT_EQ(p.health, 100 - 2 * z.attackPower);
}

TEST_F(Zombie, PutToSleepMidSwingItWakesAndSwingsAgain) {
  ZombieBrain& z = spawn({0, 0, 0});
  playerController& p = makePlayer({0, 0, 1.2f});
  z.setTarget(&p.object());
  frames(2);
  ASSERT_TRUE(z.attackState->isAttacking);
  z.object().setActive(false);
  // Long enough for the interrupted swing to have landed had it kept running; the single
  // attackPower lost at the end shows that it did not.
  seconds(2);
  z.object().setActive(true);
  EXPECT_FALSE(z.attackState->isAttacking);
  seconds(1);
  EXPECT_EQ(p.health, 100 - z.attackPower) << "a fresh swing after waking, not one stuck half way";
}

TEST_F(Zombie, ASwingMissesAPlayerWhoSteppedOutOfReach) {
  ZombieBrain& z = spawn({0, 0, 0});
  playerController& p = makePlayer({0, 0, 1.2f});
  z.setTarget(&p.object());
  frames(2);
  ASSERT_TRUE(z.attackState->isAttacking);
  // The player leaves after the swing has started, so this holds only if reach is judged when the
  // blow lands.
  p.object().setPosition({0, 0, 5});  // beyond the reach even of a zombie that gives chase during the swing
  seconds(0.8f);  // past the blow; later the zombie may well catch up and swing again
  EXPECT_EQ(p.health, 100);
}

TEST_F(Zombie, StructuresTakeAQuarterOfAttackPowerTruncated) {
  // Integer division by four: 3 gives 0, 12 gives 3, 20 gives 5. The 0 case still expects one
  // recorded blow.
  for (auto [power, dealt] : {std::pair{3, 0}, std::pair{12, 3}, std::pair{20, 5}}) {
    ZombieBrain& z = spawn({0, 0, 0});
    z.attackPower = power;
    // At 1.4 m the front of the player's 0.4 m capsule is at z = 1.0, clear of the crate, which
    // fills z from 0.7 to 0.9. At 1.2 m the two would overlap.
    playerController& p = makePlayer({0, 0, 1.4f});
    z.setTarget(&p.object());
    frames(2);
    ASSERT_TRUE(z.attackState->isAttacking);
    // Put in place only after the swing has begun, so it cannot affect the choice to attack; it
    // then takes the blow in the player's stead.
    engine::Object* crate = block(*runtime, "Crate", {0, 1.3f, 0.8f}, {1, 1, 0.2f});
    crate->setTag("Structure");
    auto* hits = crate->add<Crate>();
    seconds(0.8f);
    ASSERT_EQ(hits->taken.size(), 1u) << "attackPower " << power;
    EXPECT_EQ(hits->taken[0], dealt) << "attackPower " << power;
    EXPECT_EQ(p.health, 100);
    runtime->destroy(&z.object());
    runtime->destroy(crate);
    runtime->destroy(&p.object());
    frames(1);
  }
}

// The kinds are the walker's template with other numbers and looks, and the one brain plays them out:
// the runner notices from further off and outruns the walker, the brute outlasts it and hits walls harder.
TEST_F(Zombie, EachKindPlaysOutItsOwnNumbers) {
  auto kind = [&](const std::string& name, Vec3 at) -> ZombieBrain& {
    engine::Object* z = engine::instantiate(engine::AssetCatalogue::get().templateAt("Templates/Zombies/" + name), at, Quat{});
    frames(1);
    return *z->get<ZombieBrain>();
  };
  // Both start √(3² + 11²), about 11.4 m, from the player, so only their own numbers can tell them
  // apart.
  ZombieBrain& walker = kind("Zombie", {-3, 0, -11});
  ZombieBrain& runner = kind("Runner", {3, 0, -11});
  playerController& p = makePlayer({0, 0, 0});
  seconds(0.5f);
  EXPECT_TRUE(runner.hasTarget) << "11 m is within the runner's notice";
  EXPECT_FALSE(walker.hasTarget) << "and beyond the walker's";
  walker.setTarget(&p.object());
  // The player stands at the origin, so the length of a position is the distance still to go, and
  // its decrease is the ground gained.
  float walkerFrom = walker.object().position().magnitude(), runnerFrom = runner.object().position().magnitude();
  seconds(1.5f);
  float walkerWent = walkerFrom - walker.object().position().magnitude();
  float runnerWent = runnerFrom - runner.object().position().magnitude();
  EXPECT_GT(runnerWent, walkerWent * 1.6f) << "runner " << runnerWent << " m, walker " << walkerWent << " m";
  runtime->destroy(&walker.object());
  runtime->destroy(&runner.object());
  runtime->destroy(&p.object());
  frames(1);

  std::map<std::string, int> wallHit;
  for (const std::string name : {"Zombie", "Brute"}) {
    ZombieBrain& struck = kind(name, {6, 0, 6});
    // One blow between the two kinds' health: it must kill the walker and leave the brute
    // standing.
    struck.takeDamage(150, {6, 0, 0});
    EXPECT_EQ(struck.isDead, name == "Zombie") << name << " with " << struck.health + 150 << " health takes 150";
    runtime->destroy(&struck.object());
    // The swing reaches a player of the usual height, however tall the zombie.
    ZombieBrain& z = kind(name, {0, 0, 0});
    playerController& target = makePlayer({0, 0, 1.4f});
    z.setTarget(&target.object());
    frames(2);
    ASSERT_TRUE(z.attackState->isAttacking) << name;
    engine::Object* crate = block(*runtime, "Crate", {0, 1.3f, 0.8f}, {1, 1.2f, 0.2f});
    crate->setTag("Structure");
    auto* hits = crate->add<Crate>();
    seconds(0.8f);
    ASSERT_EQ(hits->taken.size(), 1u) << name;
    wallHit[name] = hits->taken[0];
    runtime->destroy(&z.object());
    runtime->destroy(crate);
    runtime->destroy(&target.object());
    frames(1);
  }
  EXPECT_GE(wallHit["Brute"], wallHit["Zombie"] * 2) << "a brute's blow on a wall";
}

TEST_F(Zombie, AtExactlyAttackDistanceItChasesForOneFrameAndComesBack) {
  ZombieBrain& z = spawn({0, 0, 0});
  engine::Object* post = runtime->create("Post");
  post->setPosition(z.object().position() + Vec3{0, 0, z.attackDistance});
  // With the agent on, the chase frame would carry the zombie inside the distance. Held still, the
  // same distance gives two different states, so the states treat the exact boundary differently.
  z.agent->setEnabled(false);  // held in place so the distance stays exact
  z.setTarget(post);
  frames(1);
  EXPECT_TRUE(inState(z, z.chaseState));
  frames(1);
  EXPECT_TRUE(inState(z, z.anyState));
}

TEST_F(Zombie, AtZeroHealthItFallsAsARagdollDropsItsLootAndIsGoneTwentySecondsLater) {
  ZombieBrain& z = spawn({0, 0, 0});
  auto* loot = z.get<dropLoot>();
  loot->drops = {engine::AssetCatalogue::get().load<Item>("Items/Bandage")};
  // Chances pair with drops by index; 100 makes the bandage certain whatever the random seed.
  loot->chances = {100};
  int deaths = 0;
  z.onDeath.add([&](engine::Object&) { ++deaths; });
  // These handles are taken while the zombie lives, because the killing blow removes the brain and
  // z must not be used after it. They also turn false once their object is destroyed.
  engine::Ref<engine::Object> body = &z.object();
  std::vector<engine::Ref<engine::Object>> parts = z.bodyParts;
  engine::Ref<ZOMBIE_TAKEDAMAGE> hurt = z.takeDamageState;
  z.takeDamage(60, {0, 1, -3});
  EXPECT_FALSE(z.isDead);
  z.takeDamage(60, {0, 1, -3});
  // No frame has run since the blow, so listeners are told inside takeDamage itself.
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(hurt->isTakingDamage) << "a killing blow still shows the hurt reaction";
  EXPECT_FALSE(body->get<ZombieBrain>()) << "the brain no longer thinks";
  EXPECT_FALSE(body->find("Sensor"));

  seconds(4);
  for (const auto& part : parts) {
    auto* rb = part->get<engine::Rigidbody>();
    EXPECT_FALSE(rb->isKinematic);
    EXPECT_GT(part->position().y, -0.05f) << part->name() << " sank into the floor";
    EXPECT_LT(part->position().y, 0.6f) << part->name() << " is not lying on the floor";
    EXPECT_LT(rb->velocity().magnitude(), 0.5f) << part->name() << " has not come to rest";
  }
  auto pickups = runtime->findAll<ItemScript>();
  ASSERT_EQ(pickups.size(), 1u);
  EXPECT_EQ(pickups[0]->item->title, "Bandage");
  EXPECT_LT(Vec3::distance(pickups[0]->object().position(), body->position()), 3.0f);

  // 19.5 s after death, then 20.1 s, one check on either side of the limit.
  seconds(15.5f);
  EXPECT_TRUE(body) << "the body stays for 20 seconds";
  seconds(0.6f);
  EXPECT_FALSE(body);
}

TEST_F(Zombie, OneOffTheMeshTellsItsListenersOnceAndGoes) {
  // Instantiated directly, since spawn runs a frame and the listener has to be in place before the
  // first one.
  engine::Object* z = engine::instantiate(zombieTemplate(), {0, 900, 0}, Quat::identity());
  int told = 0;
  z->get<ZombieBrain>()->onDeath.add([&](engine::Object&) { ++told; });
  engine::Ref<engine::Object> zombie = z;
  frames(2);
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(zombie);
}

}  // namespace
