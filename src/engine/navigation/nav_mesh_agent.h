#pragma once
#include "common/vec.h"
#include "engine/core/behaviour.h"
#include "engine/navigation/nav_mesh.h"

namespace engine {

class NavigationWorld;

// An agent of the navigation mesh on DetourCrowd, with local avoidance between agents.
// Enabling attaches it at its object's position; disabling detaches it. After every frame's
// updates it moves its object along its path and turns it towards where it goes.
class NavMeshAgent : public Behaviour {
 public:
  float speed = 3.5f;
  float angularSpeed = 120.0f;  // degrees per second
  float acceleration = 8.0f;
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  float baseOffset = 0.0f;
  bool updateRotation = true;

  template <class R>
  static void reflect(R& r) {
    r.field("speed", &NavMeshAgent::speed);
    r.field("angularSpeed", &NavMeshAgent::angularSpeed);
    r.field("acceleration", &NavMeshAgent::acceleration);
    r.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    r.field("radius", &NavMeshAgent::radius);
    r.field("height", &NavMeshAgent::height);
    r.field("baseOffset", &NavMeshAgent::baseOffset);
    r.field("updateRotation", &NavMeshAgent::updateRotation);
  }

  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  // False when the agent is not on the mesh or no mesh lies near the destination.
  bool setDestination(Vec3 target);
  Vec3 destination() const { return destination_; }
  NavMeshPathStatus pathStatus() const;
  bool isStopped() const { return stopped_; }
  void setStopped(bool stopped);
  void resetPath();
  // Moves the agent to a point of the mesh at once; false when none is near.
  bool warp(Vec3 position);
  // Along the path's corners to the destination; 0 without a path.
  float remainingDistance() const;
  Vec3 velocity() const;

  void onEnable() override;
  void onDisable() override;
  ~NavMeshAgent() override;

 private:
  friend class NavigationWorld;
  NavigationWorld* world_ = nullptr;
  int crowdIndex_ = -1;
  Vec3 destination_;
  bool hasDestination_ = false;
  bool invalidPath_ = false;
  bool stopped_ = false;
  bool arrived_ = false;  // held within stoppingDistance
};

}  // namespace engine
