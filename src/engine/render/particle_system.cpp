/*
 * Runs a particle emitter on the CPU: each frame ages, moves and removes the live particles, then
 * adds new ones at a steady rate while playing. The random stream is seeded from the object's id
 * on the first play, and play restarts the clock without touching live particles.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "common/mathf.h"
#include "engine/core/time.h"

namespace engine {

void ParticleSystem::start() {
  if (playOnAwake) play();
}

void ParticleSystem::play() {
  if (!seeded_) {
    // Each emitter has its own stream so emitters never disturb the game's random numbers.
    random_.seed(static_cast<std::uint32_t>(object().instanceId()) * 2654435761u + 1u);
    seeded_ = true;
  }
  playing_ = true;
  elapsed_ = 0;
}

void ParticleSystem::stop(bool clearParticles) {
  playing_ = false;
  pending_ = 0;
  if (clearParticles) clear();
}

void ParticleSystem::emit(int count) {
  std::uniform_real_distribution<float> unit(0, 1);
  Vec3 origin = object().position();
  Quat rotation = object().rotation();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // The square root spreads directions evenly over the cone's disc; without it they would crowd
    // the axis.
    float spread = std::tan(coneAngle * mathf::deg2rad) * std::sqrt(unit(random_));
    float around = unit(random_) * 2 * mathf::pi;
    Vec3 dir = Vec3{std::cos(around) * spread, std::sin(around) * spread, 1}.normalized();
    particles_.push_back({origin, rotation * dir * startSpeed, 0, startLifetime, startSize});
  }
}

void ParticleSystem::simulate(float dt) {
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  // Removal comes before emission, so the freed places can be filled again under maxParticles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  elapsed_ += dt;
  if (!looping && elapsed_ >= duration) {
    playing_ = false;
    return;
  }
  // The fraction is carried over: a rate of 10 over 0.25 s makes 2.5 due, so two come out now and
  // 0.5 waits.
  pending_ += emissionRate * dt;
  int whole = static_cast<int>(std::floor(pending_));
  pending_ -= static_cast<float>(whole);
  emit(whole);
}

void ParticleSystem::update() { simulate(Time::deltaTime()); }

Color ParticleSystem::colorOf(const Particle& p) const {
  return Color::lerp(startColor, endColor, p.lifetime > 0 ? p.age / p.lifetime : 1);
}

}  // namespace engine
