#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/quat.h"
#include "common/vec.h"
#include "engine/core/ref.h"

namespace engine {

class Behaviour;
class Runtime;
template <class T, class... Args>
std::unique_ptr<T> makeBehaviour(Args&&... args);
class Object;

// The contact hooks, as bits: physics hands a behaviour made through makeBehaviour only the contacts
// its type has hooks for, and skips the narrow phase of a trigger pair nobody hears; a behaviour made
// otherwise hears all.
enum ContactHook : std::uint8_t { triggerHooks = 1, collisionHooks = 2, allContactHooks = 3 };

// Told when an object's world transform or layer may have changed, so a mirror of the object
// (the physics world's shapes) waits for the change instead of reading every object each step.
class ObjectWatcher {
 public:
  virtual void objectChanged(Object& o) = 0;

 protected:
  ~ObjectWatcher() = default;
};

// A node of the scene graph: name, active flag, one physics layer, one tag, a transform
// relative to its parent, children, and attached behaviours. Objects are made and
// destroyed only through the Runtime, which owns them. The behaviour lookups are
// defined in behaviour.h: include that header to use them.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  // identity
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  int instanceId() const { return instanceId_; }
  std::weak_ptr<void> lifetime() const { return life_.watch(); }
  bool destroyed() const { return !life_.alive(); }
  // A template lives in the asset catalogue: it is copied, never run.
  bool isTemplate() const { return isTemplate_; }
  Runtime& runtime() const { return *runtime_; }

  // activity
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  int layer() const { return layer_; }
  void setLayer(int layer) {
    if (watcher_ && layer != layer_) watcher_->objectChanged(*this);
    layer_ = layer;
  }
  // Sets the layer on this object and every descendant.
  void setLayerRecursively(int layer);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  // hierarchy
  Object* parent() const { return parent_; }
  // Re-parents under `parent` (nullptr: the scene root). With worldPositionStays the
  // world position and rotation are kept, otherwise the local ones.
  void setParent(Object* parent, bool worldPositionStays = true);
  Object* root();
  const std::vector<Object*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Object* child(int index) const;
  // Child by name, or a path of names separated by "/".
  Object* find(std::string_view path) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  bool isChildOf(const Object* ancestor) const;

  // transform
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    if (worldValid_ && p != localPosition_) transformChanged();
    localPosition_ = p;
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat r) { storeLocalRotation(r.normalized()); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    if (worldValid_ && s != localScale_) transformChanged();
    localScale_ = s;
  }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  // Starts fetching what a change of the local transform writes, for a caller about to pose many
  // objects that are likely not in the cache (a horde's bones).
  void prefetchTransform() const {
    __builtin_prefetch(&localRotation_, 1);
    __builtin_prefetch(&worldValid_, 1);
  }
  void setLocalEulerAngles(Vec3 e) { storeLocalRotation(Quat::euler(e)); }

  Vec3 position() const { return world().position; }
  void setPosition(Vec3 p);
  Quat rotation() const { return world().rotation; }
  void setRotation(Quat r);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
  Vec3 lossyScale() const { return world().scale; }
  void setPositionAndRotation(Vec3 p, Quat r);

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  // Rotates by Euler angles about this object's own axes, or the world's when `world`.
  void rotate(Vec3 eulerDegrees, bool world = false);
  void lookAt(Vec3 target, Vec3 up = Vec3::up());
  // The watcher hears of a change of the layer, and of the world position, rotation or scale (this
  // object's own transform, an ancestor's, or the parent) made after the world pose was last read:
  // a watcher that reads the pose when told misses nothing. One at a time; none by default.
  void setWatcher(ObjectWatcher* watcher) { watcher_ = watcher; }
  ObjectWatcher* watcher() const { return watcher_; }

  // behaviours
  template <class T, class... Args>
  T* add(Args&&... args) {
    auto b = makeBehaviour<T>(std::forward<Args>(args)...);
    T* raw = b.get();
    attach(std::move(b));
    return raw;
  }
  void addBehaviour(std::unique_ptr<Behaviour> behaviour) { attach(std::move(behaviour)); }
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
  // Whether a behaviour attached to it may have one of the hooks: false means none has.
  bool mayHear(ContactHook hooks) const { return (contactHooks_ & hooks) != 0; }

  template <class T>
  T* get() const;
  template <class T>
  std::vector<T*> getAll() const;
  // Depth first from this object; inactive descendants only when asked.
  template <class T>
  T* getInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getAllInChildren(bool includeInactive = false) const;
  // This object, then its ancestors.
  template <class T>
  T* getInParent() const;

 private:
  friend class Runtime;
  Object(Runtime& runtime, std::string name, bool isTemplate);
  void attach(std::unique_ptr<Behaviour> behaviour);
  void refreshActiveInHierarchy(bool parentActive);
  void markActiveInHierarchy(bool parentActive, std::vector<Ref<Object>>& woke);
  void detachFromParent();
  struct WorldTransform {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  // Composed from the parent's on first read after a change, in the order a walk up the chain would.
  const WorldTransform& world() const {
    if (!worldValid_) refreshWorld();
    return world_;
  }
  void refreshWorld() const;
  // The world transform of this object and its descendants is stale. A stale object's descendants
  // are stale too (a cache is filled parent first), so the walk stops at one.
  void transformChanged();
  void storeLocalRotation(Quat r) {
    if (worldValid_ && r != localRotation_) transformChanged();
    localRotation_ = r;
  }
  // The list this object stands in: its parent's children, or the scene's (or templates') roots.
  std::vector<Object*>& siblings() const;

  Runtime* runtime_;
  std::string name_;
  int instanceId_ = 0;
  Lifetime life_;
  bool isTemplate_ = false;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool keptAcrossLoads_ = false;
  int layer_ = 0;
  std::string tag_ = "Untagged";
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
  mutable WorldTransform world_;
  mutable bool worldValid_ = false;
  ObjectWatcher* watcher_ = nullptr;
  std::uint8_t contactHooks_ = 0;  // of the behaviours ever attached
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  std::size_t slot_ = 0;  // index in the runtime's object table
};

}  // namespace engine

