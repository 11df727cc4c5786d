#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "common/color.h"
#include "common/vec.h"
#include "engine/core/behaviour.h"

namespace engine {

// A particle emitter: while playing it emits `emissionRate` particles a second from its object
// into a cone about its +z, which fly, fall with `gravity`, fade from startColor to endColor and
// die after their lifetime. Particles live in world space and draw as camera-facing billboards.
// Simulation runs in every build (headless too), so counts and timings are the same everywhere.
class ParticleSystem : public Behaviour {
 public:
  struct Particle {
    Vec3 position, velocity;
    float age = 0, lifetime = 1, size = 1;
  };

  bool playOnAwake = true;
  bool looping = true;
  float duration = 5;
  float emissionRate = 10;
  float startLifetime = 2;
  float startSpeed = 2;
  float startSize = 0.3f;
  float gravity = 0;
  float coneAngle = 25;
  int maxParticles = 500;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};

  template <class R>
  static void reflect(R& r) {
    r.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("gravity", &ParticleSystem::gravity)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor);
  }

  void play();
  // Stops emitting; the particles already out live on unless `clear`.
  void stop(bool clear = false);
  void clear() { particles_.clear(); }
  void emit(int count);
  // Runs the simulation forward, as the frame step does.
  void simulate(float seconds);
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  Color colorOf(const Particle& p) const;

  void start() override;
  void update() override;

 private:
  std::vector<Particle> particles_;
  std::minstd_rand random_;
  float pending_ = 0;
  float elapsed_ = 0;
  bool playing_ = false;
  bool seeded_ = false;
};

}  // namespace engine
