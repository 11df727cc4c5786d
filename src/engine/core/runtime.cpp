/*
 * Owns the scene's objects and drives them through a frame: starts, fixed steps, updates, timed
 * routines, rendering and finally destruction. New behaviours enter flat lists and a start queue,
 * and frame() walks these instead of the object tree. Copying builds a whole tree first, then its
 * behaviours, then their fields, and only then wakes it so that hooks run. Destruction has two
 * stages: marking ends an object's life at once, while onDestroy and the release of memory wait
 * for runPendingDestroys unless destroyImmediate is used. Hooks may create, destroy or stop things
 * during a walk, so much of the code works on copied lists, leaves holes and tidies up in
 * compact().
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"

namespace engine {
namespace {

Runtime* g_current = nullptr;

// Frame timers compare against accumulated frame times; a little slack keeps a
// 2-second wait at 60 frames a second from slipping a frame on rounding.
constexpr double kTimeSlack = 1e-6;

}  // namespace

struct Runtime::RoutineSlot {
  RoutineId id = 0;
  Routine::Handle handle;
  Ref<Behaviour> owner;
  const Behaviour* ownerKey = nullptr;
  bool running = false;
  bool done = false;

  // Clearing the handle makes a second call harmless. The slot itself stays in routines_, marked
  // done, until compact() erases it, so indexes held by a running resumeRoutines pass remain
  // valid.
  void finish() {
    if (handle) handle.destroy();
    handle = {};
    done = true;
  }
};

// The label reads like "Door.update" for a live behaviour. The object's name is left out once the
// behaviour is destroyed, which is the normal state when onDestroy runs.
void logHookError(const Behaviour& b, const char* hook, const std::exception& e) {
  std::string where = b.destroyed() ? std::string(hook) : b.object().name() + "." + hook;
  Log::exception(e, where);
}

Runtime::Runtime() : previous_(g_current) {
  g_current = this;
  TimeDriver::reset();
}

// Objects go first, so their onDisable and onDestroy hooks still find the systems, the services
// and Runtime::current(). Systems are then removed from the back, the reverse of their order(),
// and the previous runtime becomes current only at the end.
Runtime::~Runtime() {
  std::vector<Object*> all = roots_;
  for (Object* o : all) destroyImmediate(o);
  all = templateRoots_;
  for (Object* o : all) destroyImmediate(o);
  runPendingDestroys();
  for (auto& slot : routines_) slot->finish();
  routines_.clear();
  while (!systems_.empty()) systems_.pop_back();
  services_.clear();
  g_current = previous_;
}

// The counter is shared by all runtimes in the process, so a slot number is handed out once and
// means the same thing in each of them.
std::size_t Runtime::nextServiceSlot() {
  static std::size_t next = 0;
  return next++;
}

Runtime& Runtime::current() {
  if (!g_current) throw std::logic_error("no engine runtime exists");
  return *g_current;
}

bool Runtime::exists() { return g_current != nullptr; }

Object* Runtime::makeObject(std::string name, Object* parent, bool isTemplate) {
  if (parent && parent->destroyed()) throw std::logic_error("cannot create '" + name + "' under a destroyed object");
  std::unique_ptr<Object> owned(new Object(*this, std::move(name), isTemplate));
  Object* o = owned.get();
  o->instanceId_ = nextInstanceId_++;
  // slot_ must equal the object's index in objects_; freeObject relies on it to remove an object
  // without searching.
  o->slot_ = objects_.size();
  objects_.push_back(std::move(owned));
  o->parent_ = parent;
  if (parent) parent->children_.push_back(o);
  else (isTemplate ? templateRoots_ : roots_).push_back(o);
  // Templates are never active in the hierarchy, which is what keeps activate() from running hooks
  // on them.
  o->activeInHierarchy_ = !isTemplate && (parent ? parent->activeInHierarchy_ : true);
  return o;
}

Object* Runtime::create(std::string name, Object* parent) {
  return makeObject(std::move(name), parent, parent && parent->isTemplate());
}

Object* Runtime::createTemplate(std::string name, Object* parent) {
  if (parent && !parent->isTemplate()) throw std::logic_error("a template cannot live under a scene object");
  return makeObject(std::move(name), parent, true);
}

void Runtime::registerBehaviour(Behaviour& b) {
  ++behavioursVersion_;
  // listIndex_[0] is the position in behaviours_, and listIndex_[h + 1] the position in
  // hookLists_[h]. unlist and compact use the same offset, so all three must change together.
  b.listIndex_[0] = behaviours_.size();
  behaviours_.push_back(&b);
  for (FrameHook hook : {fixedUpdateHook, updateHook, lateUpdateHook}) {
    if (!(b.frameHooks_ & hook)) continue;
    auto& list = hookLists_[hookListOf(hook)];
    b.listIndex_[hookListOf(hook) + 1] = list.size();
    list.push_back(&b);
  }
  queueStart(b);
}

// Scans again only if a behaviour was registered or unlisted since the last scan for this type.
// The result refers to the cache itself, so a later call for the same type can rewrite it while a
// caller still holds it.
const std::vector<Behaviour*>& Runtime::behavioursOfType(std::type_index type, bool (*isOfType)(Behaviour*)) const {
  TypeScan& scan = typeScans_[type];
  if (scan.version != behavioursVersion_) {
    scan.found.clear();
    for (Behaviour* b : behaviours_)
      if (b && isOfType(b)) scan.found.push_back(b);
    scan.version = behavioursVersion_;
  }
  return scan.found;
}

// A behaviour waits in the start queue only while it could start; one that is inactive or disabled
// when its turn comes leaves the queue and comes back when it is activated.
void Runtime::queueStart(Behaviour& b) {
  if (b.started_ || b.queuedForStart_) return;
  b.queuedForStart_ = true;
  pendingStart_.emplace_back(&b);
}

// Entries are set to null rather than erased, so the indexes of other behaviours stay right until
// compact() closes the gaps. The pointer comparison matters because a behaviour has an index field
// even for hook lists it never joined; without it, another behaviour's entry could be cleared.
void Runtime::unlist(Behaviour& b) {
  auto drop = [&](std::vector<Behaviour*>& list, std::size_t index) {
    if (index < list.size() && list[index] == &b) list[index] = nullptr;
  };
  ++behavioursVersion_;
  drop(behaviours_, b.listIndex_[0]);
  for (std::size_t h = 0; h < hookLists_.size(); ++h) drop(hookLists_[h], b.listIndex_[h + 1]);
  listsHaveHoles_ = true;
}

void Runtime::activate(Behaviour& b) {
  if (b.destroyed() || !b.object_->activeInHierarchy_) return;
  if (!b.awoken_) {
    // Set before the call, so that a nested activation from inside awake() cannot run awake()
    // twice.
    b.awoken_ = true;
    guarded(b, "awake", [&] { b.awake(); });
  }
  // Checked again because awake() may have disabled or destroyed the behaviour or deactivated its
  // object. enabledHookCalled_ pairs the hooks: deactivate() runs onDisable only after a matching
  // onEnable.
  if (b.enabled_ && !b.enabledHookCalled_ && b.object_->activeInHierarchy_ && !b.destroyed()) {
    b.enabledHookCalled_ = true;
    guarded(b, "onEnable", [&] { b.onEnable(); });
  }
  if (b.isActiveAndEnabled() && !b.object_->isTemplate_) queueStart(b);
}

void Runtime::deactivate(Behaviour& b) {
  if (!b.enabledHookCalled_) return;
  b.enabledHookCalled_ = false;
  guarded(b, "onDisable", [&] { b.onDisable(); });
}

void Runtime::objectActivated(Object& o) {
  // The hooks may add or remove behaviours on this object, so the walk uses a copy. A behaviour
  // removed through destroy() is still allocated until runPendingDestroys, and activate() skips
  // it.
  std::vector<Behaviour*> list;
  for (auto& b : o.behaviours_) list.push_back(b.get());
  for (Behaviour* b : list) activate(*b);
}

void Runtime::objectDeactivated(Object& o) {
  std::vector<Behaviour*> list;
  for (auto& b : o.behaviours_) list.push_back(b.get());
  for (Behaviour* b : list) {
    stopRoutinesOf(*b);
    deactivate(*b);
  }
}

// --- copies -----------------------------------------------------------------

Object* Runtime::copyObject(const Object& original, Object* parent, bool asTemplate) {
  Object* copy = makeObject(original.name_, parent, asTemplate);
  copy->activeInHierarchy_ = false;  // hooks run once the whole tree exists
  copy->activeSelf_ = original.activeSelf_;
  copy->layer_ = original.layer_;
  copy->tag_ = original.tag_;
  copy->localPosition_ = original.localPosition_;
  copy->localRotation_ = original.localRotation_;
  copy->localScale_ = original.localScale_;
  return copy;
}

Object* Runtime::copyTree(const Object& original, Object* parent, bool asTemplate,
                          std::vector<std::pair<const Object*, Object*>>& objects) {
  Object* copy = copyObject(original, parent, asTemplate);
  objects.emplace_back(&original, copy);
  for (Object* c : original.children_)
    if (!c->destroyed()) copyTree(*c, copy, asTemplate, objects);
  return copy;
}

void Runtime::copyBehavioursOf(const Object& from, Object& to, CopyContext& ctx,
                               std::vector<std::pair<const Behaviour*, Behaviour*>>& pairs) {
  ctx.objects[&from] = &to;
  for (const auto& b : from.behaviours_) {
    if (b->destroyed()) continue;
    // The lookup uses the dynamic type, so a derived behaviour must be registered itself. One that
    // is not gets logged and left out, and the rest of the copy goes on.
    const TypeInfo* info = Registry::global().find(typeid(*b));
    if (!info || !info->makeBehaviour) {
      Log::error("Cannot copy a behaviour of '" + from.name_ + "': its type is not registered");
      continue;
    }
    auto made = info->makeBehaviour();
    made->enabled_ = b->enabled_;
    Behaviour* raw = made.get();
    made->object_ = &to;
    to.contactHooks_ |= made->contactHooks_;
    to.behaviours_.push_back(std::move(made));
    if (!to.isTemplate_) registerBehaviour(*raw);
    ctx.behaviours[b.get()] = raw;
    pairs.emplace_back(b.get(), raw);
  }
}

// The lookup needs no check here: copyBehavioursOf adds a pair only after it has found the type in
// the registry.
void Runtime::copyFields(const std::pair<const Behaviour*, Behaviour*>& pair, CopyContext& ctx) {
  Registry::global().find(typeid(*pair.first))->copyFields(pair.second, pair.first, ctx);
}

// Two passes are needed. When the first field is copied, ctx already maps the copied objects and
// behaviours to their counterparts, including those that come later in the tree.
void Runtime::copyBehaviours(const std::vector<std::pair<const Object*, Object*>>& objects) {
  CopyContext ctx;
  std::vector<std::pair<const Behaviour*, Behaviour*>> pairs;
  for (auto [from, to] : objects) copyBehavioursOf(*from, *to, ctx, pairs);
  for (const auto& pair : pairs) copyFields(pair, ctx);
}

Object* Runtime::instantiate(const Object& original, Object* parent) {
  Vec3 p = original.localPosition_;
  Quat r = original.localRotation_;
  // A scene original keeps its place in the world even when the copy gets another parent, while a
  // template supplies its local pose.
  if (!original.isTemplate_) {
    p = original.position();
    r = original.rotation();
  }
  return instantiate(original, p, r, parent);
}

Object* Runtime::instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent) {
  if (original.destroyed()) throw MissingReferenceError("cannot copy a destroyed object");
  if (parent && parent->isTemplate_) return copyAsTemplate(original, parent);
  std::vector<std::pair<const Object*, Object*>> objects;
  Object* root = copyTree(original, parent, false, objects);
  // The pose is set before wake(), so awake() and onEnable() already see the copy in its final
  // place.
  root->setPositionAndRotation(position, rotation);
  copyBehaviours(objects);
  wake(*root);
  return root;
}

void Runtime::wake(Object& root) {
  root.refreshActiveInHierarchy(root.parent_ ? root.parent_->activeInHierarchy_ : true);
}

// There is no wake() and copyBehavioursOf does not register template behaviours, so a template's
// copies get no awake, start or frame hooks.
Object* Runtime::copyAsTemplate(const Object& original, Object* templateParent) {
  if (templateParent && !templateParent->isTemplate_) throw std::logic_error("a template cannot live under a scene object");
  std::vector<std::pair<const Object*, Object*>> objects;
  Object* root = copyTree(original, templateParent, true, objects);
  copyBehaviours(objects);
  return root;
}

// The pose is taken now, so the copy appears where the original stood at this moment even if the
// original moves between steps. The null parent makes the copy a scene root.
StagedCopy::StagedCopy(const Object& original) : context_(std::make_unique<CopyContext>()) {
  if (original.destroyed()) throw MissingReferenceError("cannot copy a destroyed object");
  position_ = original.isTemplate() ? original.localPosition() : original.position();
  rotation_ = original.isTemplate() ? original.localRotation() : original.rotation();
  toCopy_.push_back({&original, nullptr});
}

StagedCopy::~StagedCopy() {
  if (!done_ && root_) Runtime::current().destroyImmediate(root_.get());
}

// One unit of budget is one object, the behaviours of one object, or the fields of one behaviour.
// Three objects with two behaviours in all take 3 + 3 + 2 = 8 units: with a budget of 5, the first
// call makes the objects and handles two of them for behaviours, and the second call does the
// remaining 3 and returns true. Each phase starts only when the one before it is complete.
bool StagedCopy::step(std::size_t budget) {
  if (!root_ && !objects_.empty()) throw MissingReferenceError("the copy was destroyed before it was finished");
  Runtime& rt = Runtime::current();
  std::size_t n = 0;
  // depth first, in the original's order, as instantiate makes them
  for (; n < budget && !toCopy_.empty(); ++n) {
    auto [from, parent] = toCopy_.back();
    toCopy_.pop_back();
    Object* copy = rt.copyObject(*from, parent, false);
    if (!parent) {
      root_ = copy;
      copy->setPositionAndRotation(position_, rotation_);
    }
    objects_.emplace_back(from, copy);
    // Children are pushed in reverse because the stack is popped from the back, so the first child
    // is copied first.
    for (auto c = from->children().rbegin(); c != from->children().rend(); ++c)
      if (!(*c)->destroyed()) toCopy_.push_back({*c, copy});
  }
  for (; n < budget && behavioursMade_ < objects_.size() && toCopy_.empty(); ++n, ++behavioursMade_) {
    auto [from, to] = objects_[behavioursMade_];
    rt.copyBehavioursOf(*from, *to, *context_, pairs_);
  }
  for (; n < budget && fieldsCopied_ < pairs_.size() && behavioursMade_ == objects_.size(); ++n, ++fieldsCopied_)
    rt.copyFields(pairs_[fieldsCopied_], *context_);
  work_ += n;
  return toCopy_.empty() && behavioursMade_ == objects_.size() && fieldsCopied_ == pairs_.size();
}

Object* StagedCopy::finish() {
  // A budget of 0 does no work and only reports whether the copy is whole; it also throws if the
  // copy was destroyed meanwhile. Calling finish() again returns the same object without waking it
  // twice.
  if (!step(0)) throw std::logic_error("a copy cannot wake before it is whole");
  if (!done_) Runtime::current().wake(*root_);
  done_ = true;
  return root_.get();
}

float StagedCopy::progress() const {
  if (done_) return 1;
  // the objects, their behaviours and their fields, a third each
  auto share = [](std::size_t part, std::size_t whole) { return whole == 0 ? 0.0f : static_cast<float>(part) / static_cast<float>(whole); };
  // With the objects made, behaviours done for 2 of 4 objects and no fields copied, the result is
  // (1 + 0.5 + 0) / 3 = 0.5.
  float made = toCopy_.empty() ? 1.0f : 0.0f;
  return (made + share(behavioursMade_, objects_.size()) + share(fieldsCopied_, pairs_.size())) / 3;
}

// --- destruction ------------------------------------------------------------

void Runtime::markDestroyed(Object& o) {
  bool wasActive = o.activeInHierarchy_;
  // Cleared before objectDeactivated so that onDisable hooks already see the object as inactive.
  o.activeInHierarchy_ = false;
  if (wasActive) objectDeactivated(o);
  for (auto& b : o.behaviours_) markDestroyed(*b);
  o.life_.end();
  ++objectsDestroyed_;
  std::vector<Object*> kids = o.children_;
  for (Object* c : kids) markDestroyed(*c);
}

void Runtime::markDestroyed(Behaviour& b) {
  if (b.destroyed()) return;
  // The order matters: routines stop and onDisable runs while the behaviour still counts as alive,
  // and only then does its life end.
  stopRoutinesOf(b);
  deactivate(b);
  b.life_.end();
}

void Runtime::destroy(Object* object, float delaySeconds) {
  if (!object || object->destroyed()) return;
  // A delayed object is not marked yet and stays fully alive. Called at time 10 with a delay of 2,
  // it is destroyed near the end of the first frame whose time has reached 12.
  if (delaySeconds > 0) {
    delayed_.push_back({object, Time::time() + delaySeconds});
    return;
  }
  object->detachFromParent();
  markDestroyed(*object);
  pendingDestroy_.push_back(object);
}

void Runtime::destroy(Behaviour* behaviour) {
  if (!behaviour || behaviour->destroyed()) return;
  markDestroyed(*behaviour);
  Object& o = *behaviour->object_;
  auto it = std::find_if(o.behaviours_.begin(), o.behaviours_.end(), [&](auto& b) { return b.get() == behaviour; });
  if (it == o.behaviours_.end()) return;
  if (!o.isTemplate_) unlist(*behaviour);
  // Ownership moves to the pending list, so the pointer stays valid for hooks that are still
  // running; onDestroy and the release follow in runPendingDestroys.
  pendingBehaviourDestroy_.push_back(std::move(*it));
  o.behaviours_.erase(it);
}

void Runtime::destroyImmediate(Object* object) {
  if (!object) return;
  if (!object->destroyed()) {
    object->detachFromParent();
    markDestroyed(*object);
  } else {
    // An object already waiting for destruction must leave the queue, or runPendingDestroys would
    // free it a second time.
    std::erase(pendingDestroy_, object);
  }
  runDestroyHooks(*object);
  freeObject(*object);
}

void Runtime::runDestroyHooks(Object& top) {
  std::vector<Object*> order{&top};  // parents before children
  // The vector grows while it is walked, hence the index. For a top A with children B and C, and D
  // under B, the order is A, B, C, D. Behaviours that never awoke get no onDestroy.
  for (std::size_t i = 0; i < order.size(); ++i)
    for (Object* c : order[i]->children_) order.push_back(c);
  for (Object* o : order)
    for (auto& b : o->behaviours_)
      if (b->awoken_) guarded(*b, "onDestroy", [&] { b->onDestroy(); });
}

void Runtime::freeObject(Object& o) {
  std::vector<Object*> kids = o.children_;
  for (Object* c : kids) freeObject(*c);
  if (!o.isTemplate_)
    for (auto& b : o.behaviours_) unlist(*b);
  // A detached object can still point to its former parent while it waits. The link is cut here,
  // before the parent's memory goes.
  for (Object* pending : pendingDestroy_)
    if (pending->parent_ == &o) {
      pending->transformChanged();
      pending->parent_ = nullptr;
    }
  std::size_t slot = o.slot_;
  // The last object fills the gap: with five objects, freeing slot 1 moves the object from slot 4
  // to slot 1 and updates its slot_. The pop then releases the freed object.
  if (slot != objects_.size() - 1) {
    std::swap(objects_[slot], objects_.back());
    objects_[slot]->slot_ = slot;
  }
  objects_.pop_back();
}

void Runtime::runPendingDestroys() {
  std::vector<Object*> toFree;
  // Loops because an onDestroy hook may destroy more objects or behaviours. Objects are freed only
  // after the last round, so hooks in later rounds can still reach objects from earlier ones.
  while (!pendingDestroy_.empty() || !pendingBehaviourDestroy_.empty()) {
    std::vector<Object*> batch;
    batch.swap(pendingDestroy_);
    auto behaviours = std::move(pendingBehaviourDestroy_);
    pendingBehaviourDestroy_.clear();
    for (auto& b : behaviours)
      if (b->awoken_) guarded(*b, "onDestroy", [&] { b->onDestroy(); });
    for (Object* top : batch) {
      runDestroyHooks(*top);
      toFree.push_back(top);
    }
  }
  // Every hook has run: parent links of detached tops are no longer needed, and a parent
  // may go before its former child.
  for (Object* o : toFree) {
    o->transformChanged();
    o->parent_ = nullptr;
  }
  for (Object* o : toFree) freeObject(*o);
}

void Runtime::keepAcrossLoads(Object* object) {
  // The flag goes on the root because destroySceneObjects looks only at roots, so keeping a child
  // keeps its whole tree.
  if (object && !object->destroyed()) object->root()->keptAcrossLoads_ = true;
}

void Runtime::destroySceneObjects() {
  std::vector<Object*> all = roots_;
  for (Object* o : all)
    if (!o->keptAcrossLoads_) destroyImmediate(o);
}

// --- lookups ----------------------------------------------------------------

Object* Runtime::findByName(std::string_view name) const {
  // objects_ is not in creation order once freeObject has filled a gap, so with duplicate names
  // the result need not be the oldest.
  for (const auto& o : objects_)
    if (!o->isTemplate_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
  return nullptr;
}

std::vector<Object*> Runtime::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (const auto& o : objects_)
    if (!o->isTemplate_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

// --- the frame --------------------------------------------------------------

void Runtime::addSystem(std::unique_ptr<System> system) {
  // A system with an equal order goes after those already there: adding order 10 to 0, 10, 10, 20
  // inserts it just before 20.
  auto pos = std::upper_bound(systems_.begin(), systems_.end(), system->order(),
                              [](int order, const auto& s) { return order < s->order(); });
  systems_.insert(pos, std::move(system));
}

template <class F>
static void eachSystem(std::vector<std::unique_ptr<System>>& systems, F&& f) {
  for (std::size_t i = 0; i < systems.size(); ++i) {
    // The try is inside the loop, so a system that throws a std::exception does not keep the later
    // ones from their turn.
    try {
      f(*systems[i]);
    } catch (const std::exception& e) {
      Log::exception(e, "engine system");
    }
  }
}

void Runtime::runStarts() {
  std::vector<Ref<Behaviour>> pending;
  // Swapped out first, so behaviours that start() creates or activates wait for the next frame's
  // runStarts.
  pending.swap(pendingStart_);
  for (Ref<Behaviour>& ref : pending) {
    Behaviour* b = ref.get();
    if (!b) continue;
    // Cleared before the checks, so a behaviour that is inactive now can be queued again by
    // activate().
    b->queuedForStart_ = false;
    if (b->started_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    guarded(*b, "start", [&] { b->start(); });
  }
}

void Runtime::frame(float deltaSeconds) {
  TimeDriver::beginFrame(deltaSeconds);
  eachSystem(systems_, [](System& s) { s.beginFrame(); });
  eachSystem(systems_, [](System& s) { s.sceneChange(); });
  runStarts();

  fixedAccumulator_ += Time::deltaTime();
  // Leftover time carries over. Starting from zero with a step of 0.02, a frame of 0.05 runs two
  // steps and keeps 0.01. The small addition stops rounding from putting off a step that is due.
  while (fixedAccumulator_ + 1e-5f >= Time::fixedDeltaTime) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    TimeDriver::beginFixedStep();
    eachWithHook(fixedUpdateHook, "fixedUpdate", [](Behaviour& b) { b.fixedUpdate(); });
    eachSystem(systems_, [](System& s) { s.physicsStep(Time::fixedDeltaTime); });
    TimeDriver::endFixedStep();
  }

  eachWithHook(updateHook, "update", [](Behaviour& b) { b.update(); });
  eachSystem(systems_, [](System& s) { s.afterUpdate(); });
  resumeRoutines(false);
  eachWithHook(lateUpdateHook, "lateUpdate", [](Behaviour& b) { b.lateUpdate(); });
  eachSystem(systems_, [](System& s) { s.render(); });
  resumeRoutines(true);

  runPendingDestroys();
  // Due objects are collected first because destroy() runs onDisable hooks, which may add to
  // delayed_ while erase_if is still walking it. The second runPendingDestroys then frees them in
  // this same frame.
  std::vector<Delayed> due;
  float now = Time::time();
  std::erase_if(delayed_, [&](Delayed& d) {
    if (!d.object) return true;
    if (d.at > now) return false;
    due.push_back(d);
    return true;
  });
  for (Delayed& d : due) destroy(d.object.get());
  runPendingDestroys();

  eachSystem(systems_, [](System& s) { s.endFrame(); });
  compact();
}

// Runs at the end of the frame, after the walks over these lists. Order is kept: A, null, C
// becomes A, C, and C's stored index drops from 2 to 1.
void Runtime::compact() {
  std::erase_if(routines_, [](const auto& s) { return s->done; });
  if (!listsHaveHoles_) return;
  listsHaveHoles_ = false;
  auto squeeze = [](std::vector<Behaviour*>& list, std::size_t which) {
    std::size_t out = 0;
    for (Behaviour* b : list) {
      if (!b) continue;
      b->listIndex_[which] = out;
      list[out++] = b;
    }
    list.resize(out);
  };
  squeeze(behaviours_, 0);
  for (std::size_t h = 0; h < hookLists_.size(); ++h) squeeze(hookLists_[h], h + 1);
}

void Runtime::setPaused(bool paused) {
  paused_ = paused;
  eachActive(false, "onApplicationPause", [paused](Behaviour& b) { b.onApplicationPause(paused); });
}

// --- routines ---------------------------------------------------------------

RoutineId Runtime::startRoutine(Behaviour& owner, Routine routine) {
  if (owner.destroyed() || !owner.object().activeInHierarchy()) {
    Log::error("Cannot start a timed routine on '" + owner.object().name() + "': the object is inactive");
    return 0;
  }
  auto slot = std::make_unique<RoutineSlot>();
  slot->id = nextRoutineId_++;
  slot->handle = routine.release();
  slot->owner = &owner;
  slot->ownerKey = &owner;
  // The slot lives on the heap, so this reference survives routines_ growing when the routine
  // starts others.
  RoutineSlot& s = *slot;
  routines_.push_back(std::move(slot));
  RoutineId id = s.id;
  // A routine begins suspended, so this runs it up to its first co_await before startRoutine
  // returns. It may even finish here; the caller still gets its id.
  resume(s);
  return id;
}

// A coroutine must not be destroyed while it runs. When a routine stops itself, directly or by
// destroying its owner, the stop functions see running and only set done; the handle is destroyed
// here after it suspends.
void Runtime::resume(RoutineSlot& slot) {
  slot.running = true;
  slot.handle.resume();
  slot.running = false;
  if (slot.done || slot.handle.done()) slot.finish();
}

void Runtime::stopRoutine(RoutineId id) {
  for (auto& s : routines_) {
    if (s->id != id || s->done) continue;
    if (s->running) s->done = true;  // destroyed once it suspends
    else s->finish();
  }
}

void Runtime::stopRoutinesOf(const Behaviour& owner) {
  for (auto& s : routines_) {
    if (s->ownerKey != &owner || s->done) continue;
    if (s->running) s->done = true;
    else s->finish();
  }
}

std::size_t Runtime::routineCount() const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return !s->done; }));
}

void Runtime::resumeRoutines(bool endOfFramePass) {
  int frame = Time::frameCount();
  // The count is fixed up front, so routines started during this pass, which have already run to
  // their first wait, are not visited again in it.
  std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineSlot& s = *routines_[i];
    if (s.done) continue;
    if (!s.owner) {
      s.finish();
      continue;
    }
    auto& p = s.handle.promise();
    bool due = false;
    using W = Routine::Wait;
    if (endOfFramePass) {
      // A wait queued during frame 7's update ends after frame 7 is rendered. A routine that waits
      // for the end of frame again in this pass resumes in frame 8, since each slot is visited
      // once.
      due = p.wait == W::EndOfFrame && p.queuedFrame <= frame;
    } else if (p.queuedFrame < frame) {
      switch (p.wait) {
        case W::NextFrame: due = true; break;
        // With resumeAt at 12 and the clock at 11.9999995, the slack lifts the sum just past 12,
        // so the routine resumes now instead of a frame later.
        case W::Seconds: due = Time::preciseTime() + kTimeSlack >= p.resumeAt; break;
        case W::Until: {
          try {
            due = p.until && p.until();
          } catch (const std::exception& e) {
            Log::exception(e, "timed routine condition");
            s.finish();
            continue;
          }
          break;
        }
        default: break;
      }
    }
    if (due) resume(s);
  }
}

}  // namespace engine
