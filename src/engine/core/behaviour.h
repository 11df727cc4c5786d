#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Collider;
struct Collision;

// The per-frame hooks, as bits: a behaviour made through makeBehaviour is called only for those its type
// overrides; one made otherwise, for all of them.
enum FrameHook : std::uint8_t { fixedUpdateHook = 1, updateHook = 2, lateUpdateHook = 4, allFrameHooks = 7 };

class Behaviour;
template <class T>
constexpr std::uint8_t frameHooksOf();
template <class T>
constexpr std::uint8_t contactHooksOf();

// A component attached to a scene object, driven by the runtime's hooks. Hooks are
// public so the engine's systems (physics, UI) can deliver them; game code does not
// call them directly.
class Behaviour {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;
  virtual ~Behaviour();

  Object& object() const { return *object_; }
  Runtime& runtime() const { return object_->runtime(); }
  std::weak_ptr<void> lifetime() const { return life_.watch(); }
  bool destroyed() const { return !life_.alive(); }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy() && life_.alive(); }
  bool started() const { return started_; }
  bool hears(ContactHook hooks) const { return (contactHooks_ & hooks) != 0; }

  // Shortcuts to the owning object.
  template <class T>
  T* get() const { return object_->get<T>(); }

  // Timed routines run on this behaviour; they end when its object is deactivated
  // or destroyed (disabling the behaviour alone does not stop them).
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // lifecycle hooks, in the order the runtime calls them
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationPause(bool /*paused*/) {}

  // contact hooks, delivered by physics after each step
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}
  virtual void onCollisionStay(const Collision& /*collision*/) {}
  virtual void onCollisionExit(const Collision& /*collision*/) {}

 private:
  friend class Runtime;
  friend class Object;
  Object* object_ = nullptr;
  Lifetime life_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledHookCalled_ = false;  // onEnable ran and onDisable has not yet
  bool queuedForStart_ = false;     // waits in the runtime's start queue
  std::uint8_t frameHooks_ = allFrameHooks;
  std::uint8_t contactHooks_ = allContactHooks;
  // Index in each of the runtime's behaviour lists (all, then one per frame hook).
  std::array<std::size_t, 4> listIndex_{};

  template <class T, class... Args>
  friend std::unique_ptr<T> makeBehaviour(Args&&... args);
};

// Makes a behaviour that the frame calls only for the per-frame hooks its type overrides.
template <class T, class... Args>
std::unique_ptr<T> makeBehaviour(Args&&... args) {
  auto b = std::make_unique<T>(std::forward<Args>(args)...);
  b->frameHooks_ = frameHooksOf<T>();
  b->contactHooks_ = contactHooksOf<T>();
  return b;
}

template <class T>
constexpr std::uint8_t frameHooksOf() {
  using Hook = void (Behaviour::*)();
  return (std::is_same_v<decltype(&T::fixedUpdate), Hook> ? 0 : fixedUpdateHook) |
         (std::is_same_v<decltype(&T::update), Hook> ? 0 : updateHook) |
         (std::is_same_v<decltype(&T::lateUpdate), Hook> ? 0 : lateUpdateHook);
}

template <class T>
constexpr std::uint8_t contactHooksOf() {
  using TriggerHook = void (Behaviour::*)(Collider&);
  using CollisionHook = void (Behaviour::*)(const Collision&);
  bool triggers = !std::is_same_v<decltype(&T::onTriggerEnter), TriggerHook> ||
                  !std::is_same_v<decltype(&T::onTriggerStay), TriggerHook> ||
                  !std::is_same_v<decltype(&T::onTriggerExit), TriggerHook>;
  bool collisions = !std::is_same_v<decltype(&T::onCollisionEnter), CollisionHook> ||
                    !std::is_same_v<decltype(&T::onCollisionStay), CollisionHook> ||
                    !std::is_same_v<decltype(&T::onCollisionExit), CollisionHook>;
  return (triggers ? triggerHooks : 0) | (collisions ? collisionHooks : 0);
}

}  // namespace engine

namespace engine {

template <class T>
T* Object::get() const {
  for (const auto& b : behaviours_)
    if (!b->destroyed())
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::getAll() const {
  std::vector<T*> out;
  for (const auto& b : behaviours_)
    if (!b->destroyed())
      if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
  return out;
}

template <class T>
T* Object::getInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
  if (T* t = get<T>()) return t;
  for (Object* c : children_)
    if (T* t = c->getInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::getAllInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return out;
  for (T* t : getAll<T>()) out.push_back(t);
  for (Object* c : children_)
    for (T* t : c->getAllInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* Object::getInParent() const {
  for (const Object* o = this; o; o = o->parent_)
    if (T* t = o->get<T>()) return t;
  return nullptr;
}

}  // namespace engine
