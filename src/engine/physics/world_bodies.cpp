// The PhysicsWorld's bodies: shapes and rigidbodies as Bullet objects, vehicles on them, and
// their poses between the scene and Bullet.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/heightfield.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/wheel_collider.h"

namespace engine {

namespace {

// The seed is mixed into itself at each call, so the order in which parts are combined matters.
std::size_t combine(std::size_t seed, std::size_t v) { return seed ^ (v + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2)); }

// Bullet multiplies velocity by (1 - damping)^dt, so this makes speed fall as exp(-drag * dt).
// Drag 1 gives about 0.632, leaving 0.368 of the speed after a second. The result stays within the
// 0 to 1 Bullet accepts, and a negative drag counts as none.
float dampingOf(float drag) { return 1.0f - std::exp(-std::max(drag, 0.0f)); }

}  // namespace

// --- registration ------------------------------------------------------------

void PhysicsWorld::add(Collider& c) {
  if (c.world_) return;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  e->index = colliders_.size();
  c.world_ = this;
  // The entry lives on the heap, so this pointer stays good when colliders_ grows.
  c.entry_ = e.get();
  setOwner(*e, ownerFor(c));
  watch(c.object());
  // No Bullet object exists yet; the entry only waits in the queue for build().
  queue(*e);
  colliders_.push_back(std::move(e));
  needsSync_ = true;
}

void PhysicsWorld::remove(Collider& c) {
  if (c.world_ != this) return;
  endContacts(c);
  ColliderEntry* e = c.entry_;
  // Must come before the owner is cleared, because unbuild() takes the shape out of the owner's
  // compound.
  unbuild(*e);
  setOwner(*e, nullptr);
  std::erase(moved_, e);
  // The slot is blanked, not erased, so that the queueSlot of the other waiting entries stays
  // right.
  if (e->queued) queued_[e->queueSlot] = nullptr;
  c.world_ = nullptr;
  c.entry_ = nullptr;
  // Comes after world_ is cleared, or this collider would itself count as a reason to keep
  // watching.
  unwatch(c.object());
  removeByIndex(colliders_, *e);
}

void PhysicsWorld::queue(ColliderEntry& e) {
  // However often a shape changes while it waits, it is in the queue once.
  if (e.queued) return;
  e.queued = true;
  e.queueSlot = queued_.size();
  queued_.push_back(&e);
}

void PhysicsWorld::objectChanged(Object& o) {
  for (const auto& b : o.behaviours())
    if (auto* c = dynamic_cast<Collider*>(b.get()); c && c->world_ == this) queue(*c->entry_);
}

void PhysicsWorld::watch(Object& o) { o.setWatcher(this); }

// Once the object holds none of this world's shapes.
void PhysicsWorld::unwatch(Object& o) {
  // Another watcher's claim on the object is left alone.
  if (o.watcher() != this) return;
  for (const auto& b : o.behaviours())
    if (auto* c = dynamic_cast<Collider*>(b.get()); c && c->world_ == this) return;
  o.setWatcher(nullptr);
}

void PhysicsWorld::add(Rigidbody& rb) {
  if (rb.world_) return;
  auto b = std::make_unique<BodyEntry>();
  b->rb = &rb;
  b->index = bodies_.size();
  b->motion = std::make_unique<btDefaultMotionState>();
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass, b->motion.get(), &b->empty);
  b->body = std::make_unique<btRigidBody>(info);
  // Without this flag addRigidBody would give the body the world's gravity, undoing the zero that
  // applyBodyParameters sets when useGravity is off.
  b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b->proxy.kind = Proxy::Kind::Body;
  b->proxy.body = b.get();
  b->body->setUserPointer(&b->proxy);
  rb.world_ = this;
  rb.entry_ = b.get();
  bodies_.push_back(std::move(b));
  // Shapes from this object down may now belong to the new body; reassignOwners() starts its walk
  // here.
  ownerRoots_.emplace_back(&rb.object());
  needsSync_ = jointsDirty_ = true;
}

void PhysicsWorld::remove(Rigidbody& rb) {
  if (rb.world_ != this) return;
  BodyEntry* b = rb.entry_;
  // Walks a copy, since setOwner() erases from owned. The shapes are queued to be built again
  // under whatever owner they have next.
  for (ColliderEntry* e : std::vector<ColliderEntry*>(b->owned)) {
    endContacts(*e->collider);
    unbuild(*e);
    setOwner(*e, nullptr);
    queue(*e);
  }
  for (WheelEntry& w : b->wheels) {
    w.wheel->body_ = nullptr;
    // The wheels outlive the body and go back to waiting for one to carry them.
    pendingWheels_.push_back(w.wheel);
  }
  for (JointEntry* j : std::vector<JointEntry*>(b->joints)) untie(*j);
  jointsDirty_ = true;
  if (b->inWorld) world_->removeRigidBody(b->body.get());
  rb.world_ = nullptr;
  rb.entry_ = nullptr;
  removeByIndex(bodies_, *b);
  // With rb.world_ cleared, ownerFor() no longer returns this body, so the shapes below it need
  // another look.
  ownerRoots_.emplace_back(&rb.object());
  needsSync_ = true;
}

void PhysicsWorld::add(WheelCollider& w) {
  if (w.world_) return;
  w.world_ = this;
  pendingWheels_.push_back(&w);
  needsSync_ = true;
}

void PhysicsWorld::remove(WheelCollider& w) {
  if (w.world_ != this) return;
  w.world_ = nullptr;
  std::erase(pendingWheels_, &w);
  if (BodyEntry* b = w.body_) {
    w.body_ = nullptr;
    // The wheel has to leave the list before the rebuild, which makes the vehicle's wheels from
    // that list and numbers them anew.
    std::erase_if(b->wheels, [&](const WheelEntry& e) { return e.wheel == &w; });
    rebuildVehicle(*b);
  }
}

BodyEntry* PhysicsWorld::ownerFor(const Collider& c) {
  // A character controller is never part of a body, even when it sits below one.
  if (dynamic_cast<const CharacterController*>(&c)) return nullptr;
  Rigidbody* rb = c.object().getInParent<Rigidbody>();
  // A body that is found but not in this world leaves the shape without an owner; the search does
  // not go on further up.
  return rb && rb->world_ == this ? rb->entry_ : nullptr;
}

// Only the shapes under a body that came or went may have another owner now: a world with a
// built base would otherwise look up the body of every one of its shapes each time a zombie wakes.
void PhysicsWorld::reassignOwners() {
  // The scratch lists are members so that their memory is reused from call to call.
  std::vector<ColliderEntry*>& affected = ownerScratch_;
  affected.clear();
  for (const Ref<Object>& root : ownerRoots_) {
    const Object* top = root.get();
    if (!top) continue;  // its shapes left the world with it
    std::vector<const Object*>& walk = subtreeScratch_;
    walk.assign(1, top);
    while (!walk.empty()) {
      const Object* o = walk.back();
      walk.pop_back();
      for (const auto& beh : o->behaviours())
        if (auto* c = dynamic_cast<Collider*>(beh.get()); c && c->world_ == this) affected.push_back(c->entry_);
      walk.insert(walk.end(), o->children().begin(), o->children().end());
    }
  }
  ownerRoots_.clear();
  // in the world's order, as a walk over all of them would meet them
  std::sort(affected.begin(), affected.end(), [](const ColliderEntry* x, const ColliderEntry* y) { return x->index < y->index; });
  // When one root lies below another, their shapes are met twice. The sort has put such duplicates
  // side by side, as unique needs.
  affected.erase(std::unique(affected.begin(), affected.end()), affected.end());
  for (ColliderEntry* e : affected) {
    BodyEntry* owner = ownerFor(*e->collider);
    if (owner == e->owner) continue;
    endContacts(*e->collider);
    unbuild(*e);
    setOwner(*e, owner);
    queue(*e);
  }
}

// Keeps e.owner and the owner's owned list in step; null means no owner. The solids and triggers
// lists are not touched, so a built entry must go through unbuild() first.
void PhysicsWorld::setOwner(ColliderEntry& e, BodyEntry* owner) {
  if (e.owner) std::erase(e.owner->owned, &e);
  e.owner = owner;
  if (owner) owner->owned.push_back(&e);
}

// --- building Bullet objects -------------------------------------------------

std::size_t PhysicsWorld::parametersOf(const Collider& c) const {
  std::size_t h = combine(c.shapeHash(), Collider::hashFloats({c.center().x, c.center().y, c.center().z}));
  h = combine(h, c.isTrigger() ? 1 : 2);
  return combine(h, static_cast<std::size_t>(c.object().layer()));
}

// Adds the scale to the parameters: scaling an object alters the signature but leaves the
// parameters as they were.
std::size_t PhysicsWorld::signatureOf(const Collider& c, std::size_t parameters) const {
  Vec3 s = c.object().lossyScale();
  return combine(parameters, Collider::hashFloats({s.x, s.y, s.z}));
}

Pose PhysicsWorld::shapePose(const Collider& c) {
  const Object& o = c.object();
  Quat r = o.rotation();
  // The centre is scaled, then turned: centre (1, 0, 0) at scale 2 lies 2 along the object's own x
  // axis. The scale itself isn't part of the pose, as makeShape has baked it in.
  return {o.position() + r * Vec3::scale(c.center(), o.lossyScale()), r};
}

// A static shape goes straight into the broadphase, as Bullet would add it, but not into the
// world's list of objects: every step walks that list several times over, and a static shape
// (asleep from the start) has nothing to do there.
void PhysicsWorld::addStatic(btRigidBody& object) {
  object.setActivationState(ISLAND_SLEEPING);
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  // With this filter a static shape meets everything but other static shapes.
  object.setBroadphaseHandle(broadphase_->createProxy(lo, hi, object.getCollisionShape()->getShapeType(), &object,
                                                      btBroadphaseProxy::StaticFilter,
                                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter,
                                                      dispatcher_.get()));
}

// What rested on a static shape falls once the shape is gone, though asleep: bodies touching it, and
// cars above it (which stand on their wheels' rays, out of touch).
void PhysicsWorld::wakeWhatRestedOn(const btBroadphaseProxy& gone) {
  struct WakeTouching : btOverlapCallback {
    const btBroadphaseProxy* gone;
    bool processOverlap(btBroadphasePair& pair) override {
      // Null for a pair that doesn't involve the shape that goes.
      btBroadphaseProxy* other = pair.m_pProxy0 == gone ? pair.m_pProxy1 : pair.m_pProxy1 == gone ? pair.m_pProxy0 : nullptr;
      // activate() without force leaves static and kinematic objects as they are.
      if (other) static_cast<btCollisionObject*>(other->m_clientObject)->activate();
      // False keeps the pair; true would make Bullet delete it from the cache.
      return false;
    }
  } touching;
  touching.gone = &gone;
  broadphase_->getOverlappingPairCache()->processAllOverlappingPairs(&touching, dispatcher_.get());
  constexpr btScalar wheelReach = 3;  // below a car's bounds, more than any suspension and wheel
  for (auto& b : bodies_) {
    if (!b->vehicle || b->body->isActive()) continue;
    btVector3 lo, hi;
    b->body->getAabb(lo, hi);
    // A car whose bounds end at y = 1 is thus woken by a shape reaching up to y = -2 below it.
    lo.setY(lo.y() - wheelReach);
    if (TestAabbAgainstAabb2(lo, hi, gone.m_aabbMin, gone.m_aabbMax)) b->body->activate();
  }
}

void PhysicsWorld::removeObject(btRigidBody& object) {
  btBroadphaseProxy* handle = object.getBroadphaseHandle();
  // Without a handle the object isn't in the broadphase, as with a character that was built with
  // its collisions off.
  if (!handle) return;
  // An index means that Bullet's own list holds the object. Those from addStatic() have none and
  // are taken apart by hand below.
  if (object.getWorldArrayIndex() >= 0) {
    world_->removeRigidBody(&object);
    return;
  }
  // Must run before the pairs are cleaned, because it finds the touching bodies through them.
  wakeWhatRestedOn(*handle);
  broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(handle, dispatcher_.get());
  broadphase_->destroyProxy(handle, dispatcher_.get());
  object.setBroadphaseHandle(nullptr);
}

void PhysicsWorld::build(ColliderEntry& e) {
  Collider& c = *e.collider;
  e.parameters = parametersOf(c);
  e.signature = signatureOf(c, e.parameters);
  e.shape.reset(c.makeShape(c.object().lossyScale()));
  e.shape->setUserPointer(&c);
  e.proxy = {};
  e.proxy.shape = &e;
  e.proxy.body = e.owner;
  e.proxy.layer = c.object().layer();
  e.proxy.trigger = c.isTrigger();
  auto* character = dynamic_cast<CharacterController*>(&c);
  if (character) e.proxy.kind = Proxy::Kind::Character;
  e.built = true;
  // A solid shape under a body gets no Bullet object of its own. It becomes a child of the body's
  // compound, which rebuildBody() makes; dirty marks that this is due.
  if (e.owner && !c.isTrigger()) {
    e.owner->solids.push_back(&e);
    e.owner->dirty = true;
    return;
  }
  // Zero mass makes the object static for Bullet.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, e.shape.get());
  e.object = std::make_unique<btRigidBody>(info);
  e.object->setUserPointer(&e.proxy);
  int flags = e.object->getCollisionFlags();
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // Triggers on a body and characters are moved from outside the simulation, so they are kinematic
  // and must not fall asleep.
  if (e.owner || character) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    e.object->setActivationState(DISABLE_DEACTIVATION);
  }
  e.object->setCollisionFlags(flags);
  if (e.owner) e.owner->triggers.push_back(&e);
  e.proxy.heightfield = dynamic_cast<const Heightfield*>(e.shape.get());
  if (e.proxy.heightfield) terrains_.push_back(&e);
  e.pose = shapePose(c);
  e.object->setWorldTransform(toBt(e.pose.rotation, e.pose.position));
  e.object->setInterpolationWorldTransform(e.object->getWorldTransform());
  // Shapes without an owner, triggers included, take the static route.
  if (!e.owner && !character) addStatic(*e.object);
  else if (!character || character->detectCollisions()) world_->addRigidBody(e.object.get());
}

// Undoes build(), and does nothing for an entry that isn't built. e.owner must still be the body
// it was built under, or that body's lists and compound would keep the shape.
void PhysicsWorld::unbuild(ColliderEntry& e) {
  if (!e.built) return;
  e.built = false;
  if (e.object) {
    removeObject(*e.object);
    e.object.reset();
  }
  std::erase(terrains_, &e);
  if (BodyEntry* b = e.owner) {
    std::erase(b->triggers, &e);
    if (std::erase(b->solids, &e)) rebuildBody(*b);  // the compound must let go of the shape first
  }
  // Freed last, since the Bullet object and the compound hold plain pointers to it.
  e.shape.reset();
}

void PhysicsWorld::rebuildBody(BodyEntry& b) {
  b.dirty = false;
  ++b.rebuilds;
  jointsDirty_ = true;
  // The body stays out of the world while its shape, mass and pose change, and is added again once
  // they agree.
  if (b.inWorld) {
    world_->removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  Object& o = b.rb->object();
  Vec3 p = o.position();
  Quat r = o.rotation();
  Quat inv = r.inverse();
  std::vector<Pose> locals;
  Vec3 sum;
  for (ColliderEntry* e : b.solids) {
    Pose w = shapePose(*e->collider);
    // Poses relative to the body: a body at x = 1 and a shape at x = 3, both unturned, give 2.
    locals.push_back({inv * (w.position - p), inv * w.rotation});
    sum += locals.back().position;
  }
  // A custom centre wins; otherwise it is the plain average of the shape positions, whatever their
  // sizes. Shapes at x = 0 and 2 give 1.
  b.comLocal = b.rb->customCenterOfMass_ ? b.rb->centerOfMass_
               : b.solids.empty()        ? Vec3{}
                                         : sum / static_cast<float>(b.solids.size());
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
  // Bullet keeps the centre of mass at the body's origin, so the children shift the other way:
  // with the centre at 1, shapes at 0 and 2 go to -1 and 1.
  for (std::size_t i = 0; i < b.solids.size(); ++i)
    compound->addChildShape(toBt(locals[i].rotation, locals[i].position - b.comLocal), b.solids[i]->shape.get());
  // The body must get its new shape before the next line frees the old compound.
  b.body->setCollisionShape(b.solids.empty() ? static_cast<btCollisionShape*>(&b.empty) : compound.get());
  b.compound = std::move(compound);
  b.proxy.solid = !b.solids.empty();
  b.proxy.layer = o.layer();
  b.mass = -1;  // forces the mass properties to be applied again
  applyBodyParameters(b);
  btTransform t = toBt(r, p + r * b.comLocal);
  b.body->setWorldTransform(t);
  b.body->setInterpolationWorldTransform(t);
  b.motion->setWorldTransform(t);
  // With all three equal, syncBodyPose() sees no outside move and interpolation has nothing to
  // blend.
  b.written = b.previous = b.current = {p, r};
  world_->addRigidBody(b.body.get());
  b.inWorld = true;
  // Needs the new comLocal and inWorld already set, as no vehicle is made for a body outside the
  // world.
  rebuildVehicle(b);
}

void PhysicsWorld::applyBodyParameters(BodyEntry& b) {
  const Rigidbody& rb = *b.rb;
  bool kinematicChanged = rb.isKinematic != b.kinematic;
  // Returns early when no setting differs from what was last applied, so repeated calls cost
  // little.
  if (rb.mass == b.mass && !kinematicChanged && rb.useGravity == b.gravity && rb.constraints == b.constraints &&
      rb.drag == b.drag && rb.angularDrag == b.angularDrag && b.proxy.layer == rb.object().layer())
    return;
  btRigidBody& body = *b.body;
  // Bullet picks the collision filter when a body is added, so a switch to or from kinematic takes
  // effect by adding it again. During rebuildBody() inWorld is false, and that method adds the
  // body itself.
  bool readd = b.inWorld && (kinematicChanged || b.proxy.layer != rb.object().layer());
  if (readd) world_->removeRigidBody(&body);
  b.proxy.layer = rb.object().layer();
  b.mass = rb.mass;
  b.kinematic = rb.isKinematic;
  b.gravity = rb.useGravity;
  b.constraints = rb.constraints;
  b.drag = rb.drag;
  b.angularDrag = rb.angularDrag;
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  float mass = std::max(rb.mass, 1e-4f);
  if (rb.isKinematic) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setCollisionFlags(flags);
    btVector3 inertia(mass, mass, mass);
    if (!b.solids.empty()) b.compound->calculateLocalInertia(mass, inertia);
    else inertia *= 0.4f;
    body.setMassProps(mass, inertia);
    // setActivationState() can't leave DISABLE_DEACTIVATION, which a body that was kinematic still
    // has; the forced call can.
    body.forceActivationState(ACTIVE_TAG);
  }
  body.updateInertiaTensor();
  body.setGravity(rb.useGravity ? world_->getGravity() : btVector3(0, 0, 0));
  bool freezePosition = rb.constraints == RigidbodyConstraints::FreezePosition || rb.constraints == RigidbodyConstraints::FreezeAll;
  bool freezeRotation = rb.constraints == RigidbodyConstraints::FreezeRotation || rb.constraints == RigidbodyConstraints::FreezeAll;
  body.setLinearFactor(freezePosition ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
  body.setAngularFactor(freezeRotation ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
  // The factors hold back later pushes but not speed the body already has, so that is cleared
  // here.
  if (freezePosition) body.setLinearVelocity(btVector3(0, 0, 0));
  if (freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
  body.setDamping(dampingOf(rb.drag), dampingOf(rb.angularDrag));
  if (readd) world_->addRigidBody(&body);
}

void PhysicsWorld::rebuildVehicle(BodyEntry& b) {
  // Goes before the raycaster is replaced, because the old vehicle points to it.
  b.vehicle.reset();
  if (b.wheels.empty() || !b.inWorld) return;
  b.raycaster = std::make_unique<btDefaultVehicleRaycaster>(world_.get());
  btRaycastVehicle::btVehicleTuning tuning;
  b.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.body.get(), b.raycaster.get());
  // Right is x, up is y and forward is z.
  b.vehicle->setCoordinateSystem(0, 1, 2);
  b.body->activate(true);
  Object& o = b.rb->object();
  Quat inv = o.rotation().inverse();
  float mass = std::max(b.rb->mass, 1e-4f);
  for (std::size_t i = 0; i < b.wheels.size(); ++i) {
    WheelCollider& w = *b.wheels[i].wheel;
    // Bullet places wheels relative to the centre of mass, not the object's position.
    Vec3 local = inv * (w.object().position() + o.rotation() * w.center - o.position()) - b.comLocal;
    btWheelInfo& info = b.vehicle->addWheel(toBt(local), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                            w.suspensionDistance, w.radius, tuning, false);
    // Bullet multiplies spring and damper by the body's mass, so it is divided out: 35000 newtons
    // per metre on 1000 kg becomes 35.
    info.m_suspensionStiffness = w.suspensionSpring / mass;
    info.m_wheelsDampingCompression = w.suspensionDamper / mass;
    info.m_wheelsDampingRelaxation = w.suspensionDamper / mass;
    // Bullet takes the travel in centimetres: 0.3 becomes 30.
    info.m_maxSuspensionTravelCm = w.suspensionDistance * 100.0f;
    info.m_maxSuspensionForce = mass * 100.0f;
    info.m_frictionSlip = w.frictionSlip;
    info.m_rollInfluence = 0.1f;
    // The same number addWheel gave it, which vehicleOf() hands out.
    b.wheels[i].index = static_cast<int>(i);
  }
}

btRigidBody& PhysicsWorld::bodyOf(Rigidbody& rb) {
  if (rb.world_ != this) throw std::logic_error("the Rigidbody of '" + rb.object().name() + "' is not enabled");
  return *rb.entry_->body;
}

btRaycastVehicle* PhysicsWorld::vehicleOf(const WheelCollider& w, int& index) {
  // Null until the wheel is on a body whose vehicle has been built; index is then left as it was.
  BodyEntry* b = w.body_;
  if (!b || !b->vehicle) return nullptr;
  for (const WheelEntry& e : b->wheels)
    if (e.wheel == &w) {
      index = e.index;
      return b->vehicle.get();
    }
  return nullptr;
}

// --- poses -------------------------------------------------------------------

void PhysicsWorld::follow(ColliderEntry& e) {
  // Requires e.object, which solid shapes on a body don't have.
  Pose p = shapePose(*e.collider);
  if (p == e.pose) return;
  e.pose = p;
  btTransform t = toBt(p.rotation, p.position);
  e.object->setWorldTransform(t);
  e.object->setInterpolationWorldTransform(t);
  // isInWorld() asks for a broadphase handle, so it also holds for shapes from addStatic(). Those
  // aren't in the list whose bounds Bullet refreshes in a step, so it has to be done here.
  if (e.object->isInWorld()) world_->updateSingleAabb(e.object.get());
}

void PhysicsWorld::syncBodyPose(BodyEntry& b) {
  Object& o = b.rb->object();
  Pose now{o.position(), o.rotation()};
  btRigidBody& body = *b.body;
  if (b.kinematic) {
    Vec3 p = b.moveTo ? b.targetPosition : now.position;
    // Bullet reads a kinematic body's pose from its motion state during the step and works out its
    // velocity from the change. A movePosition target replaces the position, while the rotation
    // still comes from the object.
    b.motion->setWorldTransform(toBt(now.rotation, p + now.rotation * b.comLocal));
    return;
  }
  // Equal to what was last written means that nothing else moved the object, so Bullet's pose
  // stands. Otherwise the body jumps to the object.
  if (now == b.written) return;
  btTransform t = toBt(now.rotation, now.position + now.rotation * b.comLocal);
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
  b.motion->setWorldTransform(t);
  body.activate(true);
  // Setting all three keeps interpolation from sweeping across the jump.
  b.written = b.previous = b.current = now;
}

void PhysicsWorld::writeBack(BodyEntry& b) {
  Object& o = b.rb->object();
  if (b.kinematic) {
    if (b.moveTo) {
      o.setPosition(b.targetPosition);
      // Cleared once carried out; from then on the body follows its object again.
      b.moveTo = false;
    }
    b.written = {o.position(), o.rotation()};
    return;
  }
  // Asleep and not moved from outside: there is nothing to write.
  if (!b.body->isActive() && b.written == Pose{o.position(), o.rotation()}) return;
  const btTransform& t = b.body->getWorldTransform();
  Quat r = toQuat(t.getRotation());
  // Takes the centre of mass off again, the reverse of syncBodyPose().
  o.setPositionAndRotation(toVec(t.getOrigin()) - r * b.comLocal, r);
  // Read back from the object, since rounding on the way through it could make the pose differ
  // from the one set, and syncBodyPose() would take that for an outside move.
  b.written = {o.position(), o.rotation()};
  // The old current pose must be saved before it is overwritten.
  b.previous = b.current;
  b.current = b.written;
}

}  // namespace engine
