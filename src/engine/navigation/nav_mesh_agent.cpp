/*
 * Passes an agent's requests to the NavigationWorld it is attached to and reads path and velocity
 * straight from that world's crowd. The world sets world_ in add and clears it in remove or in its
 * own destructor, so the pointer is null while the agent is detached.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include "engine/navigation/navigation_world.h"

namespace engine {

void NavMeshAgent::onEnable() { NavigationWorld::of(runtime()).add(*this); }

void NavMeshAgent::onDisable() {
  if (world_) world_->remove(*this);
}

NavMeshAgent::~NavMeshAgent() {
  if (world_) world_->remove(*this);
}

bool NavMeshAgent::setDestination(Vec3 target) { return world_ && world_->setDestination(*this, target); }

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  const dtCrowdAgent* ag = world_ ? world_->crowdAgent(*this) : nullptr;
  if (!ag || !hasDestination_ || invalidPath_) return NavMeshPathStatus::PathInvalid;
  return ag->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

void NavMeshAgent::setStopped(bool stopped) {
  if (world_) world_->stop(*this, stopped);
  else stopped_ = stopped;
}

void NavMeshAgent::resetPath() {
  hasDestination_ = invalidPath_ = arrived_ = false;
  if (world_) world_->stop(*this, stopped_);
}

bool NavMeshAgent::warp(Vec3 position) {
  if (!world_) return false;
  // remove clears world_, so the world is held here for the add that follows. Adding again
  // searches for mesh near the new position and plans a kept destination from there.
  NavigationWorld& w = *world_;
  w.remove(*this);
  object().setPosition(position);
  w.add(*this);
  return isOnNavMesh();
}

float NavMeshAgent::remainingDistance() const {
  const dtCrowdAgent* ag = world_ ? world_->crowdAgent(*this) : nullptr;
  if (!ag || !hasDestination_) return 0;
  Vec3 at{ag->npos[0], ag->npos[1], ag->npos[2]};
  // the corners belong to a planned path only; held or still planning, measure straight
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return Vec3::distance(at, destination_);
  // The crowd knows only the next few corners. Unless the last one is the path's end, the rest is
  // measured straight: from 0 over corners at 3 and 5 to a destination at 9 gives 3 + 2 + 4 = 9.
  float d = 0;
  for (int i = 0; i < ag->ncorners; ++i) {
    Vec3 c{ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]};
    d += Vec3::distance(at, c);
    at = c;
  }
  if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) d += Vec3::distance(at, destination_);
  return d;
}

Vec3 NavMeshAgent::velocity() const {
  const dtCrowdAgent* ag = world_ ? world_->crowdAgent(*this) : nullptr;
  return ag ? Vec3{ag->vel[0], ag->vel[1], ag->vel[2]} : Vec3{};
}

}  // namespace engine
