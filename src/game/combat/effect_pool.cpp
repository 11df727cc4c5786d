/*
 * Hands out copies of effect templates and reuses them once their time is up. spawn gets a copy
 * from take, stamps its end time and marks it as out; update later puts expired copies back,
 * inactive and parented to the pool's own object.
 */
#include "game/combat/effect_pool.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "game/common/scene_instance.h"

engine::Ref<effectPool> effectPool::instance;

void effectPool::awake() { claimInstance(instance, this); }

engine::Object* effectPool::spawn(const engine::Object& effect, Vec3 position, Quat rotation, float lifetime,
                                  engine::Object* parent) {
  // The next line dereferences instance, so awake must have claimed it by the time add returns.
  if (!instance) engine::Runtime::current().create("Effect Pool")->add<effectPool>();
  Copy& copy = instance->take(effect, position, rotation);
  copy.until = engine::Time::time() + lifetime;
  copy.out = true;
  if (parent) copy.object->setParent(parent, true);
  return copy.object.get();
}

effectPool::Copy& effectPool::take(const engine::Object& effect, Vec3 position, Quat rotation) {
  auto& copies = copies_[&effect];
  // Copies destroyed with what they stuck to are gone for good.
  std::erase_if(copies, [](const Copy& c) { return !c.object; });
  auto resting = std::find_if(copies.begin(), copies.end(), [](const Copy& c) { return !c.out; });
  if (resting == copies.end() && copies.size() >= maxPerTemplate) {
    // The earliest end time decides, not the age: a copy handed out at 0 for 10 seconds outlasts
    // one handed out at 3 for 5.
    resting = std::min_element(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) { return a.until < b.until; });
    putBack(*resting);
  }
  if (resting == copies.end()) {
    copies.push_back({engine::instantiate(effect, position, rotation), 0, false});
    // The reference points into the vector, so it must be used before another push_back for this
    // template can move the copies.
    return copies.back();
  }
  engine::Object& object = *resting->object;
  object.setParent(nullptr, false);
  object.setPositionAndRotation(position, rotation);
  // Being reparented with its world size kept may have changed the local scale, so the template's
  // is restored.
  object.setLocalScale(effect.localScale());
  object.setActive(true);
  for (auto* particles : object.getAllInChildren<engine::ParticleSystem>()) {
    particles->clear();
    if (particles->playOnAwake) particles->play();
  }
  return *resting;
}

void effectPool::putBack(Copy& copy) {
  copy.out = false;
  copy.object->setActive(false);
  copy.object->setParent(&object(), true);
}

void effectPool::update() {
  float now = engine::Time::time();
  // A copy destroyed with its parent stays listed until take prunes it, hence the check on object.
  for (auto& [effect, copies] : copies_)
    for (Copy& copy : copies)
      if (copy.out && copy.object && now >= copy.until) putBack(copy);
}

std::size_t effectPool::copiesOf(const engine::Object& effect) const {
  auto found = copies_.find(&effect);
  return found == copies_.end() ? 0 : found->second.size();
}
