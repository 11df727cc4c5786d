// The PhysicsWorld's contacts: touching pairs read from Bullet after each step and delivered
// as enter, stay and exit to the behaviours on both sides.
#include "engine/core/runtime.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace engine {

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
      if (inserted) found.push_back({a, b, a->isTrigger() || b->isTrigger(), {}});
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
