#pragma once
#include <memory>

#include "common/color.h"
#include "common/event.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/light.h"
#include "engine/render/material.h"

// The day and night cycle of the game scene: the sun's angle, the hour the world saves, and the
// day or night look of the scene.
class EnvoirnmentController : public engine::Behaviour {
 public:
  engine::Ref<engine::Object> sun;
  engine::Ref<engine::Light> sunLight;
  float timeSpeed = 1;
  float lerpCoefficient = 1;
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
  bool isInitialized = false;
  // true when the player's head goes under water, false when it comes out
  Event<bool> onUnderwater;

  static engine::Ref<EnvoirnmentController> instance;

  template <class R>
  static void reflect(R& r) {
    r.field("sun", &EnvoirnmentController::sun)
        .field("sunLight", &EnvoirnmentController::sunLight)
        .field("timeSpeed", &EnvoirnmentController::timeSpeed)
        .field("lerpCoefficient", &EnvoirnmentController::lerpCoefficient)
        .field("nightAmbientColor", &EnvoirnmentController::nightAmbientColor)
        .field("dayAmbientColor", &EnvoirnmentController::dayAmbientColor)
        .field("daySkyColor", &EnvoirnmentController::daySkyColor)
        .field("nightSkyColor", &EnvoirnmentController::nightSkyColor)
        .field("dayLightIntensity", &EnvoirnmentController::dayLightIntensity)
        .field("nightLightIntensity", &EnvoirnmentController::nightLightIntensity)
        .field("startRotation", &EnvoirnmentController::startRotation);
  }

  void awake() override;
  // Sets the hour of day (0 to 24) and applies its look at once.
  void setTime(float hour);

 private:
  void setDayLight();
  void setNightLight();
  void applyLook(Color ambient, Color sky, float intensity);
};
