#pragma once
#include <array>
#include <cstdint>

#include "common/vec.h"
#include "game/net/messages.h"

// Between the scene's floats and the steps a replicated entity is sent in: 1 cm for positions (clamped
// to the world box), a tenth of a degree for angles, 1 cm/s for velocities (clamped to ±327 m/s), and a
// byte for health.

struct EntityPose {
  Vec3 position;
  float yaw = 0, pitch = 0, roll = 0;  // degrees
};

// From `a` to `b` by `t` in [0, 1], angles the short way round.
EntityPose interpolate(const EntityPose& a, const EntityPose& b, float t);

void setPose(EntityState& state, const EntityPose& pose);
EntityPose poseOf(const EntityState& state);

std::array<std::int16_t, 3> quantiseVelocity(Vec3 velocity);
Vec3 velocityOf(const EntityState& state);

// `health` of `maximum` as 0 to 255; anything alive is at least 1, so a byte of 0 always means dead.
std::uint8_t healthByte(float health, float maximum);
