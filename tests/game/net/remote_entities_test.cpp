/*
 * Feeds RemoteEntities made-up snapshots and inspects the objects it puts in the scene for them.
 * The fixture looks up archetype numbers in the loaded content, builds entity states from them,
 * and has snapshot() deliver a view and then advance time by one snapshot interval. The tests read
 * the results through standIn(): which components were stripped, where the object is drawn between
 * snapshots, how death and removal show, and how a player's name is displayed. Ticks grow with
 * each delivery, so the order of the snapshot() calls is the timeline.
 */
#include "game/net/remote_entities.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/ashgrove/register.h"
#include "engine/animation/animator.h"
#include "engine/assets/catalogue.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/items/item.h"
#include "game/items/pickups/item_script.h"
#include "game/net/quantisation.h"
#include "game/player/player_controller.h"
#include "game/player/player_movement_handler.h"
#include "game/zombies/zombie_brain.h"
#include "game/zombies/zombie_sensor_script.h"
#include "support/runtime_fixture.h"

// The client's stand-ins of the others, fed a hand-made run of snapshots 50 ms apart.

namespace {

constexpr std::uint32_t zombieId = 1, playerId = 2, pickupId = 3, unknownId = 4;

class StandIns : public testing_support::RuntimeTest {
 protected:
  StandIns() {
    // The static initialiser runs registerTypes once per process, although a new fixture is built
    // for each test.
    static bool registered = (registerTypes(), true);
    (void)registered;
    // An optional, because members are constructed before this body runs and the entities must
    // come after the types are registered.
    entities.emplace();
    Archetypes numbers;
    // Numbers come from the content and are not written out here, so adding templates does not
    // break the tests. Dereferencing asserts that the content has this template.
    zombie = *numbers.of(EntityKind::Zombie, engine::AssetCatalogue::get().templateAt("Templates/Zombies/Zombie"));
    player = *numbers.of(EntityKind::Player, *runtime->create("Anyone"));
    // Item numbers run from 0 without gaps as far as this loop is concerned: it stops at the first
    // one that itemOf has nothing for.
    for (std::uint16_t i = 0; numbers.itemOf(i); ++i)
      if (numbers.itemOf(i)->title == "Apple") apple = i;
  }

  static EntityState at(EntityKind kind, std::uint16_t archetype, Vec3 position) {
    EntityState state;
    state.kind = kind;
    state.archetype = archetype;
    setPose(state, {position, 0, 0, 0});
    state.health = 255;
    return state;
  }
  // The next snapshot, then the 50 ms of frames until the one after it.
  void snapshot(const ReplicaView& view) {
    SnapshotMessage message;
    // Three ticks are the 50 ms that update() advances below, so ticks and drawn time move at the
    // same pace, 60 ticks a second.
    message.tick = tick_ += 3;
    entities->onSnapshot(message, view);
    entities->update(0.05f);
    frames(1);
  }

  std::optional<RemoteEntities> entities;
  std::uint16_t zombie = 0, player = 0, apple = 0;

 private:
  std::uint32_t tick_ = 600;
};

TEST_F(StandIns, EachIsMadeFromItsTemplateWithNothingLeftThatDecidesOrActs) {
  ReplicaView view{{zombieId, at(EntityKind::Zombie, zombie, {0, 0, 10})},
                   {playerId, at(EntityKind::Player, player, {3, 0, 10})},
                   {pickupId, at(EntityKind::Pickup, apple, {0, 0, 12})},
                   {unknownId, at(EntityKind::Zombie, 9999, {0, 0, 14})}};
  snapshot(view);
  // Four entities are in the view, but archetype 9999 matches no template, so it is skipped
  // without stopping the other three.
  EXPECT_EQ(entities->count(), 3u) << "what the content has no template for is not shown";
  EXPECT_EQ(entities->standIn(unknownId), nullptr);

  engine::Object* z = entities->standIn(zombieId);
  ASSERT_TRUE(z);
  EXPECT_FALSE(z->getInChildren<ZombieBrain>(true));
  EXPECT_FALSE(z->getInChildren<zombieSensorScript>(true));
  EXPECT_FALSE(z->getInChildren<engine::NavMeshAgent>(true));
  EXPECT_TRUE(z->getInChildren<engine::MeshRenderer>());
  // Kinematic bodies are not pushed about by the physics, which would otherwise fight the
  // positions taken from the snapshots.
  for (const engine::Rigidbody* body : z->getAllInChildren<engine::Rigidbody>(true)) EXPECT_TRUE(body->isKinematic);

  engine::Object* p = entities->standIn(playerId);
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->getInChildren<playerController>(true));
  EXPECT_FALSE(p->getInChildren<playerMovementHandler>(true));
  EXPECT_FALSE(p->getInChildren<engine::Camera>(true));
  EXPECT_FALSE(p->find("HUD"));
  EXPECT_EQ(playerController::instance.get(), nullptr) << "another's player never becomes the local one";

  engine::Object* a = entities->standIn(pickupId);
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->getInChildren<ItemScript>(true)) << "picking up is asked of the server";
  EXPECT_TRUE(a->getInChildren<engine::MeshRenderer>());
}

TEST_F(StandIns, OneIsDrawnATenthOfASecondBackBetweenSnapshotsLiesDeadAtNoHealthAndGoesWhenNoLongerSent) {
  std::vector<float> drawn;
  for (float x : {0.0f, 1.0f, 2.0f, 3.0f}) {
    // After each call the clock stands 50 ms past the newest snapshot, so the moment drawn, 100 ms
    // back, is that of the snapshot before it. With x at 3 the zombie is drawn at 2; on the first
    // call there is nothing earlier, so it is held at 0.
    snapshot({{zombieId, at(EntityKind::Zombie, zombie, {x, 0, 10})}});
    drawn.push_back(entities->standIn(zombieId)->position().x);
  }
  // Each frame draws the moment 100 ms before the newest: two snapshots back, held at the oldest first.
  EXPECT_NEAR(drawn[0], 0, 0.01f);
  EXPECT_NEAR(drawn[1], 0, 0.01f);
  EXPECT_NEAR(drawn[2], 1, 0.01f);
  EXPECT_NEAR(drawn[3], 2, 0.01f);
  // Another 25 ms without a new snapshot moves the drawn moment halfway from the one at x 2 to the
  // one at x 3, hence 2.5.
  entities->update(0.025f);
  EXPECT_NEAR(entities->standIn(zombieId)->position().x, 2.5f, 0.01f) << "halfway between two snapshots";

  EntityState dead = at(EntityKind::Zombie, zombie, {3, 0, 10});
  dead.health = 0;
  snapshot({{zombieId, dead}});
  engine::Object* body = entities->standIn(zombieId);
  ASSERT_TRUE(body);
  // The object's own up axis has no height left, so it has been tipped over by a quarter turn.
  EXPECT_NEAR(body->up().y, 0, 0.01f) << "lying on the ground";
  ASSERT_TRUE(body->get<engine::Animator>());
  EXPECT_FALSE(body->get<engine::Animator>()->enabled());

  // The Ref turns false when its object is destroyed, which the raw pointer could not show.
  engine::Ref<engine::Object> gone = body;
  snapshot({});
  EXPECT_EQ(entities->standIn(zombieId), nullptr);
  EXPECT_FALSE(gone) << "its object is destroyed";
}

TEST_F(StandIns, AnotherPlayersNameIsShownOverItsHeadAsTypedNeverAsMarkup) {
  engine::Object* eye = runtime->create("Eye");
  eye->setPosition({3, 1.6f, 0});
  eye->add<engine::Camera>();
  entities->setName(playerId, "<color=red>Eve</color>");
  snapshot({{playerId, at(EntityKind::Player, player, {3, 0, 10})}});
  snapshot({{playerId, at(EntityKind::Player, player, {3, 0, 10})}});
  auto* label = runtime->findFirst<engine::ui::Text>();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text, "<color=red>Eve</color>");
  EXPECT_FALSE(label->richText);
  EXPECT_TRUE(label->object().activeInHierarchy());
  // The eye and the player share x 3 and the eye faces +z, so the label belongs at the middle of a
  // view 1280 wide, at 640.
  EXPECT_NEAR(label->object().get<engine::ui::RectTransform>()->anchoredPosition.x, 1280 / 2.0f, 1) << "straight ahead";

  // Half a turn puts the player behind the camera. A plain projection would mirror such a point
  // back onto the screen, so the label has to be switched off.
  eye->setEulerAngles({0, 180, 0});
  entities->update(0.016f);
  EXPECT_FALSE(label->object().activeInHierarchy()) << "a name behind the view is not drawn";
}

}  // namespace
