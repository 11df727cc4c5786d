// The PhysicsWorld itself: the Bullet world, the pair filter and the fixed step. Bodies, joints and
// contacts have their own files (world_bodies.cpp, world_joints.cpp, world_contacts.cpp).
#include "engine/physics/physics_world.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "engine/core/behaviour.h"
#include "engine/core/time.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/wheel_collider.h"

namespace engine {

namespace {

Proxy* proxyOf(const btCollisionObject* o) { return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr; }

bool isMover(const Proxy& p) { return p.kind != Proxy::Kind::Shape || p.body; }
bool isDynamic(const Proxy& p) { return p.kind == Proxy::Kind::Body && !p.body->kinematic; }

// Which pairs Bullet considers at all: a pair needs a body or character on one side,
// layers that collide, and two different owners.
struct PairFilter : btOverlapFilterCallback {
  explicit PairFilter(const ProjectSettings& s) : settings(s) {}
  const ProjectSettings& settings;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const Proxy* a = proxyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const Proxy* b = proxyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;  // the world's own query objects
    if (!isMover(*a) && !isMover(*b)) return false;
    if (!a->solid || !b->solid) return false;
    if (a->body && a->body == b->body) return false;
    // solid contacts need a dynamic body; kinematic ones meet only triggers
    if (!a->trigger && !b->trigger && !isDynamic(*a) && !isDynamic(*b)) return false;
    // a character meets solid static shapes by its own sweeps
    bool aCharacter = a->kind == Proxy::Kind::Character, bCharacter = b->kind == Proxy::Kind::Character;
    if ((aCharacter && !isMover(*b) && !b->trigger) || (bCharacter && !isMover(*a) && !a->trigger)) return false;
    return settings.collides(a->layer, b->layer);
  }
};

// Whether a behaviour on the proxy's shapes or on their body may hear the hook.
bool heard(const Proxy& p, ContactHook hook) {
  auto hears = [hook](const Object& o) { return o.mayHear(hook); };
  if (p.kind == Proxy::Kind::Body) {
    if (hears(p.body->rb->object())) return true;
    for (const ColliderEntry* e : p.body->solids)
      if (hears(e->collider->object())) return true;
    return false;
  }
  return hears(p.shape->collider->object()) || (p.body && hears(p.body->rb->object()));
}

// A pair with a trigger makes nothing but contact events. When no behaviour on either side hears them,
// Bullet's narrow phase is left out: a zombie's hitboxes against the terrain's triangles and the
// structures around, every step, for nobody.
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const Proxy* a = proxyOf(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
  const Proxy* b = proxyOf(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
  if (a && b && (a->trigger || b->trigger) && !heard(*a, triggerHooks) && !heard(*b, triggerHooks)) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet walks every object in the world each step to pose its kinematic bodies and refresh the
// bounds of those awake. A shape of its own (a body's trigger, a character) is posed and bounded by
// follow() when its object moves and by nothing in the step, so only the bodies are walked: a horde's
// triggers would otherwise cost a cache miss each, twice a step.
class BodyStepWorld : public btDiscreteDynamicsWorld {
 public:
  BodyStepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config, const std::vector<std::unique_ptr<BodyEntry>>& bodies)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), bodies_(bodies) {}

  void updateAabbs() override {
    for (const auto& b : bodies_)
      if (b->inWorld && (m_forceUpdateAllAabbs || b->body->isActive())) updateSingleAabb(b->body.get());
  }

 protected:
  void saveKinematicState(btScalar timeStep) override {
    for (const auto& b : bodies_) {
      btRigidBody& body = *b->body;
      if (b->inWorld && body.isKinematicObject() && body.getActivationState() != ISLAND_SLEEPING) body.saveKinematicState(timeStep);
    }
  }

 private:
  const std::vector<std::unique_ptr<BodyEntry>>& bodies_;
};

int depthOf(const Object& o) {
  int d = 0;
  for (const Object* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : settings_(ProjectSettings::current()),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<Broadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairFilter>(settings_)),
      world_(std::make_unique<BodyStepWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get(), bodies_)) {
  world_->setGravity(toBt(settings_.gravity));
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  dispatcher_->setNearCallback(nearCallback);
  world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& j : joints_) {
    untie(*j);
    j->joint->world_ = nullptr;
    j->joint->entry_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->inWorld) world_->removeRigidBody(b->body.get());
    b->rb->world_ = nullptr;
    b->rb->entry_ = nullptr;
    for (WheelEntry& w : b->wheels) w.wheel->body_ = nullptr;
  }
  for (auto& e : colliders_) {
    if (e->object) removeObject(*e->object);
    if (e->collider->object().watcher() == this) e->collider->object().setWatcher(nullptr);
    e->collider->world_ = nullptr;
    e->collider->entry_ = nullptr;
  }
  for (WheelCollider* w : pendingWheels_) w->world_ = nullptr;
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) {
  const Proxy* p = proxyOf(object);
  if (!p) return nullptr;
  if (p->kind != Proxy::Kind::Body) return p->shape->collider;
  const auto& solids = p->body->solids;
  if (solids.empty()) return nullptr;
  if (childIndex < 0 || childIndex >= static_cast<int>(solids.size())) childIndex = 0;
  return solids[childIndex]->collider;
}

// --- the step ----------------------------------------------------------------

void PhysicsWorld::sync() {
  if (!ownerRoots_.empty()) reassignOwners();
  if (!pendingWheels_.empty()) {
    std::vector<WheelCollider*> waiting;
    for (WheelCollider* w : pendingWheels_) {
      Rigidbody* rb = w->object().getInParent<Rigidbody>();
      if (!rb || rb->world_ != this) {
        waiting.push_back(w);
        continue;
      }
      rb->entry_->wheels.push_back({w, -1});
      rb->entry_->dirty = true;
      w->body_ = rb->entry_;
    }
    pendingWheels_ = std::move(waiting);
  }
  // Only the queued shapes: the rest kept their objects' poses and their fields as built.
  moved_.clear();
  for (std::size_t i = 0; i < queued_.size(); ++i) {  // hooks may add or remove shapes meanwhile
    ColliderEntry* e = queued_[i];
    if (!e) continue;
    e->queued = false;
    const Collider& c = *e->collider;
    std::size_t parameters = parametersOf(c);
    // the signature reads the object's pose, so its next change is heard
    if (!e->built || parameters != e->parameters || signatureOf(c, parameters) != e->signature) {
      if (e->built) endContacts(c);
      unbuild(*e);
      build(*e);
    }
    if (e->object) moved_.push_back(e);
  }
  queued_.clear();
  for (auto& b : bodies_) {
    if (b->dirty) rebuildBody(*b);
    else applyBodyParameters(*b);
    syncBodyPose(*b);
  }
  if (jointsDirty_) tieJoints();
  for (ColliderEntry* e : moved_)
    if (e->object) follow(*e);
  moved_.clear();
  needsSync_ = false;
}

// Between physics steps, an interpolating dynamic body shows a pose between its last two
// physics poses, as far as the frame's time has run past the last step. The step after takes
// up from the physics pose, unless game code has moved the object meanwhile.
void PhysicsWorld::interpolate() {
  float ahead = Time::time() - Time::fixedTime();
  if (Time::inFixedStep()) ahead -= Time::fixedDeltaTime;  // the step under way counts as done
  if (ahead + 1e-5f >= Time::fixedDeltaTime) return;        // another step is coming this frame
  float t = std::clamp(ahead / Time::fixedDeltaTime, 0.0f, 1.0f);
  for (auto& b : bodies_) {
    if (b->rb->interpolation != RigidbodyInterpolation::Interpolate || b->kinematic) continue;
    Object& o = b->rb->object();
    if (Pose{o.position(), o.rotation()} != b->written) continue;
    Pose shown = b->body->isActive() ? Pose{Vec3::lerp(b->previous.position, b->current.position, t),
                                            Quat::slerp(b->previous.rotation, b->current.rotation, t)}
                                     : b->current;
    o.setPositionAndRotation(shown.position, shown.rotation);
    b->written = shown;
  }
}

void PhysicsWorld::beginFrame() { interpolate(); }

void PhysicsWorld::physicsStep(float dt) {
  sync();
  for (auto& b : bodies_) {
    // a frozen car cannot move, so its wheels keep what they last felt
    if (!b->vehicle || b->constraints == RigidbodyConstraints::FreezeAll) continue;
    // A car at rest sleeps like any body, until its engine pulls or its controls change.
    for (WheelEntry& e : b->wheels) {
      const WheelCollider& w = *e.wheel;
      if (w.motorTorque != 0 || w.motorTorque != e.motorTorque || w.brakeTorque != e.brakeTorque ||
          w.steerAngle != e.steerAngle)
        b->body->activate(true);
      e.motorTorque = w.motorTorque;
      e.brakeTorque = w.brakeTorque;
      e.steerAngle = w.steerAngle;
    }
    if (!b->body->isActive()) continue;  // the suspension's pushes would pile up on a sleeper
    for (const WheelEntry& e : b->wheels) {
      const WheelCollider& w = *e.wheel;
      float r = std::max(w.radius, 0.01f);
      b->vehicle->applyEngineForce(w.motorTorque / r, e.index);
      b->vehicle->setBrake(std::max(w.brakeTorque, 0.0f) / r * dt, e.index);
      b->vehicle->setSteeringValue(w.steerAngle * mathf::deg2rad, e.index);
    }
    // before the step rather than as Bullet's after-step action, so a car at rest reads speed 0
    b->vehicle->updateVehicle(dt);
  }
  world_->stepSimulation(dt, 0, dt);
  // Parents first, so a child body's pose is written under its parent's new one; bodies of one depth
  // in their list's order. A counting sort: as stable as a sort, without its buffer every step.
  bodyDepths_.clear();
  depthStarts_.assign(1, 0);
  for (auto& b : bodies_) {
    auto d = static_cast<std::size_t>(depthOf(b->rb->object()));
    bodyDepths_.push_back(d);
    if (depthStarts_.size() < d + 2) depthStarts_.resize(d + 2, 0);
    ++depthStarts_[d + 1];
  }
  for (std::size_t d = 1; d < depthStarts_.size(); ++d) depthStarts_[d] += depthStarts_[d - 1];
  writeOrder_.resize(bodies_.size());
  for (std::size_t i = 0; i < bodies_.size(); ++i) writeOrder_[depthStarts_[bodyDepths_[i]]++] = bodies_[i].get();
  for (BodyEntry* b : writeOrder_) writeBack(*b);
  for (auto& b : bodies_) {
    if (!b->vehicle || b->constraints == RigidbodyConstraints::FreezeAll || !b->body->isActive()) continue;
    for (const WheelEntry& e : b->wheels) {
      const btWheelInfo& info = b->vehicle->getWheelInfo(e.index);
      e.wheel->grounded_ = info.m_raycastInfo.m_isInContact;
      e.wheel->rpm_ = info.m_deltaRotation / dt * 60.0f / (2.0f * mathf::pi);
      e.wheel->rolled_ = std::fmod(e.wheel->rolled_ + info.m_deltaRotation, 2.0f * mathf::pi);
    }
  }
  gatherContacts(dt);
  interpolate();
}

TriangleSoup staticGeometry(Runtime& runtime) {
  TriangleSoup soup;
  PhysicsWorld* world = runtime.findService<PhysicsWorld>();
  if (!world) return soup;
  for (const auto& e : world->colliders()) {
    const Collider& c = *e->collider;
    if (!e->owner && !c.isTrigger() && !dynamic_cast<const CharacterController*>(&c)) c.appendTriangles(soup);
  }
  return soup;
}

}  // namespace engine
