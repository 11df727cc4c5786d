#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/system.h"

namespace engine {

// Owns every scene object and template and runs the frame. One runtime is current at a
// time (the game's, or a test's); constructing one makes it current.
//
// A frame, in order:
//  1. systems' beginFrame (input, UI events)      6. routines waiting seconds, a frame or a condition
//  2. systems' sceneChange (scene loads)          7. lateUpdate
//  3. start() of behaviours not yet started      8. systems' render
//  4. fixed steps: fixedUpdate, physicsStep      9. routines waiting for the end of the frame
//  5. update(), then systems' afterUpdate        10. pending destroys (onDestroy), then delayed ones due
//                                                11. systems' endFrame
class StagedCopy;
struct CopyContext;

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& current();
  static bool exists();

  // objects
  Object* create(std::string name = "Object", Object* parent = nullptr);
  // An inactive, never-run object tree for the asset catalogue to hold.
  Object* createTemplate(std::string name = "Template", Object* parent = nullptr);
  // Deep copy of an object tree with its behaviours and their reflected fields. References
  // inside the copied tree point to the copies; others (assets, templates) stay shared.
  Object* instantiate(const Object& original, Object* parent = nullptr);
  Object* instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent = nullptr);
  // The same deep copy as a new template (for templates built on other templates).
  Object* copyAsTemplate(const Object& original, Object* templateParent = nullptr);

  // Gone at once for every existence test; onDestroy runs at the end of the frame.
  void destroy(Object* object, float delaySeconds = 0);
  void destroy(Behaviour* behaviour);
  // Gone now, onDestroy included.
  void destroyImmediate(Object* object);
  void keepAcrossLoads(Object* object);
  // Destroys every root object except those kept across loads (leaving a scene).
  void destroySceneObjects();

  const std::vector<Object*>& roots() const { return roots_; }
  Object* findByName(std::string_view name) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  template <class T>
  std::vector<T*> findAll(bool includeInactive = false) const;
  template <class T>
  T* findFirst(bool includeInactive = false) const;
  std::size_t objectCount() const { return objects_.size(); }
  // Objects destroyed so far: raw pointers taken from references stay good while it is unchanged.
  std::uint64_t objectsDestroyed() const { return objectsDestroyed_; }

  // the frame
  void frame(float deltaSeconds);
  // Application focus lost (true) or regained (false): onApplicationPause on every behaviour.
  void setPaused(bool paused);
  bool paused() const { return paused_; }

  // Engine facilities, created on first use and destroyed after every object.
  template <class S>
  S& service() {
    std::size_t slot = serviceSlot<S>();
    if (slot < services_.size() && services_[slot]) return *static_cast<S*>(services_[slot]);
    auto s = std::make_unique<S>();
    S* raw = s.get();
    addSystem(std::move(s));
    if (services_.size() <= slot) services_.resize(slot + 1, nullptr);
    services_[slot] = raw;
    return *raw;
  }
  template <class S>
  S* findService() const {
    std::size_t slot = serviceSlot<S>();
    return slot < services_.size() ? static_cast<S*>(services_[slot]) : nullptr;
  }
  void addSystem(std::unique_ptr<System> system);

  // routines (used by Behaviour)
  RoutineId startRoutine(Behaviour& owner, Routine routine);
  void stopRoutine(RoutineId id);
  void stopRoutinesOf(const Behaviour& owner);
  std::size_t routineCount() const;

  // Runs one hook, turning an escaping error into a log line: the step ends, the game goes on.
  template <class F>
  static void guarded(const Behaviour& b, const char* hook, F&& f);

 private:
  friend class Object;
  friend class Behaviour;
  friend class StagedCopy;
  struct RoutineSlot;
  // Each service type gets a small fixed index the first time it is asked for.
  static std::size_t nextServiceSlot();
  template <class S>
  static std::size_t serviceSlot() {
    static const std::size_t slot = nextServiceSlot();
    return slot;
  }
  struct Delayed {
    Ref<Object> object;
    float at;
  };

  Object* makeObject(std::string name, Object* parent, bool isTemplate);
  void registerBehaviour(Behaviour& b);
  void activate(Behaviour& b);        // awake (once) and onEnable, if its object is active
  void deactivate(Behaviour& b);      // onDisable, if onEnable ran
  void objectActivated(Object& o);    // its activeInHierarchy went from false to true
  void objectDeactivated(Object& o);  // ...from true to false
  void markDestroyed(Object& o);
  void markDestroyed(Behaviour& b);
  void runPendingDestroys();
  void runDestroyHooks(Object& top);
  // Calls a hook on every active, enabled behaviour in creation order; with onlyStarted, only on
  // those whose start has run, else on those that have awoken.
  template <class F>
  void eachActive(bool onlyStarted, const char* hook, F&& call) {
    eachActiveIn(behaviours_, onlyStarted, hook, call);
  }
  // The same over the behaviours whose type has the given frame hook, started ones only.
  template <class F>
  void eachWithHook(FrameHook frameHook, const char* hook, F&& call) {
    eachActiveIn(hookLists_[hookListOf(frameHook)], true, hook, call);
  }
  template <class F>
  void eachActiveIn(const std::vector<Behaviour*>& list, bool onlyStarted, const char* hook, F& call) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      Behaviour* b = list[i];
      if (b && (onlyStarted ? b->started_ : b->awoken_) && b->isActiveAndEnabled()) guarded(*b, hook, [&] { call(*b); });
    }
  }
  static std::size_t hookListOf(FrameHook hook) { return hook == fixedUpdateHook ? 0 : hook == updateHook ? 1 : 2; }
  void queueStart(Behaviour& b);
  void unlist(Behaviour& b);
  void freeObject(Object& o);
  void runStarts();
  void resumeRoutines(bool endOfFramePass);
  void resume(RoutineSlot& slot);
  void compact();
  Object* copyObject(const Object& original, Object* parent, bool asTemplate);  // without children or behaviours
  Object* copyTree(const Object& original, Object* parent, bool asTemplate,
                   std::vector<std::pair<const Object*, Object*>>& objects);
  void copyBehavioursOf(const Object& from, Object& to, CopyContext& ctx,
                        std::vector<std::pair<const Behaviour*, Behaviour*>>& pairs);
  static void copyFields(const std::pair<const Behaviour*, Behaviour*>& pair, CopyContext& ctx);
  void copyBehaviours(const std::vector<std::pair<const Object*, Object*>>& objects);
  void wake(Object& root);  // a finished copy: its hooks run

  std::vector<std::unique_ptr<Object>> objects_;
  std::uint64_t objectsDestroyed_ = 0;
  std::vector<Object*> roots_;
  std::vector<Object*> templateRoots_;
  std::vector<Behaviour*> behaviours_;      // creation order; nulls removed after the frame
  // Renderers and managers ask for every behaviour of a type each frame; a scan with a cast of each
  // of the scene's behaviours is kept per type until a behaviour comes or goes.
  struct TypeScan {
    std::uint64_t version = 0;
    std::vector<Behaviour*> found;
  };
  const std::vector<Behaviour*>& behavioursOfType(std::type_index type, bool (*isOfType)(Behaviour*)) const;
  template <class T>
  const std::vector<Behaviour*>& behavioursOfType() const;
  std::uint64_t behavioursVersion_ = 1;
  mutable std::unordered_map<std::type_index, TypeScan> typeScans_;
  // Those of behaviours_ whose type has fixedUpdate, update, lateUpdate, in the same order.
  std::array<std::vector<Behaviour*>, 3> hookLists_;
  bool listsHaveHoles_ = false;
  std::vector<Ref<Behaviour>> pendingStart_;
  std::vector<Object*> pendingDestroy_;
  std::vector<std::unique_ptr<Behaviour>> pendingBehaviourDestroy_;
  std::vector<Delayed> delayed_;
  std::vector<std::unique_ptr<RoutineSlot>> routines_;
  std::vector<std::unique_ptr<System>> systems_;
  std::vector<System*> services_;  // by service slot, for lookups in hot paths
  int nextInstanceId_ = 1;
  RoutineId nextRoutineId_ = 1;
  float fixedAccumulator_ = 0;
  bool paused_ = false;
  Runtime* previous_ = nullptr;
};

// instantiate() of a tree too large for one frame, made a few objects at a time: the copy's objects, then
// their behaviours, then the behaviours' fields. The copy stays inactive, so no hook or lookup sees it,
// until finish() wakes it as instantiate would. The original must stay unchanged meanwhile.
class StagedCopy {
 public:
  explicit StagedCopy(const Object& original);
  // A copy not finished is destroyed with it.
  ~StagedCopy();
  StagedCopy(const StagedCopy&) = delete;
  StagedCopy& operator=(const StagedCopy&) = delete;

  // Does up to `budget` objects' or behaviours' share of the work; true once the copy is whole.
  bool step(std::size_t budget);
  // Wakes the whole copy (its awake and onEnable hooks) and hands over its root.
  Object* finish();
  // 0 to 1.
  float progress() const;
  // The objects and behaviours' shares done so far.
  std::size_t work() const { return work_; }
  // The copy's root (once the first step made it).
  Object* root() const { return root_.get(); }

 private:
  Ref<Object> root_;
  Vec3 position_;
  Quat rotation_;
  std::vector<std::pair<const Object*, Object*>> toCopy_;  // original and the copy's parent; the next last
  std::vector<std::pair<const Object*, Object*>> objects_;
  std::size_t behavioursMade_ = 0, fieldsCopied_ = 0;
  std::unique_ptr<CopyContext> context_;
  std::vector<std::pair<const Behaviour*, Behaviour*>> pairs_;
  std::size_t work_ = 0;
  bool done_ = false;
};

template <class T>
const std::vector<Behaviour*>& Runtime::behavioursOfType() const {
  return behavioursOfType(typeid(T), [](Behaviour* candidate) { return dynamic_cast<T*>(candidate) != nullptr; });
}

template <class T>
std::vector<T*> Runtime::findAll(bool includeInactive) const {
  std::vector<T*> out;
  for (Behaviour* b : behavioursOfType<T>()) {
    if (b->destroyed()) continue;
    if (!includeInactive && !b->object().activeInHierarchy()) continue;
    out.push_back(dynamic_cast<T*>(b));
  }
  return out;
}

template <class T>
T* Runtime::findFirst(bool includeInactive) const {
  for (Behaviour* b : behavioursOfType<T>()) {
    if (b->destroyed()) continue;
    if (!includeInactive && !b->object().activeInHierarchy()) continue;
    return dynamic_cast<T*>(b);
  }
  return nullptr;
}

void logHookError(const Behaviour& b, const char* hook, const std::exception& e);

template <class F>
void Runtime::guarded(const Behaviour& b, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    logHookError(b, hook, e);
  }
}

// Shorthands for the current runtime, as game code uses them everywhere.
inline Object* instantiate(const Object& original, Object* parent = nullptr) {
  return Runtime::current().instantiate(original, parent);
}
inline Object* instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent = nullptr) {
  return Runtime::current().instantiate(original, position, rotation, parent);
}
inline void destroy(Object* object, float delaySeconds = 0) { Runtime::current().destroy(object, delaySeconds); }
inline void destroy(Behaviour* behaviour) { Runtime::current().destroy(behaviour); }

}  // namespace engine
