/*
 * Keeps the tree of scene objects and the values derived from it. Whether an object is active
 * depends on its own flag and its ancestors, and is pushed down the tree whenever a flag or a
 * parent changes. World transforms go the other way: a change only marks them stale downwards, and
 * the next read computes them from the parent. The runtime owns the lists of roots and is told
 * when objects wake or sleep and when behaviours are added.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/behaviour.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

// An axis scaled to zero has no inverse; 0 keeps infinities and NaN out of the transforms.
float safeDivide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

}  // namespace

Object::Object(Runtime& runtime, std::string name, bool isTemplate)
    : runtime_(&runtime), name_(std::move(name)), isTemplate_(isTemplate) {}

Object::~Object() = default;

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// A tree that wakes is marked active throughout before any of its behaviours wakes, so an awake hook
// finds the rest of the tree (by tag, by name) as it will be.
void Object::refreshActiveInHierarchy(bool parentActive) {
  std::vector<Ref<Object>> woke;
  markActiveInHierarchy(parentActive, woke);
  // A hook that ran earlier in this loop may have destroyed or switched off an object still
  // waiting, so each is checked again at its turn.
  for (const Ref<Object>& o : woke)
    if (o && o->activeInHierarchy_) runtime_->objectActivated(*o);
}

// Sleeping is reported at once, parent before children, while waking is only collected for the
// caller. Templates never become active.
void Object::markActiveInHierarchy(bool parentActive, std::vector<Ref<Object>>& woke) {
  bool now = parentActive && activeSelf_ && !isTemplate_ && !destroyed();
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (now) woke.emplace_back(this);
    else runtime_->objectDeactivated(*this);
  }
  std::vector<Object*> kids = children_;  // hooks may re-parent
  // A child that a hook moved elsewhere is skipped, as `setParent` has already refreshed it under
  // its new parent.
  for (Object* c : kids)
    if (c->parent_ == this) c->markActiveInHierarchy(activeInHierarchy_, woke);
}

void Object::setLayerRecursively(int layer) {
  setLayer(layer);
  for (Object* c : children_) c->setLayerRecursively(layer);
}

std::vector<Object*>& Object::siblings() const {
  return parent_ ? parent_->children_ : (isTemplate_ ? runtime_->templateRoots_ : runtime_->roots_);
}

void Object::detachFromParent() {
  std::erase(siblings(), this);
}

void Object::setParent(Object* parent, bool worldPositionStays) {
  if (parent == parent_ || destroyed()) return;
  // A cycle would leave the loops that climb to the root without an end. `isChildOf` does not
  // count the object itself, hence the separate test.
  if (parent && (parent == this || parent->isChildOf(this)))
    throw std::invalid_argument("cannot parent '" + name_ + "' under its own descendant");
  if (parent && parent->isTemplate_ != isTemplate_)
    throw std::invalid_argument("cannot mix template and scene objects in one hierarchy");
  // Read before the move, because afterwards these would be worked out from the new parent.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  // Must come before `parent_` changes, since `siblings` picks the list by the current parent.
  detachFromParent();
  transformChanged();
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    keptAcrossLoads_ = false;
  } else {
    siblings().push_back(this);
  }
  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
    if (parent) {
      Vec3 ps = parent->lossyScale();
      // World scale 6 under a parent of scale 2 becomes local 3.
      localScale_ = {safeDivide(worldScale.x, ps.x), safeDivide(worldScale.y, ps.y), safeDivide(worldScale.z, ps.z)};
    } else {
      localScale_ = worldScale;
    }
  }
  refreshActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

Object* Object::child(int index) const {
  if (index < 0 || index >= childCount())
    throw std::out_of_range("child index " + std::to_string(index) + " out of range for '" + name_ + "'");
  return children_[static_cast<std::size_t>(index)];
}

// Empty parts are skipped, so "/a//b" means "a/b" and an empty path gives the object itself. Among
// children of the same name the first is taken, without going back to try another.
Object* Object::find(std::string_view path) const {
  const Object* o = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    auto it = std::find_if(o->children_.begin(), o->children_.end(), [&](Object* c) { return c->name_ == part; });
    if (it == o->children_.end()) return nullptr;
    o = *it;
  }
  return const_cast<Object*>(o);
}

int Object::siblingIndex() const {
  const auto& list = siblings();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

// The index counts in the list without this object: moving A to 1 in A, B, C gives B, A, C. Values
// out of range go to the nearest end.
void Object::setSiblingIndex(int index) {
  auto& list = siblings();
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

bool Object::isChildOf(const Object* ancestor) const {
  for (const Object* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void Object::refreshWorld() const {
  if (parent_) {
    const WorldTransform& p = parent_->world();
    // Scale, then rotate, then move: local x 3 under an unrotated parent at x 10 with scale 2
    // lands on 16.
    world_.position = p.position + p.rotation * Vec3::scale(p.scale, localPosition_);
    world_.rotation = p.rotation * localRotation_;
    world_.scale = Vec3::scale(p.scale, localScale_);
  } else {
    world_ = {localPosition_, localRotation_, localScale_};
  }
  worldValid_ = true;
}

void Object::transformChanged() {
  // A stale object has only stale descendants, because computing a child's world transform
  // computes its parent's first. The walk can therefore stop here, and the watcher hears once of
  // several changes made between reads.
  if (!worldValid_) return;
  worldValid_ = false;
  if (watcher_) watcher_->objectChanged(*this);
  for (Object* c : children_) c->transformChanged();
}

void Object::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

void Object::setRotation(Quat r) {
  r = r.normalized();
  // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
  // keeps rounding errors from building up.
  storeLocalRotation(parent_ ? (parent_->rotation().inverse() * r).normalized() : r);
}

void Object::setPositionAndRotation(Vec3 p, Quat r) {
  setPosition(p);
  setRotation(r);
}

Vec3 Object::transformPoint(Vec3 local) const { return position() + rotation() * Vec3::scale(lossyScale(), local); }

// Undoes `transformPoint` in reverse order: move, rotation, scale. On an axis of zero scale the
// result is 0.
Vec3 Object::inverseTransformPoint(Vec3 world) const {
  Vec3 v = rotation().inverse() * (world - position());
  Vec3 s = lossyScale();
  return {safeDivide(v.x, s.x), safeDivide(v.y, s.y), safeDivide(v.z, s.z)};
}


void Object::rotate(Vec3 eulerDegrees, bool world) {
  Quat q = Quat::euler(eulerDegrees);
  // Multiplying on the left turns about the world's axes, on the right about the object's own.
  if (world) setRotation(q * rotation());
  else setLocalRotation(localRotation_ * q);
}

void Object::lookAt(Vec3 target, Vec3 up) {
  Vec3 dir = target - position();
  // A target at the object's own position gives no direction, so the rotation is left as it is.
  if (dir.sqrMagnitude() > mathf::epsilon) setRotation(Quat::lookRotation(dir, up));
}

// The back pointer and ownership are set before the runtime hears of the behaviour, so its hooks
// can reach the object. On an inactive object it is registered but not activated; on a template,
// neither.
void Object::attach(std::unique_ptr<Behaviour> behaviour) {
  if (destroyed()) throw std::logic_error("cannot add a behaviour to destroyed object '" + name_ + "'");
  Behaviour& b = *behaviour;
  b.object_ = this;
  contactHooks_ |= b.contactHooks_;
  behaviours_.push_back(std::move(behaviour));
  if (!isTemplate_) runtime_->registerBehaviour(b);
  if (activeInHierarchy_) runtime_->activate(b);
}

}  // namespace engine
