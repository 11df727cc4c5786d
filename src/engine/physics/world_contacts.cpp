// The PhysicsWorld's contacts: touching pairs read from Bullet after each step and delivered
// as enter, stay and exit to the behaviours on both sides.
#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/runtime.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Bullet's manifolds are first merged into one Contact per pair of colliders, then the points are
// grouped by contact. Hooks run only after that, so none sees a half-built step.
void PhysicsWorld::gatherContacts(float) {
  // Last step's contacts move aside to tell Enter from Stay and to find the exits; the older set
  // is cleared and refilled.
  std::swap(contacts_, previousContacts_);
  ContactStep& now = contacts_;
  now.contacts.clear();
  now.index.clear();
  gathered_.clear();
  int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    int n = m->getNumContacts();
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // Bullet keeps points in a manifold while the shapes are still slightly apart; a gap above
      // 0.01 does not count as touching.
      if (pt.getDistance() > 0.01f) continue;
      Collider* a = colliderOf(m->getBody0(), pt.m_index0);
      Collider* b = colliderOf(m->getBody1(), pt.m_index1);
      if (!a || !b || a == b) continue;
      // findOrAdd is offered the next free index, so getting that number back means the pair is
      // new. A pair spread over several manifolds ends up in one Contact.
      std::size_t k = now.index.findOrAdd(PairKey::of(a, b), now.contacts.size());
      if (k == now.contacts.size()) now.contacts.push_back({a, b, a->isTrigger() || b->isTrigger()});
      Contact& c = now.contacts[k];
      if (c.trigger) continue;
      // The first point found decides which collider is the contact's a. If a later manifold names
      // the two in the other order, its normal is negated, so every stored normal points towards
      // a.
      bool flipped = c.a.get() != a;
      Vec3 normal = toVec(pt.m_normalWorldOnB);
      gathered_.push_back({k, {toVec(pt.getPositionWorldOnB()), flipped ? -normal : normal, pt.getDistance()}});
      ++c.pointCount;
    }
  }
  // each contact's points side by side, in the order they were found
  pointCursor_.resize(now.contacts.size());
  // Point counts of 2, 0 and 3 give firstPoint 0, 2 and 2; each cursor starts there and advances
  // as points are placed.
  std::size_t first = 0;
  for (std::size_t k = 0; k < now.contacts.size(); ++k) {
    now.contacts[k].firstPoint = pointCursor_[k] = first;
    first += now.contacts[k].pointCount;
  }
  now.points.resize(gathered_.size());
  for (const auto& [k, point] : gathered_) now.points[pointCursor_[k]++] = point;

  // Hooks may end contacts meanwhile (a shape leaving the world), which marks them, so go by index.
  for (std::size_t k = 0; k < now.contacts.size(); ++k) {
    const Contact& c = now.contacts[k];
    if (c.ended) continue;
    deliver(c, now, previousContacts_.touching(PairKey::of(c.a.get(), c.b.get())) ? Phase::Stay : Phase::Enter);
  }
  // Exits come last and carry last step's points. A contact marked ended already had its Exit from
  // endContacts.
  for (const Contact& c : previousContacts_.contacts)
    if (!c.ended && now.index.find(PairKey::of(c.a.get(), c.b.get())) == PairIndex::none)
      deliver(c, previousContacts_, Phase::Exit);
}

void PhysicsWorld::endContacts(const Collider& c) {
  for (std::size_t k = 0; k < contacts_.contacts.size(); ++k) {
    Contact& contact = contacts_.contacts[k];
    if (contact.ended || (contact.a.get() != &c && contact.b.get() != &c)) continue;
    // Marked before delivery, so a hook that leads back here does not send the same Exit twice.
    contact.ended = true;
    deliver(contact, contacts_, Phase::Exit);
  }
}

void PhysicsWorld::deliver(const Contact& contact, const ContactStep& step, Phase phase) {
  Collider* a = contact.a.get();
  Collider* b = contact.b.get();
  if (!a || !b) return;
  ContactHook hook = contact.trigger ? triggerHooks : collisionHooks;
  auto sendTo = [&](Collider* self, Collider* other, bool selfIsA) {
    // A collider sitting on its body's own object would be listed twice; count then drops to 1.
    Object* receivers[] = {&self->object(), &self->bodyObject()};
    int count = receivers[1] == receivers[0] ? 1 : 2;
    std::optional<Collision> collision;  // built for the first listener: most shapes have none
    for (int r = 0; r < count; ++r) {
      if (!receivers[r]->mayHear(hook)) continue;
      // listeners_ serves as a stack: a nested delivery starts at the current end and shrinks back
      // to it, leaving this call's range in place.
      std::size_t from = listeners_.size();
      for (const auto& beh : receivers[r]->behaviours())
        if (beh->hears(hook)) listeners_.emplace_back(beh.get(), beh->lifetime());
      std::size_t to = listeners_.size();
      if (!contact.trigger && to > from && !collision) {
        collision.emplace();
        collision->collider = other;
        collision->rigidbody = other->attachedRigidbody();
        collision->gameObject = &other->bodyObject();
        Rigidbody* mine = self->attachedRigidbody();
        Vec3 vo = collision->rigidbody && collision->rigidbody->world_ ? collision->rigidbody->velocity() : Vec3{};
        Vec3 vs = mine && mine->world_ ? mine->velocity() : Vec3{};
        collision->relativeVelocity = vo - vs;
        for (std::size_t i = 0; i < contact.pointCount; ++i) {
          const ContactPoint& p = step.points[contact.firstPoint + i];
          // Stored normals point towards a, so b's side gets them negated: each receiver sees the
          // normal pointing at itself.
          collision->contacts.push_back({p.point, selfIsA ? p.normal : -p.normal, p.separation});
        }
      }
      // by index: a hook's own deliveries push onto the same stack, and may move it
      for (std::size_t i = from; i < to; ++i) {
        // An earlier hook may have destroyed this behaviour, so its lifetime is checked before the
        // pointer is used.
        if (listeners_[i].second.expired()) continue;
        Behaviour* beh = listeners_[i].first;
        if (!beh->isActiveAndEnabled()) continue;
        if (contact.trigger) {
          switch (phase) {
            case Phase::Enter: Runtime::guarded(*beh, "onTriggerEnter", [&] { beh->onTriggerEnter(*other); }); break;
            case Phase::Stay: Runtime::guarded(*beh, "onTriggerStay", [&] { beh->onTriggerStay(*other); }); break;
            case Phase::Exit: Runtime::guarded(*beh, "onTriggerExit", [&] { beh->onTriggerExit(*other); }); break;
          }
        } else {
          switch (phase) {
            case Phase::Enter: Runtime::guarded(*beh, "onCollisionEnter", [&] { beh->onCollisionEnter(*collision); }); break;
            case Phase::Stay: Runtime::guarded(*beh, "onCollisionStay", [&] { beh->onCollisionStay(*collision); }); break;
            case Phase::Exit: Runtime::guarded(*beh, "onCollisionExit", [&] { beh->onCollisionExit(*collision); }); break;
          }
        }
      }
      listeners_.resize(from);
    }
  };
  sendTo(a, b, true);
  sendTo(b, a, false);
}

}  // namespace engine
