/*
 * Converts poses, velocities and health between floats and the whole steps they are sent in.
 * setPose pairs with poseOf, and quantiseVelocity with velocityOf, so a step changed in one needs
 * its divisor changed in the other.
 */
#include "game/net/quantisation.h"

#include <algorithm>
#include <cmath>

#include "common/mathf.h"

namespace {

std::int32_t steps(float value, float step, float lowest, float highest) {
  // NaN would pass through the clamp, and lround has no defined result for it.
  if (!std::isfinite(value)) value = 0;
  return static_cast<std::int32_t>(std::lround(std::clamp(value, lowest, highest) / step));
}

// `degrees` in tenths within [0, 3600) for yaw, or [-1800, 1800] for roll.
std::int32_t wrappedTenths(float degrees, std::int32_t lowest) {
  if (!std::isfinite(degrees)) return 0;
  // Wrapping follows rounding because rounding can reach the end of the range: 359.96 degrees
  // gives 3600 tenths, sent as 0. fmod keeps the sign, so -0.5 gives -5, raised to 3595.
  auto tenths = static_cast<std::int32_t>(std::lround(std::fmod(degrees, 360.0f) * 10));
  while (tenths < lowest) tenths += 3600;
  while (tenths >= lowest + 3600) tenths -= 3600;
  return tenths;
}

}  // namespace

EntityPose interpolate(const EntityPose& a, const EntityPose& b, float t) {
  // Yaw from 350 to 10 goes through 0, not back through 180. Pitch is sent within -90 to 90 and
  // has no such seam.
  return {Vec3::lerp(a.position, b.position, t), mathf::lerpAngle(a.yaw, b.yaw, t), mathf::lerp(a.pitch, b.pitch, t),
          mathf::lerpAngle(a.roll, b.roll, t)};
}

void setPose(EntityState& state, const EntityPose& pose) {
  state.position = {steps(pose.position.x, 0.01f, -netWorldHalfWidth, netWorldHalfWidth),
                    steps(pose.position.y, 0.01f, netWorldLowest, netWorldHighest),
                    steps(pose.position.z, 0.01f, -netWorldHalfWidth, netWorldHalfWidth)};
  state.yaw = static_cast<std::uint16_t>(wrappedTenths(pose.yaw, 0));
  state.pitch = static_cast<std::int16_t>(steps(pose.pitch, 0.1f, -90, 90));
  state.roll = static_cast<std::int16_t>(wrappedTenths(pose.roll, -1800));
}

EntityPose poseOf(const EntityState& state) {
  return {{state.position[0] / 100.0f, state.position[1] / 100.0f, state.position[2] / 100.0f},
          state.yaw / 10.0f,
          state.pitch / 10.0f,
          state.roll / 10.0f};
}

std::array<std::int16_t, 3> quantiseVelocity(Vec3 v) {
  // 327.67 m/s is 32767 steps, the most an int16 holds.
  auto cm = [](float x) { return static_cast<std::int16_t>(steps(x, 0.01f, -327.67f, 327.67f)); };
  return {cm(v.x), cm(v.y), cm(v.z)};
}

Vec3 velocityOf(const EntityState& state) {
  return {state.velocity[0] / 100.0f, state.velocity[1] / 100.0f, state.velocity[2] / 100.0f};
}

std::uint8_t healthByte(float health, float maximum) {
  // Written as negations so that NaN also gives 0.
  if (!(health > 0) || !(maximum > 0)) return 0;
  // Health of 0.1 out of 100 is 0.255 of a step and rounds to 0; the lower bound lifts it to 1.
  return static_cast<std::uint8_t>(std::clamp<long>(std::lround(health / maximum * 255), 1, 255));
}
