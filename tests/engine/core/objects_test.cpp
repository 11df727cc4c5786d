/*
 * Checks how the runtime creates, copies, links, finds and destroys objects and the behaviours on
 * them. The fixture registers three small reflected types, and each test then builds its own scene
 * through the runtime and steps it with frames, because destruction has two stages: references
 * read as none at once, while cleanup comes when a frame ends. The last tests compare answers that
 * are kept between calls, type lookups and world poses, with what the scene should give after each
 * change. A static tally of destroyed behaviours is shared by the tests, so the fixture resets it.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/registry.h"
#include "engine/core/runtime.h"
#include "support/runtime_fixture.h"

using namespace engine;
using testing_support::RuntimeTest;

namespace {

// Held by shared_ptr, which lets the copy test compare pointers and tell a shared asset from a
// duplicated one.
struct Palette : Asset {
  std::string colourName = "red";
  template <class R>
  static void reflect(R& r) {
    r.field("colourName", &Palette::colourName);
  }
};

// The tally is static because the behaviour that raises it is gone by the time a test reads it.
struct Counter : Behaviour {
  void onDestroy() override { ++destroyed; }
  static inline int destroyed = 0;
};

// Holds one field of each kind a copy has to treat differently: a plain value, a container, a
// reference to an object, a reference to a behaviour, and a shared asset.
struct Link : Behaviour {
  int health = 100;
  std::vector<float> weights;
  Ref<Object> target;
  Ref<Counter> counter;
  std::shared_ptr<Palette> palette;
  template <class R>
  static void reflect(R& r) {
    // Each field the copy test compares is named here; a new field needs its own line to be part
    // of the reflected set.
    r.field("health", &Link::health);
    r.field("weights", &Link::weights);
    r.field("target", &Link::target);
    r.field("counter", &Link::counter);
    r.field("palette", &Link::palette);
  }
};

class Objects : public RuntimeTest {
 protected:
  Objects() {
    Registry::global().add<Link>("Link");
    Registry::global().add<Counter>("Counter");
    Registry::global().add<Palette>("Palette");
    // Googletest builds a new fixture for each test, but a static outlives it, so without this
    // reset a count from an earlier test in the same process would carry over.
    Counter::destroyed = 0;
  }
};

TEST_F(Objects, DestroyedObjectsAreNoneAtOnceAndGoneAtTheEndOfTheFrame) {
  Object* o = runtime->create("crate");
  Object* child = runtime->create("lid", o);
  // The behaviour sits on the child, not on the object being destroyed, so the later count of 1
  // also shows that destruction reaches down the hierarchy.
  child->add<Counter>();
  Ref<Object> ref = o;
  Ref<Counter> counterRef = child->get<Counter>();
  runtime->destroy(o);
  // No frame has run yet: the references to the parent and to the child's behaviour must both turn
  // false from the destroy call alone.
  EXPECT_FALSE(ref);
  EXPECT_FALSE(counterRef);
  EXPECT_EQ(runtime->roots().size(), 0u);
  EXPECT_EQ(Counter::destroyed, 0);  // onDestroy waits for the end of the frame
  frames(1);
  EXPECT_EQ(Counter::destroyed, 1);
  EXPECT_EQ(runtime->objectCount(), 0u);
  // The object count is already 0 here, so going through the reference has to throw instead of
  // reaching for the object.
  EXPECT_THROW(ref->name(), MissingReferenceError);
}

TEST_F(Objects, DelayedDestroyWaitsForGameTime) {
  Object* o = runtime->create("smoke");
  Ref<Object> ref = o;
  runtime->destroy(o, 0.5f);
  // The two expectations need 0.5 s to be reached on the 30th default frame, which fits a step of
  // 1/60 s: 29 steps come to about 0.483 s. Another default step in the fixture would move this
  // boundary.
  frames(29);
  EXPECT_TRUE(ref);
  frames(1);
  EXPECT_FALSE(ref);
}

TEST_F(Objects, DestroyingABehaviourLeavesItsObject) {
  Object* o = runtime->create("o");
  Counter* c = o->add<Counter>();
  Ref<Counter> ref = c;
  runtime->destroy(c);
  EXPECT_FALSE(ref);
  // The lookup on the object must agree with the reference before the frame ends, while onDestroy
  // is still to come.
  EXPECT_EQ(o->get<Counter>(), nullptr);
  frames(1);
  EXPECT_EQ(Counter::destroyed, 1);
  EXPECT_EQ(runtime->objectCount(), 1u);
}

TEST_F(Objects, TemplateCopiesAreDeepAndRemapInnerReferences) {
  auto palette = std::make_shared<Palette>();
  Object* outside = runtime->create("outside");
  Object* t = runtime->createTemplate("Zombie");
  Object* head = runtime->createTemplate("Head", t);
  head->add<Counter>();
  t->setTag("Zombie");
  t->setLayer(9);
  auto* link = t->add<Link>();
  link->health = 55;
  link->weights = {1, 2};
  // Target and counter point inside the template's own tree, so a copy must swap them for its own
  // parts; the link on the head points outside the tree and must stay as it is.
  link->target = head;
  link->counter = head->get<Counter>();
  link->palette = palette;
  auto* outer = head->add<Link>();
  outer->target = outside;

  Object* copy = runtime->instantiate(*t, Vec3{1, 2, 3}, Quat::euler(0, 90, 0));
  EXPECT_NE(copy, t);
  EXPECT_EQ(copy->position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(copy->tag(), "Zombie");
  EXPECT_EQ(copy->layer(), 9);
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_FALSE(t->activeInHierarchy());  // templates never run
  auto* copied = copy->get<Link>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->health, 55);
  EXPECT_EQ(copied->weights, (std::vector<float>{1, 2}));
  // Had the reference been copied as it stands, it would still lead to the template's head, which
  // never runs.
  EXPECT_EQ(copied->target.get(), copy->find("Head"));
  EXPECT_EQ(copied->counter.get(), copy->find("Head")->get<Counter>());
  EXPECT_EQ(copied->palette, palette);  // shared asset stays shared
  EXPECT_EQ(copy->find("Head")->get<Link>()->target.get(), outside);

  // Copies of live objects keep their world pose and are independent of the original.
  copied->health = 1;
  // Without a pose argument the copy takes the source's position, here (1, 2, 3), and also its
  // current field values, hence health 1 and not the template's 55.
  Object* second = runtime->instantiate(*copy);
  EXPECT_EQ(second->get<Link>()->health, 1);
  EXPECT_EQ(second->position(), copy->position());
  EXPECT_EQ(link->health, 55);
}

TEST_F(Objects, HierarchyLookupsAndTransforms) {
  Object* car = runtime->create("car");
  Object* body = runtime->create("body", car);
  Object* wheel = runtime->create("wheel", body);
  // The car and the wheel get a counter but the body between them does not, so a search from the
  // wheel stops at itself while one from the body has to climb to the car.
  car->add<Counter>();
  wheel->add<Counter>();
  EXPECT_EQ(car->find("body/wheel"), wheel);
  EXPECT_EQ(car->find("body/none"), nullptr);
  EXPECT_EQ(wheel->root(), car);
  EXPECT_EQ(wheel->getInParent<Counter>(), wheel->get<Counter>());
  EXPECT_EQ(body->getInParent<Counter>(), car->get<Counter>());
  EXPECT_EQ(car->getAllInChildren<Counter>().size(), 2u);
  // Lookups skip inactive objects unless passed true: with the wheel off, only the car's counter
  // is left in the default results.
  wheel->setActive(false);
  EXPECT_EQ(car->getAllInChildren<Counter>().size(), 1u);
  EXPECT_EQ(car->getAllInChildren<Counter>(true).size(), 2u);
  EXPECT_EQ(runtime->findAll<Counter>().size(), 1u);

  car->setPosition({10, 0, 0});
  car->setEulerAngles({0, 90, 0});
  body->setLocalPosition({0, 0, 2});  // 2 m ahead of the car, which faces +x
  // The quarter turn about y carries the local offset (0, 0, 2) to (2, 0, 0), and the car stands
  // at (10, 0, 0), which gives (12, 0, 0).
  Vec3 p = body->position();
  EXPECT_NEAR(p.x, 12, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  body->setParent(nullptr);  // world pose kept
  EXPECT_NEAR(body->position().x, 12, 1e-4);
  EXPECT_NEAR(body->eulerAngles().y, 90, 1e-3);
  body->setParent(car, false);  // local pose kept
  // Index 0 because the body is the car's only direct child; the wheel hangs below the body.
  EXPECT_EQ(body->siblingIndex(), 0);
  Object* second = runtime->create("second", car);
  second->setSiblingIndex(0);
  EXPECT_EQ(car->child(0), second);
  // The wheel is below the body and the body is below the car again, so this would close a loop,
  // and walks up the parents would never end.
  EXPECT_THROW(car->setParent(wheel), std::invalid_argument);
}

// Lookups by type answer from a scan kept between calls: what came or went since must show.
TEST_F(Objects, FindAllSeesBehavioursAddedAndDestroyedSinceTheLastLookup) {
  Object* a = runtime->create("a");
  a->add<Counter>();
  EXPECT_EQ(runtime->findAll<Counter>().size(), 1u);
  // Asking for a type with no instances matters too: this empty answer must not be what the next
  // lookup of the type returns.
  EXPECT_TRUE(runtime->findAll<Link>().empty());
  Object* b = runtime->create("b");
  b->add<Counter>();
  b->add<Link>();
  EXPECT_EQ(runtime->findAll<Counter>().size(), 2u);
  EXPECT_EQ(runtime->findAll<Link>().size(), 1u);
  runtime->destroy(a);
  EXPECT_EQ(runtime->findAll<Counter>().size(), 1u) << "destroyed, though not yet freed";
  frames(1);
  // No frame runs between this call and the lookups, so they must notice the removal by
  // themselves.
  runtime->destroyImmediate(b);
  EXPECT_TRUE(runtime->findAll<Counter>().empty());
  EXPECT_TRUE(runtime->findAll<Link>(true).empty());
}

// The kept scan follows the list as it is squeezed at the end of a frame, whichever lookups came between.
TEST_F(Objects, FindAllKeepsCreationOrderAcrossDestroysAndTheFramesThatTidyAfterThem) {
  std::vector<Object*> made;
  for (int i = 0; i < 6; ++i) {
    made.push_back(runtime->create("c" + std::to_string(i)));
    made.back()->add<Counter>();
  }
  // Inactive objects are included, and the names are joined in the order the lookup returns them,
  // so one string checks both membership and order.
  auto names = [&] {
    std::string out;
    for (Counter* c : runtime->findAll<Counter>(true)) out += c->object().name() + " ";
    return out;
  };
  EXPECT_EQ(names(), "c0 c1 c2 c3 c4 c5 ");
  // Taking c1 and c4 leaves gaps in the middle of the list; closing them must not reorder the
  // survivors.
  runtime->destroy(made[1]);
  runtime->destroy(made[4]);
  frames(1);
  runtime->create("c6")->add<Counter>();
  EXPECT_EQ(names(), "c0 c2 c3 c5 c6 ");
  // No lookup happens between this destroy, the add after it and the end of the frame, so the kept
  // scan has both a removal and an addition outstanding when the list is tidied.
  runtime->destroy(made[0]);
  runtime->create("c7")->add<Counter>();
  frames(1);  // squeezed with a lookup pending
  runtime->create("c8")->add<Counter>();
  EXPECT_EQ(names(), "c2 c3 c5 c6 c7 c8 ");
}

TEST_F(Objects, KeptObjectsSurviveLeavingTheScene) {
  Object* console = runtime->create("console");
  runtime->keepAcrossLoads(console);
  Ref<Object> scenery = runtime->create("tree");
  runtime->destroySceneObjects();
  EXPECT_FALSE(scenery);
  // Read without running a frame first: scenery leaves the roots at once, and the kept object is
  // the one that remains.
  EXPECT_EQ(runtime->roots().size(), 1u);
  EXPECT_EQ(runtime->roots()[0], console);
}

}  // namespace

namespace {

// The world pose walked up the parent chain from the local ones, as the cache must give it.
Vec3 walkedPosition(const Object& o) {
  // A root's local position is its world position, which also ends the recursion.
  if (!o.parent()) return o.localPosition();
  const Object& p = *o.parent();
  Vec3 scale = p.localScale();
  Quat rotation = p.localRotation();
  // Each ancestor's rotation multiplies from the left, so the one nearest the object applies first
  // and the root's last. Scales multiply per component, apart from the rotations.
  for (const Object* a = p.parent(); a; a = a->parent()) {
    scale = Vec3::scale(a->localScale(), scale);
    rotation = a->localRotation() * rotation;
  }
  // With the root at (6, 0, 0), turned 90 about y and scaled (2, 1, 3), the arm's local (1, 0, 0)
  // lands at (6, 0, -2). The hand's local (0, 0, 1) is stretched to (0, 0, 3), turned to (3, 0, 0)
  // and ends at (9, 0, -2).
  return walkedPosition(p) + rotation * Vec3::scale(scale, o.localPosition());
}

}  // namespace

// World poses are cached: every kind of change must reach the object and all below it, and its watcher.
TEST_F(Objects, CachedWorldPosesFollowEveryChangeAboveThem) {
  Object* root = runtime->create("root");
  Object* arm = runtime->create("arm", root);
  Object* hand = runtime->create("hand", arm);
  Object* other = runtime->create("other");
  hand->setLocalPosition({0, 0, 1});
  arm->setLocalPosition({1, 0, 0});
  std::vector<Object*> all{root, arm, hand, other};
  // Reading every position does more than compare: it also marks the poses as read, so the next
  // change is reported to the watcher again. The list is captured by reference and can be
  // shortened later.
  auto expectWalked = [&](const char* step) {
    for (Object* o : all) {
      Vec3 got = o->position(), want = walkedPosition(*o);
      EXPECT_NEAR(got.x, want.x, 1e-4) << step << ": " << o->name();
      EXPECT_NEAR(got.y, want.y, 1e-4) << step << ": " << o->name();
      EXPECT_NEAR(got.z, want.z, 1e-4) << step << ": " << o->name();
    }
  };
  // Inside this test the name hides the Counter behaviour above.
  struct Counter : ObjectWatcher {
    std::map<const Object*, int> heard;
    void objectChanged(Object& o) override { ++heard[&o]; }
  } counter;
  hand->setWatcher(&counter);
  other->setWatcher(&counter);
  // The poses have to be read once before the moves below, so that those count as a change since
  // the last reading.
  expectWalked("made");
  root->setPosition({5, 0, 0});
  root->setPosition({6, 0, 0});
  EXPECT_EQ(counter.heard[hand], 1);  // once until its pose is read again
  expectWalked("root moved");
  root->rotate({0, 90, 0});
  expectWalked("root turned");
  root->setLocalScale({2, 1, 3});
  expectWalked("root scaled");
  arm->setParent(other);
  expectWalked("arm moved to another parent");
  other->setLocalEulerAngles({30, 0, 0});
  expectWalked("new parent turned");
  hand->setParent(nullptr, false);
  expectWalked("hand made a root keeping its local pose");
  EXPECT_GT(counter.heard[other], 0);
  counter.heard.clear();
  // Setting the position it already has must not count as a change.
  hand->setPosition(hand->position());
  // The arm now hangs below other, so its move must reach neither its parent nor the hand, which
  // became a root earlier.
  arm->setLocalPosition({3, 3, 3});
  EXPECT_FALSE(counter.heard.contains(hand));  // kept its place, and not below the arm any more
  EXPECT_FALSE(counter.heard.contains(other));
  hand->setLayer(3);
  // A layer change is reported too, though it moves nothing; the tally was cleared, so this is its
  // single entry.
  EXPECT_EQ(counter.heard[hand], 1);
  // The watcher is a local of this test while the objects belong to the runtime, so it is detached
  // before it goes out of scope.
  hand->setWatcher(nullptr);
  other->setWatcher(nullptr);
  runtime->destroy(other);
  runtime->frame(0.02f);
  // The arm was a child of other and went with it, so both pointers leave the list before it is
  // walked again.
  all = {root, hand};
  expectWalked("after the destroy");
}
