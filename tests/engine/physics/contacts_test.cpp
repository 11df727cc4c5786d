/*
 * Checks which trigger and collision hooks reach which objects, and when. A Recorder on an object
 * turns each hook into a line of text in a log owned by the fixture; a test changes the scene,
 * runs some steps and compares what was heard. Calling heard empties the log, so each comparison
 * covers only what happened since the last one.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/collision.h"
#include "physics_fixture.h"

using namespace engine;

namespace {

// Writes every contact hook it receives as "<hook> <other object>".
struct Recorder : Behaviour {
  // Not owned, and it must be set before the first hook arrives, because note uses it unchecked;
  // record sets it right after adding the component.
  std::vector<std::string>* log = nullptr;
  // The receiver's own name comes first, as in "Zone triggerEnter Mover", so the two sides of a
  // pair can be told apart in one shared log.
  void note(const char* hook, const Object& other) { log->push_back(object().name() + " " + hook + " " + other.name()); }
  void onTriggerEnter(Collider& c) override { note("triggerEnter", c.object()); }
  void onTriggerStay(Collider& c) override { note("triggerStay", c.object()); }
  void onTriggerExit(Collider& c) override { note("triggerExit", c.object()); }
  void onCollisionEnter(const Collision& c) override { note("collisionEnter", *c.gameObject); }
  void onCollisionStay(const Collision& c) override { note("collisionStay", *c.gameObject); }
  void onCollisionExit(const Collision& c) override { note("collisionExit", *c.gameObject); }
};

}  // namespace

// A base of its own, so the log outlives the runtime: the runtime's teardown still delivers exits.
struct ContactLog {
  std::vector<std::string> log;
};

// The order of the bases matters: they are destroyed in reverse, so ContactLog must stand before
// PhysicsTest for the log to outlive the runtime.
class ContactTest : public ContactLog, public PhysicsTest {
 protected:
  void record(Object* o) { o->add<Recorder>()->log = &log; }
  // What was heard since the last call; the two sides of a pair hear it in either order.
  std::vector<std::string> heard() {
    std::vector<std::string> h = std::move(log);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    log.clear();
    // Sorting gives a fixed order to compare with but drops the order of arrival. To check that
    // one hook came before another, call heard between the steps.
    std::sort(h.begin(), h.end());
    return h;
  }
  // A kinematic body carrying a box, as a moving sensor or a building projection.
  Object* mover(const char* name, Vec3 position) {
    Object* o = box(name, position, {1, 1, 1});
    o->add<Rigidbody>()->isKinematic = true;
    record(o);
    return o;
  }
};

TEST_F(ContactTest, TriggerEnterStayExitReachBothSidesInOrder) {
  Object* zone = box("Zone", {0, 0, 0}, {2, 2, 2});
  zone->get<BoxCollider>()->setTrigger(true);
  record(zone);
  Object* m = mover("Mover", {5, 0, 0});
  steps(1);
  EXPECT_TRUE(log.empty());

  // The zone spans -1 to 1 and the mover now spans 0 to 1 on x, so they overlap.
  m->setPosition({0.5f, 0, 0});
  steps(1);
  // The step that finds the overlap reports the enter alone; the two steps after it give one stay
  // each per side.
  EXPECT_EQ(heard(), (std::vector<std::string>{"Mover triggerEnter Zone", "Zone triggerEnter Mover"}));
  steps(2);
  EXPECT_EQ(heard(), (std::vector<std::string>{"Mover triggerStay Zone", "Mover triggerStay Zone", "Zone triggerStay Mover",
                                               "Zone triggerStay Mover"}));
  m->setPosition({5, 0, 0});
  steps(2);
  EXPECT_EQ(heard(), (std::vector<std::string>{"Mover triggerExit Zone", "Zone triggerExit Mover"}));
}

// A pair nobody hears is not looked at in the step: one who starts listening while it touches hears it
// enter, then stay.
TEST_F(ContactTest, AListenerAddedToATouchingPairHearsItEnterThenStay) {
  Object* zone = box("Zone", {0, 0, 0}, {2, 2, 2});
  zone->get<BoxCollider>()->setTrigger(true);
  // Built without mover, which would add a Recorder and make the pair heard from the start.
  box("Mover", {0.5f, 0, 0}, {1, 1, 1})->add<Rigidbody>()->isKinematic = true;
  steps(2);
  record(zone);
  steps(2);
  EXPECT_EQ(heard(), (std::vector<std::string>{"Zone triggerEnter Mover", "Zone triggerStay Mover"}));
}

TEST_F(ContactTest, TriggerPairNeedsABodyOnOneSide) {
  Object* zone = box("Zone", {0, 0, 0}, {2, 2, 2});
  zone->get<BoxCollider>()->setTrigger(true);
  record(zone);
  Object* crate = box("Crate", {5, 0, 0}, {1, 1, 1});
  steps(1);
  // The boxes now overlap fully, but neither object has a Rigidbody, so no hook is expected.
  crate->setPosition({0, 0, 0});
  steps(2);
  EXPECT_TRUE(log.empty());
}

TEST_F(ContactTest, DestroyingOrDisablingAShapeEndsItsContactsWithAnExit) {
  Object* zone = box("Zone", {0, 0, 0}, {2, 2, 2});
  zone->get<BoxCollider>()->setTrigger(true);
  record(zone);
  Object* a = mover("A", {0.5f, 0, 0});
  Object* b = mover("B", {-0.5f, 0, 0});
  steps(1);
  // Drops the enter lines, so that the comparisons below see only exits.
  log.clear();

  a->get<BoxCollider>()->setEnabled(false);
  // No step runs in between: the exits arrive during the call that disables the shape. The same
  // holds for destroy below, where only the zone's side is expected.
  EXPECT_EQ(heard(), (std::vector<std::string>{"A triggerExit Zone", "Zone triggerExit A"}));
  runtime.destroy(b);
  EXPECT_EQ(heard(), (std::vector<std::string>{"Zone triggerExit B"}));
  steps(2);
  EXPECT_TRUE(log.empty());
}

TEST_F(ContactTest, TriggerFlagChangesAtRunTimeAndBodyObjectHearsChildShapes) {
  Object* floor = ground();
  record(floor);
  Object* body = runtime.create("Body");
  body->setPosition({0, 3, 0});
  body->add<Rigidbody>();
  record(body);
  // The collider sits on a child without a Rigidbody of its own, so it acts as the shape of the
  // parent's body. Both objects have a Recorder and both hear the collision, while the ground is
  // told of Body.
  Object* shape = box("Shape", {0, 3, 0}, {1, 1, 1}, body);
  record(shape);
  steps(100);
  EXPECT_NEAR(body->position().y, 0.5f, 0.05f);
  // Searches for single lines instead of comparing the whole log, which also holds the stays of
  // many steps.
  EXPECT_NE(std::find(log.begin(), log.end(), "Body collisionEnter Ground"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "Shape collisionEnter Ground"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "Ground collisionEnter Body"), log.end());

  log.clear();
  shape->get<BoxCollider>()->setTrigger(true);
  steps(1);
  // One step is enough to end the collision and begin the trigger contact, although the shapes
  // never separated.
  EXPECT_NE(std::find(log.begin(), log.end(), "Body collisionExit Ground"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "Shape triggerEnter Ground"), log.end());
  steps(25);
  EXPECT_LT(body->position().y, -0.5f);  // falls through as a trigger
}

TEST_F(ContactTest, LayerMatrixKeepsPairsApart) {
  Object* zone = box("Zone", {0, 0, 0}, {2, 2, 2});
  zone->get<BoxCollider>()->setTrigger(true);
  zone->setLayer(layer("ConnectionPoint"));
  record(zone);
  Object* m = mover("Mover", {0, 0, 0});
  steps(1);
  EXPECT_TRUE(log.empty());
  // The mover does not move: the change of layer alone lets the overlapping pair meet in the next
  // step.
  m->setLayer(layer("InBuild"));
  steps(1);
  EXPECT_EQ(heard(), (std::vector<std::string>{"Mover triggerEnter Zone", "Zone triggerEnter Mover"}));
}
