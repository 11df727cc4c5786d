#pragma once
// The Bullet side of physics. Only the physics and navigation sources include this header.
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <memory>
#include <vector>

#include "common/quat.h"
#include "engine/core/project_settings.h"
#include "engine/core/runtime.h"
#include "engine/core/system.h"
#include "engine/physics/broadphase.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/pair_index.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

class btRaycastVehicle;
struct btDefaultVehicleRaycaster;

namespace engine {

class CharacterController;
class CharacterJoint;
class Heightfield;
class WheelCollider;
struct BodyEntry;
struct JointEntry;

// Moves the last entry into this one's place: no scan, and the order of the rest is of no account.
template <class Entry>
void removeByIndex(std::vector<std::unique_ptr<Entry>>& list, Entry& e) {
  std::size_t i = e.index;
  if (i + 1 != list.size()) {
    list[i] = std::move(list.back());
    list[i]->index = i;
  }
  list.pop_back();
}

// How a Bullet collision object maps back: set as its user pointer.
struct Proxy {
  enum class Kind { Shape, Body, Character };
  Kind kind = Kind::Shape;
  ColliderEntry* shape = nullptr;  // Shape and Character
  BodyEntry* body = nullptr;       // Body, and a Shape that belongs to a body (its triggers)
  int layer = 0;
  bool trigger = false;
  bool solid = true;  // a body with no solid shapes meets nothing
  const Heightfield* heightfield = nullptr;  // a terrain with its own object: ray queries walk it themselves
  btDbvtNode* rayLeaf = nullptr;             // in the broadphase's ray tree, while in the world
};

struct Pose {
  Vec3 position;
  Quat rotation;
  bool operator==(const Pose&) const = default;
};

struct ColliderEntry {
  Collider* collider = nullptr;
  std::size_t index = 0;       // in the world's colliders
  BodyEntry* owner = nullptr;  // none: static, or a character
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> object;  // own object when static, a trigger or a character
  Proxy proxy;
  std::size_t parameters = 0;  // shape fields, centre, trigger flag and layer when built
  std::size_t signature = 0;   // the parameters and the scale when built
  bool queued = false;         // in the world's list of shapes to look at in the next sync
  std::size_t queueSlot = 0;   // where in it, while queued
  Pose pose;                   // last pose given to `object`
  bool built = false;
};

struct WheelEntry {
  WheelCollider* wheel = nullptr;
  int index = -1;  // in the vehicle
  float motorTorque = 0, brakeTorque = 0, steerAngle = 0;  // as last applied
};

struct BodyEntry {
  Rigidbody* rb = nullptr;
  std::size_t index = 0;  // in the world's bodies
  std::vector<ColliderEntry*> owned;  // every shape it owns, built or not
  std::vector<JointEntry*> joints;    // tied to it, on either side
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btDefaultMotionState> motion;
  std::vector<ColliderEntry*> solids;  // compound children, by child index
  std::vector<ColliderEntry*> triggers;
  Proxy proxy;
  bool dirty = true;  // shapes or wheels changed
  int rebuilds = 0;   // joints tie again when it changes: the centre of mass may have moved
  bool inWorld = false;
  Pose written;       // object pose after the last write or read
  Pose previous, current;  // the physics poses of the last two steps, to interpolate between
  Vec3 comLocal;      // centre of mass in the body object's axes
  bool moveTo = false;
  Vec3 targetPosition;
  // applied parameters, to notice field changes
  float mass = -1, drag = -1, angularDrag = -1;
  bool kinematic = false, gravity = true;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  std::vector<WheelEntry> wheels;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
};

struct JointEntry {
  CharacterJoint* joint = nullptr;
  std::size_t index = 0;           // in the world's joints
  BodyEntry* body = nullptr;       // the joint's own
  BodyEntry* connected = nullptr;  // none: tied to the world
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  int bodyRebuilds = 0, connectedRebuilds = 0;  // of each side when tied
  // The rest pose, taken when first tied to `restedWith` (none: the world): the joint's frame
  // in the unscaled axes of each side's object.
  bool rested = false;
  const Rigidbody* restedWith = nullptr;
  btTransform frameOnBody, frameOnConnected;
};

// Owns the Bullet world of one runtime: bodies, shapes, wheels, the fixed step and the
// contacts it delivers. The step is in physics_world.cpp; bodies, joints and contacts each in
// their own world_*.cpp. It watches the objects of its shapes: a shape is looked at again only
// when it is new, its fields changed or its object moved.
class PhysicsWorld : public System, private ObjectWatcher {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  static PhysicsWorld& of(Runtime& runtime) { return runtime.service<PhysicsWorld>(); }
  static PhysicsWorld& current() { return of(Runtime::current()); }
  static PhysicsWorld* find() { return Runtime::exists() ? Runtime::current().findService<PhysicsWorld>() : nullptr; }

  void beginFrame() override;
  void physicsStep(float dt) override;

  void add(Collider& c);
  void remove(Collider& c);
  void add(Rigidbody& rb);
  void remove(Rigidbody& rb);
  void add(WheelCollider& w);
  void remove(WheelCollider& w);
  void add(CharacterJoint& j);
  void remove(CharacterJoint& j);

  // Brings Bullet up to date with the scene: new and changed shapes, bodies, poses.
  void sync();
  // The shape is looked at in the next sync: new, changed, moved or left without its Bullet object.
  void queue(ColliderEntry& e);
  // Queries see shapes and bodies added since the last step; moves and field changes wait for it.
  void prepareQueries() {
    if (needsSync_) sync();
  }
  // Applies changed body fields now, so a force right after a mass change uses the new mass.
  void refresh(BodyEntry& b) { applyBodyParameters(b); }
  void gravityChanged() {
    for (auto& b : bodies_) b->mass = -1;
  }

  btDiscreteDynamicsWorld& dynamics() { return *world_; }
  // The project settings the world was made with: its layers collide by them until it ends.
  const ProjectSettings& settings() const { return settings_; }
  btRigidBody& bodyOf(Rigidbody& rb);
  btRaycastVehicle* vehicleOf(const WheelCollider& w, int& index);
  const std::vector<std::unique_ptr<ColliderEntry>>& colliders() const { return colliders_; }

  // queries
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit* hit,
               std::vector<RaycastHit>* all);
  std::vector<Collider*> overlapSphere(Vec3 center, float radius, int layerMask);
  // Closest solid hit of the character's capsule moved from `from` to `to`; fraction 1 when none.
  struct SweepHit {
    float fraction = 1;
    Vec3 normal;
    Vec3 point;
  };
  SweepHit sweep(const ColliderEntry& character, const btConvexShape& shape, Vec3 from, Vec3 to, Quat rotation);

  // The normal of the solid face straight below `from` within `length`, for the character's
  // slope test (a sweep's normal at an edge points at the capsule, not up the face).
  bool faceBelow(const ColliderEntry& character, Vec3 from, float length, Vec3& normal);

  // The collider a Bullet contact or hit names: the compound child for a body.
  static Collider* colliderOf(const btCollisionObject* object, int childIndex);
  // The shape's pose in the world with its centre applied.
  static Pose shapePose(const Collider& c);
  // Moves a character's own collision object to follow its object.
  void follow(ColliderEntry& e);

 private:
  struct Contact {
    Ref<Collider> a, b;
    bool trigger = false;
    bool ended = false;  // its shape left the world: its exit is delivered already
    std::size_t firstPoint = 0, pointCount = 0;  // in its step's points, on a's side
  };
  // The pairs touching after one step. Two of these take turns, so their lists keep their room.
  struct ContactStep {
    std::vector<Contact> contacts;
    std::vector<ContactPoint> points;
    PairIndex index;
    bool touching(PairKey key) const {
      std::size_t i = index.find(key);
      return i != PairIndex::none && !contacts[i].ended;
    }
  };
  enum class Phase { Enter, Stay, Exit };

  void objectChanged(Object& o) override;
  void watch(Object& o);
  void unwatch(Object& o);
  void build(ColliderEntry& e);
  void unbuild(ColliderEntry& e);
  void rebuildBody(BodyEntry& b);
  void applyBodyParameters(BodyEntry& b);
  void rebuildVehicle(BodyEntry& b);
  void tieJoints();
  void tie(JointEntry& j);
  void untie(JointEntry& j);
  void syncBodyPose(BodyEntry& b);
  void writeBack(BodyEntry& b);
  void interpolate();
  BodyEntry* ownerFor(const Collider& c);
  void reassignOwners();
  void setOwner(ColliderEntry& e, BodyEntry* owner);
  void addStatic(btRigidBody& object);
  void wakeWhatRestedOn(const btBroadphaseProxy& gone);
  void removeObject(btRigidBody& object);
  std::size_t parametersOf(const Collider& c) const;
  std::size_t signatureOf(const Collider& c, std::size_t parameters) const;
  void gatherContacts(float dt);
  void endContacts(const Collider& c);
  void deliver(const Contact& contact, const ContactStep& step, Phase phase);

  const ProjectSettings settings_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<Broadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<std::unique_ptr<ColliderEntry>> colliders_;
  std::vector<std::unique_ptr<BodyEntry>> bodies_;
  std::vector<ColliderEntry*> queued_;  // see queue(); a removed shape leaves a null
  std::vector<ColliderEntry*> moved_;   // scratch of sync: shapes whose objects moved
  std::vector<BodyEntry*> writeOrder_;  // scratch of the step: bodies by depth
  std::vector<std::size_t> bodyDepths_, depthStarts_;  // and its counts
  std::vector<ColliderEntry*> terrains_;  // those with a heightfield proxy
  std::vector<std::unique_ptr<JointEntry>> joints_;
  bool jointsDirty_ = false;  // a joint or a body it may tie came, went or was rebuilt
  std::vector<WheelCollider*> pendingWheels_;
  std::vector<Ref<Object>> ownerRoots_;  // objects whose body came or went: their shapes' owners are looked up again
  std::vector<ColliderEntry*> ownerScratch_;
  std::vector<const Object*> subtreeScratch_;
  bool needsSync_ = false;

  ContactStep contacts_, previousContacts_;  // after the last step, and the one before
  std::vector<std::pair<std::size_t, ContactPoint>> gathered_;  // scratch of gatherContacts: points by contact
  std::vector<std::size_t> pointCursor_;                        // and where each contact's next one goes
  std::vector<std::pair<Behaviour*, std::weak_ptr<void>>> listeners_;  // a stack: deliveries nest
};

}  // namespace engine
