#include "engine/physics/physics_world.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collision.h"
#include "engine/physics/heightfield.h"
#include "engine/physics/layers.h"
#include "engine/physics/wheel_collider.h"

namespace engine {

namespace {

Proxy* proxyOf(const btCollisionObject* o) { return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr; }

bool isMover(const Proxy& p) { return p.kind != Proxy::Kind::Shape || p.body; }
bool isDynamic(const Proxy& p) { return p.kind == Proxy::Kind::Body && !p.body->kinematic; }

// Which pairs Bullet considers at all: a pair needs a body or character on one side,
// layers that collide, and two different owners.
struct PairFilter : btOverlapFilterCallback {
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
    return PhysicsSettings::collides(a->layer, b->layer);
  }
};

std::size_t combine(std::size_t seed, std::size_t v) { return seed ^ (v + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2)); }

float dampingOf(float drag) { return 1.0f - std::exp(-std::max(drag, 0.0f)); }

int depthOf(const Object& o) {
  int d = 0;
  for (const Object* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<Broadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairFilter>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
  world_->setGravity(toBt(PhysicsSettings::gravity()));  // also applies the layer names
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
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
  }
  for (auto& e : colliders_) {
    if (e->object && e->object->isInWorld()) world_->removeRigidBody(e->object.get());
    e->collider->world_ = nullptr;
    e->collider->entry_ = nullptr;
  }
  for (WheelCollider* w : pendingWheels_) w->world_ = nullptr;
}

// --- registration ------------------------------------------------------------

void PhysicsWorld::add(Collider& c) {
  if (c.world_) return;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  c.world_ = this;
  c.entry_ = e.get();
  e->owner = ownerFor(c);
  colliders_.push_back(std::move(e));
  needsSync_ = true;
}

void PhysicsWorld::remove(Collider& c) {
  if (c.world_ != this) return;
  endContacts(c);
  ColliderEntry* e = c.entry_;
  unbuild(*e);
  c.world_ = nullptr;
  c.entry_ = nullptr;
  std::erase_if(colliders_, [e](const auto& p) { return p.get() == e; });
}

void PhysicsWorld::add(Rigidbody& rb) {
  if (rb.world_) return;
  auto b = std::make_unique<BodyEntry>();
  b->rb = &rb;
  b->motion = std::make_unique<btDefaultMotionState>();
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass, b->motion.get(), &b->empty);
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b->proxy.kind = Proxy::Kind::Body;
  b->proxy.body = b.get();
  b->body->setUserPointer(&b->proxy);
  rb.world_ = this;
  rb.entry_ = b.get();
  bodies_.push_back(std::move(b));
  ownersDirty_ = needsSync_ = jointsDirty_ = true;
}

void PhysicsWorld::remove(Rigidbody& rb) {
  if (rb.world_ != this) return;
  BodyEntry* b = rb.entry_;
  for (auto& e : colliders_)
    if (e->owner == b) {
      endContacts(*e->collider);
      unbuild(*e);
      e->owner = nullptr;
    }
  for (WheelEntry& w : b->wheels) pendingWheels_.push_back(w.wheel);
  for (auto& j : joints_)
    if (j->body == b || j->connected == b) untie(*j);
  jointsDirty_ = true;
  if (b->inWorld) world_->removeRigidBody(b->body.get());
  rb.world_ = nullptr;
  rb.entry_ = nullptr;
  std::erase_if(bodies_, [b](const auto& p) { return p.get() == b; });
  ownersDirty_ = needsSync_ = true;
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
  for (auto& b : bodies_)
    if (std::erase_if(b->wheels, [&](const WheelEntry& e) { return e.wheel == &w; })) rebuildVehicle(*b);
}

void PhysicsWorld::add(CharacterJoint& j) {
  if (j.world_) return;
  if (!j.object().get<Rigidbody>())
    Log::warning("CharacterJoint on '" + j.object().name() + "' needs a Rigidbody on its object");
  auto e = std::make_unique<JointEntry>();
  e->joint = &j;
  j.world_ = this;
  j.entry_ = e.get();
  joints_.push_back(std::move(e));
  jointsDirty_ = needsSync_ = true;
}

void PhysicsWorld::remove(CharacterJoint& j) {
  if (j.world_ != this) return;
  JointEntry* e = j.entry_;
  untie(*e);
  j.world_ = nullptr;
  j.entry_ = nullptr;
  std::erase_if(joints_, [e](const auto& p) { return p.get() == e; });
}

BodyEntry* PhysicsWorld::ownerFor(const Collider& c) {
  if (dynamic_cast<const CharacterController*>(&c)) return nullptr;
  Rigidbody* rb = c.object().getInParent<Rigidbody>();
  return rb && rb->world_ == this ? rb->entry_ : nullptr;
}

void PhysicsWorld::reassignOwners() {
  ownersDirty_ = false;
  for (auto& e : colliders_) {
    BodyEntry* owner = ownerFor(*e->collider);
    if (owner == e->owner) continue;
    endContacts(*e->collider);
    unbuild(*e);
    e->owner = owner;
  }
}

// --- building Bullet objects -------------------------------------------------

std::size_t PhysicsWorld::signatureOf(const Collider& c) const {
  Vec3 s = c.object().lossyScale();
  std::size_t h = c.shapeHash();
  for (float f : {c.center.x, c.center.y, c.center.z, s.x, s.y, s.z}) h = combine(h, std::hash<float>()(f));
  h = combine(h, c.isTrigger ? 1 : 2);
  return combine(h, static_cast<std::size_t>(c.object().layer()));
}

Pose PhysicsWorld::shapePose(const Collider& c) {
  const Object& o = c.object();
  Quat r = o.rotation();
  return {o.position() + r * Vec3::scale(c.center, o.lossyScale()), r};
}

void PhysicsWorld::removeObject(btRigidBody& object) {
  if (object.isInWorld()) world_->removeRigidBody(&object);
}

void PhysicsWorld::build(ColliderEntry& e) {
  Collider& c = *e.collider;
  e.signature = signatureOf(c);
  e.shape.reset(c.makeShape(c.object().lossyScale()));
  e.shape->setUserPointer(&c);
  e.proxy = {};
  e.proxy.shape = &e;
  e.proxy.body = e.owner;
  e.proxy.layer = c.object().layer();
  e.proxy.trigger = c.isTrigger;
  auto* character = dynamic_cast<CharacterController*>(&c);
  if (character) e.proxy.kind = Proxy::Kind::Character;
  e.built = true;
  if (e.owner && !c.isTrigger) {
    e.owner->solids.push_back(&e);
    e.owner->dirty = true;
    return;
  }
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, e.shape.get());
  e.object = std::make_unique<btRigidBody>(info);
  e.object->setUserPointer(&e.proxy);
  int flags = e.object->getCollisionFlags();
  if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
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
  if (!character || character->detectCollisions) world_->addRigidBody(e.object.get());
}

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
  e.shape.reset();
}

void PhysicsWorld::rebuildBody(BodyEntry& b) {
  b.dirty = false;
  ++b.rebuilds;
  jointsDirty_ = true;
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
    locals.push_back({inv * (w.position - p), inv * w.rotation});
    sum += locals.back().position;
  }
  b.comLocal = b.rb->customCenterOfMass_ ? b.rb->centerOfMass_
               : b.solids.empty()        ? Vec3{}
                                         : sum / static_cast<float>(b.solids.size());
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
  for (std::size_t i = 0; i < b.solids.size(); ++i)
    compound->addChildShape(toBt(locals[i].rotation, locals[i].position - b.comLocal), b.solids[i]->shape.get());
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
  b.written = b.previous = b.current = {p, r};
  world_->addRigidBody(b.body.get());
  b.inWorld = true;
  rebuildVehicle(b);
}

void PhysicsWorld::applyBodyParameters(BodyEntry& b) {
  const Rigidbody& rb = *b.rb;
  bool kinematicChanged = rb.isKinematic != b.kinematic;
  if (rb.mass == b.mass && !kinematicChanged && rb.useGravity == b.gravity && rb.constraints == b.constraints &&
      rb.drag == b.drag && rb.angularDrag == b.angularDrag && b.proxy.layer == rb.object().layer())
    return;
  btRigidBody& body = *b.body;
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
    body.forceActivationState(b.wheels.empty() ? ACTIVE_TAG : DISABLE_DEACTIVATION);
  }
  body.updateInertiaTensor();
  body.setGravity(rb.useGravity ? world_->getGravity() : btVector3(0, 0, 0));
  bool freezePosition = rb.constraints == RigidbodyConstraints::FreezePosition || rb.constraints == RigidbodyConstraints::FreezeAll;
  bool freezeRotation = rb.constraints == RigidbodyConstraints::FreezeRotation || rb.constraints == RigidbodyConstraints::FreezeAll;
  body.setLinearFactor(freezePosition ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
  body.setAngularFactor(freezeRotation ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
  if (freezePosition) body.setLinearVelocity(btVector3(0, 0, 0));
  if (freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
  body.setDamping(dampingOf(rb.drag), dampingOf(rb.angularDrag));
  if (readd) world_->addRigidBody(&body);
}

void PhysicsWorld::rebuildVehicle(BodyEntry& b) {
  b.vehicle.reset();
  if (b.wheels.empty() || !b.inWorld) return;
  b.raycaster = std::make_unique<btDefaultVehicleRaycaster>(world_.get());
  btRaycastVehicle::btVehicleTuning tuning;
  b.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.body.get(), b.raycaster.get());
  b.vehicle->setCoordinateSystem(0, 1, 2);
  b.body->setActivationState(DISABLE_DEACTIVATION);
  Object& o = b.rb->object();
  Quat inv = o.rotation().inverse();
  float mass = std::max(b.rb->mass, 1e-4f);
  for (std::size_t i = 0; i < b.wheels.size(); ++i) {
    WheelCollider& w = *b.wheels[i].wheel;
    Vec3 local = inv * (w.object().position() + o.rotation() * w.center - o.position()) - b.comLocal;
    btWheelInfo& info = b.vehicle->addWheel(toBt(local), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                            w.suspensionDistance, w.radius, tuning, false);
    info.m_suspensionStiffness = w.suspensionSpring / mass;
    info.m_wheelsDampingCompression = w.suspensionDamper / mass;
    info.m_wheelsDampingRelaxation = w.suspensionDamper / mass;
    info.m_maxSuspensionTravelCm = w.suspensionDistance * 100.0f;
    info.m_maxSuspensionForce = mass * 100.0f;
    info.m_frictionSlip = w.frictionSlip;
    info.m_rollInfluence = 0.1f;
    b.wheels[i].index = static_cast<int>(i);
  }
}

// --- joints --------------------------------------------------------------------

namespace {

// Twist along `axis`, swing 1 about `swingAxis` made square to it, swing 2 about the third.
btMatrix3x3 jointAxes(Vec3 axis, Vec3 swingAxis) {
  btVector3 x = toBt(axis), y = toBt(swingAxis), z;
  x = x.fuzzyZero() ? btVector3(1, 0, 0) : x.normalized();
  y -= x * x.dot(y);
  if (y.fuzzyZero()) btPlaneSpace1(x, y, z);
  y.normalize();
  z = x.cross(y);
  return {x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()};
}

btTransform poseOf(const Object& o) { return toBt(o.rotation(), o.position()); }

}  // namespace

void PhysicsWorld::tieJoints() {
  jointsDirty_ = false;
  for (auto& j : joints_) {
    Rigidbody* other = j->joint->connectedBody.get();
    bool current = j->constraint && j->bodyRebuilds == j->body->rebuilds &&
                   other == (j->connected ? j->connected->rb : nullptr) &&
                   (!j->connected || j->connectedRebuilds == j->connected->rebuilds);
    if (current) continue;
    untie(*j);
    tie(*j);
  }
}

void PhysicsWorld::tie(JointEntry& j) {
  CharacterJoint& joint = *j.joint;
  Rigidbody* own = joint.object().get<Rigidbody>();
  Rigidbody* other = joint.connectedBody.get();
  if (!own || own->world_ != this || own == other || (other && other->world_ != this)) return;
  if (j.rested && j.restedWith && !other) return;  // its connected body is gone: it lets go
  if (!j.rested || j.restedWith != other) {
    const Object& o = own->object();
    btTransform world = poseOf(o) * btTransform(jointAxes(joint.axis, joint.swingAxis), btVector3(0, 0, 0));
    world.setOrigin(toBt(o.transformPoint(joint.anchor)));
    j.frameOnBody = poseOf(o).inverse() * world;
    j.frameOnConnected = other ? poseOf(other->object()).inverse() * world : world;
    j.rested = true;
    j.restedWith = other;
  }
  j.body = own->entry_;
  j.connected = other ? other->entry_ : nullptr;
  j.bodyRebuilds = j.body->rebuilds;
  j.connectedRebuilds = j.connected ? j.connected->rebuilds : 0;
  // Bullet's body frames sit at the centre of mass
  auto atMass = [](btTransform frame, const BodyEntry* b) {
    if (b) frame.setOrigin(frame.getOrigin() - toBt(b->comLocal));
    return frame;
  };
  btRigidBody& connected = j.connected ? *j.connected->body : btTypedConstraint::getFixedBody();
  j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(
      *j.body->body, connected, atMass(j.frameOnBody, j.body), atMass(j.frameOnConnected, j.connected), RO_XYZ);
  btGeneric6DofSpring2Constraint& c = *j.constraint;
  c.setLinearLowerLimit(btVector3(0, 0, 0));
  c.setLinearUpperLimit(btVector3(0, 0, 0));
  float low = std::min(joint.lowTwistLimit, joint.highTwistLimit), high = std::max(joint.lowTwistLimit, joint.highTwistLimit);
  float swing1 = std::clamp(joint.swing1Limit, 0.0f, 89.0f), swing2 = std::clamp(joint.swing2Limit, 0.0f, 179.0f);
  c.setAngularLowerLimit(btVector3(low, -swing1, -swing2) * mathf::deg2rad);
  c.setAngularUpperLimit(btVector3(high, swing1, swing2) * mathf::deg2rad);
  world_->addConstraint(&c, true);
}

void PhysicsWorld::untie(JointEntry& j) {
  if (!j.constraint) return;
  world_->removeConstraint(j.constraint.get());
  j.constraint.reset();
  // a body held at rest by the joint would otherwise sleep on where it hung
  j.body->body->activate(true);
  if (j.connected) j.connected->body->activate(true);
  j.body = j.connected = nullptr;
}

btRigidBody& PhysicsWorld::bodyOf(Rigidbody& rb) {
  if (rb.world_ != this) throw std::logic_error("the Rigidbody of '" + rb.object().name() + "' is not enabled");
  return *rb.entry_->body;
}

btRaycastVehicle* PhysicsWorld::vehicleOf(const WheelCollider& w, int& index) {
  for (auto& b : bodies_)
    for (const WheelEntry& e : b->wheels)
      if (e.wheel == &w && b->vehicle) {
        index = e.index;
        return b->vehicle.get();
      }
  return nullptr;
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
  if (ownersDirty_) reassignOwners();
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
    }
    pendingWheels_ = std::move(waiting);
  }
  for (auto& e : colliders_) {
    if (e->built && signatureOf(*e->collider) == e->signature) continue;
    if (e->built) endContacts(*e->collider);
    unbuild(*e);
    build(*e);
  }
  for (auto& b : bodies_) {
    if (b->dirty) rebuildBody(*b);
    else applyBodyParameters(*b);
    syncBodyPose(*b);
  }
  if (jointsDirty_) tieJoints();
  for (auto& e : colliders_)
    if (e->object) follow(*e);
  needsSync_ = false;
}

void PhysicsWorld::follow(ColliderEntry& e) {
  Pose p = shapePose(*e.collider);
  if (p == e.pose) return;
  e.pose = p;
  btTransform t = toBt(p.rotation, p.position);
  e.object->setWorldTransform(t);
  e.object->setInterpolationWorldTransform(t);
  if (e.object->isInWorld()) world_->updateSingleAabb(e.object.get());
}

void PhysicsWorld::syncBodyPose(BodyEntry& b) {
  Object& o = b.rb->object();
  Pose now{o.position(), o.rotation()};
  btRigidBody& body = *b.body;
  if (b.kinematic) {
    Vec3 p = b.moveTo ? b.targetPosition : now.position;
    Quat r = b.rotateTo ? b.targetRotation : now.rotation;
    b.motion->setWorldTransform(toBt(r, p + r * b.comLocal));
    return;
  }
  if (now == b.written) return;
  btTransform t = toBt(now.rotation, now.position + now.rotation * b.comLocal);
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
  b.motion->setWorldTransform(t);
  body.activate(true);
  b.written = b.previous = b.current = now;
}

void PhysicsWorld::writeBack(BodyEntry& b) {
  Object& o = b.rb->object();
  if (b.kinematic) {
    if (b.moveTo || b.rotateTo) {
      o.setPositionAndRotation(b.moveTo ? b.targetPosition : o.position(), b.rotateTo ? b.targetRotation : o.rotation());
      b.moveTo = b.rotateTo = false;
    }
    b.written = {o.position(), o.rotation()};
    return;
  }
  if (!b.body->isActive() && b.written == Pose{o.position(), o.rotation()}) return;
  const btTransform& t = b.body->getWorldTransform();
  Quat r = toQuat(t.getRotation());
  o.setPositionAndRotation(toVec(t.getOrigin()) - r * b.comLocal, r);
  b.written = {o.position(), o.rotation()};
  b.previous = b.current;
  b.current = b.written;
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
    if (!b->vehicle) continue;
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
  std::vector<BodyEntry*> order;
  for (auto& b : bodies_) order.push_back(b.get());
  std::stable_sort(order.begin(), order.end(),
                   [](BodyEntry* x, BodyEntry* y) { return depthOf(x->rb->object()) < depthOf(y->rb->object()); });
  for (BodyEntry* b : order) writeBack(*b);
  for (auto& b : bodies_) {
    if (!b->vehicle) continue;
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
    if (!e->owner && !c.isTrigger && !dynamic_cast<const CharacterController*>(&c)) c.appendTriangles(soup);
  }
  return soup;
}

// --- contacts ----------------------------------------------------------------

void PhysicsWorld::gatherContacts(float) {
  std::vector<Contact> found;
  std::unordered_map<PairKey, std::size_t, PairHash> index;
  int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    int n = m->getNumContacts();
    if (n == 0) continue;
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > 0.01f) continue;
      Collider* a = colliderOf(m->getBody0(), pt.m_index0);
      Collider* b = colliderOf(m->getBody1(), pt.m_index1);
      if (!a || !b || a == b) continue;
      PairKey key = a < b ? PairKey{a, b} : PairKey{b, a};
      auto [it, inserted] = index.try_emplace(key, found.size());
      if (inserted) found.push_back({a, b, a->isTrigger || b->isTrigger, {}});
      Contact& c = found[it->second];
      if (c.trigger) continue;
      bool flipped = c.a.get() != a;
      Vec3 normal = toVec(pt.m_normalWorldOnB);
      c.points.push_back({toVec(pt.getPositionWorldOnB()), flipped ? -normal : normal, pt.getDistance()});
    }
  }
  std::vector<Contact> previous = std::move(contacts_);
  auto previousIndex = std::move(contactIndex_);
  contacts_ = found;
  contactIndex_ = index;
  for (const Contact& c : found) {
    PairKey key = c.a.get() < c.b.get() ? PairKey{c.a.get(), c.b.get()} : PairKey{c.b.get(), c.a.get()};
    deliver(c, previousIndex.contains(key) ? Phase::Stay : Phase::Enter);
  }
  for (const auto& [key, i] : previousIndex)
    if (!index.contains(key)) deliver(previous[i], Phase::Exit);
}

void PhysicsWorld::endContacts(const Collider& c) {
  std::vector<Contact> ended;
  std::vector<Contact> kept;
  for (Contact& k : contacts_) (k.a.get() == &c || k.b.get() == &c ? ended : kept).push_back(std::move(k));
  if (ended.empty()) return;
  contacts_ = std::move(kept);
  contactIndex_.clear();
  for (std::size_t i = 0; i < contacts_.size(); ++i) {
    const Collider* a = contacts_[i].a.get();
    const Collider* b = contacts_[i].b.get();
    contactIndex_[a < b ? PairKey{a, b} : PairKey{b, a}] = i;
  }
  for (const Contact& k : ended) deliver(k, Phase::Exit);
}

void PhysicsWorld::deliver(const Contact& contact, Phase phase) {
  Collider* a = contact.a.get();
  Collider* b = contact.b.get();
  if (!a || !b) return;
  auto sendTo = [&](Collider* self, Collider* other, bool selfIsA) {
    if (!self || !other) return;
    std::vector<Object*> receivers{&self->object()};
    if (&self->bodyObject() != &self->object()) receivers.push_back(&self->bodyObject());
    Collision collision;
    if (!contact.trigger) {
      collision.collider = other;
      collision.rigidbody = other->attachedRigidbody();
      collision.gameObject = &other->bodyObject();
      Rigidbody* mine = self->attachedRigidbody();
      Vec3 vo = collision.rigidbody && collision.rigidbody->world_ ? collision.rigidbody->velocity() : Vec3{};
      Vec3 vs = mine && mine->world_ ? mine->velocity() : Vec3{};
      collision.relativeVelocity = vo - vs;
      for (const ContactPoint& p : contact.points)
        collision.contacts.push_back({p.point, selfIsA ? p.normal : -p.normal, p.separation});
    }
    for (Object* o : receivers) {
      std::vector<std::pair<Behaviour*, std::weak_ptr<void>>> list;
      for (const auto& beh : o->behaviours()) list.emplace_back(beh.get(), beh->lifetime());
      for (auto& [beh, life] : list) {
        if (life.expired() || !beh->isActiveAndEnabled()) continue;
        if (contact.trigger) {
          switch (phase) {
            case Phase::Enter: Runtime::guarded(*beh, "onTriggerEnter", [&] { beh->onTriggerEnter(*other); }); break;
            case Phase::Stay: Runtime::guarded(*beh, "onTriggerStay", [&] { beh->onTriggerStay(*other); }); break;
            case Phase::Exit: Runtime::guarded(*beh, "onTriggerExit", [&] { beh->onTriggerExit(*other); }); break;
          }
        } else {
          switch (phase) {
            case Phase::Enter: Runtime::guarded(*beh, "onCollisionEnter", [&] { beh->onCollisionEnter(collision); }); break;
            case Phase::Stay: Runtime::guarded(*beh, "onCollisionStay", [&] { beh->onCollisionStay(collision); }); break;
            case Phase::Exit: Runtime::guarded(*beh, "onCollisionExit", [&] { beh->onCollisionExit(collision); }); break;
          }
        }
      }
    }
  };
  sendTo(a, b, true);
  sendTo(b, a, false);
}

}  // namespace engine
