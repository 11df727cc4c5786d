#pragma once
#include <memory>
#include <vector>

#include "common/color.h"
#include "common/event.h"
#include "common/vec.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "game/world/region_script.h"

class SpawnHandler;

// The day and night cycle of the game scene: the turning sun, the hour the world saves, the day or
// night look, the ambience of the regions the player stands in, birds and fireflies near the player,
// and whether the player's head is under the water.
class EnvoirnmentController : public engine::Behaviour {
 public:
  // Told true when the player's head goes under the water, false when it comes out.
  using underWaterDelegate = Event<bool>;

  engine::Ref<engine::Object> sun;
  engine::Ref<engine::Light> sunLight;
  float timeSpeed = 1;
  float lerpCoefficient = 1;
  // Width in sun degrees of dusk and of dawn, centred on the edges of the night window.
  float twilightDegrees = 30;
  Color nightAmbientColor{0.05f, 0.06f, 0.1f, 1};
  Color dayAmbientColor{0.45f, 0.47f, 0.52f, 1};
  Color daySkyColor{0.5f, 0.65f, 0.9f, 1};
  Color nightSkyColor{0.02f, 0.03f, 0.08f, 1};
  float dayLightIntensity = 1;
  float nightLightIntensity = 0;
  float startRotation = 90;
  float xRotation = 90;
  float time = 0;
  bool isDay = true;
  std::shared_ptr<engine::Material> skyboxMat;
  engine::Ref<engine::ParticleSystem> birdFlock;
  float birdTimer = 0;
  float birdInterval = 60;
  engine::Ref<engine::Object> playerTransform;
  Vec3 birdDistance{0, 20, 30};
  engine::Ref<engine::ParticleSystem> fireflies;
  float fireflyInterval = 30;
  std::shared_ptr<engine::AudioClip> ambientSound;
  engine::Ref<engine::AudioSource> ambientSoundPlayer;
  std::shared_ptr<engine::AudioClip> defaultAmbientDay;
  std::shared_ptr<engine::AudioClip> defaultAmbientNight;
  engine::Ref<engine::Object> regionsParent;
  std::vector<engine::Ref<regionScript>> allRegions;
  float regionTimer = 0;
  float regionCheckInterval = 1;
  bool isInRegion = false;
  bool isInitialized = false;
  engine::Ref<SpawnHandler> _spawnHandler;
  engine::Ref<engine::Object> waterTransform;
  bool underwater = false;
  // true when the player's head goes under water, false when it comes out
  underWaterDelegate onUnderwater;

  static engine::Ref<EnvoirnmentController> instance;

  template <class R>
  static void reflect(R& r) {
    r.field("sun", &EnvoirnmentController::sun)
        .field("sunLight", &EnvoirnmentController::sunLight)
        .field("timeSpeed", &EnvoirnmentController::timeSpeed)
        .field("lerpCoefficient", &EnvoirnmentController::lerpCoefficient)
        .field("twilightDegrees", &EnvoirnmentController::twilightDegrees)
        .field("nightAmbientColor", &EnvoirnmentController::nightAmbientColor)
        .field("dayAmbientColor", &EnvoirnmentController::dayAmbientColor)
        .field("daySkyColor", &EnvoirnmentController::daySkyColor)
        .field("nightSkyColor", &EnvoirnmentController::nightSkyColor)
        .field("dayLightIntensity", &EnvoirnmentController::dayLightIntensity)
        .field("nightLightIntensity", &EnvoirnmentController::nightLightIntensity)
        .field("startRotation", &EnvoirnmentController::startRotation)
        .field("birdFlock", &EnvoirnmentController::birdFlock)
        .field("birdInterval", &EnvoirnmentController::birdInterval)
        .field("birdDistance", &EnvoirnmentController::birdDistance)
        .field("fireflies", &EnvoirnmentController::fireflies)
        .field("fireflyInterval", &EnvoirnmentController::fireflyInterval)
        .field("ambientSoundPlayer", &EnvoirnmentController::ambientSoundPlayer)
        .field("defaultAmbientDay", &EnvoirnmentController::defaultAmbientDay)
        .field("defaultAmbientNight", &EnvoirnmentController::defaultAmbientNight)
        .field("regionsParent", &EnvoirnmentController::regionsParent)
        .field("regionCheckInterval", &EnvoirnmentController::regionCheckInterval)
        .field("_spawnHandler", &EnvoirnmentController::_spawnHandler)
        .field("waterTransform", &EnvoirnmentController::waterTransform);
  }

  void awake() override;
  void start() override;
  void update() override;
  // Sets the hour of day (0 to 24) and applies its look at once.
  void setTime(float hour);

 private:
  void calculateSun();
  // How far into the night look the sun's angle is: 0 by day, 1 by night, smooth through twilight.
  float nightWeight(float angle) const;
  void releaseBirdsOrFireflies();
  void checkPlayerRegion();
  void checkIfUnderwater();
  void setDayLight();
  void setNightLight();
  void applyLook(Color ambient, Color sky, float intensity);
  Color skyTint() const;
  void setSkyTint(Color tint);
};
