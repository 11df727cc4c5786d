#include "game/world/envoirnment_controller.h"
#include "game/common/scene_instance.h"

#include <sstream>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/render_system.h"

engine::Ref<EnvoirnmentController> EnvoirnmentController::instance;

void EnvoirnmentController::awake() {
  claimInstance(instance, this);
  skyboxMat = runtime().service<engine::RenderSystem>().settings.skybox;
}

void EnvoirnmentController::setTime(float hour) {
  if (hour > 24 || hour < 0) {
    std::ostringstream text;
    text << "Incerci sa pui timp prost " << hour;
    engine::Log::error(text.str());
  }
  time = hour;
  float angle = hour * 15 + 90;
  if (sun) sun->setEulerAngles({angle, -130, 0});
  xRotation = angle;
  if (angle > 180 && angle < 360) {
    isDay = false;
    setNightLight();
  } else {
    isDay = true;
    setDayLight();
  }
  isInitialized = true;
}

void EnvoirnmentController::setDayLight() { applyLook(dayAmbientColor, daySkyColor, dayLightIntensity); }

void EnvoirnmentController::setNightLight() { applyLook(nightAmbientColor, nightSkyColor, nightLightIntensity); }

void EnvoirnmentController::applyLook(Color ambient, Color sky, float intensity) {
  auto& settings = runtime().service<engine::RenderSystem>().settings;
  settings.fogColor = ambient;
  settings.ambientLight = ambient;
  if (skyboxMat) skyboxMat->setColor("_Tint", sky);
  if (sunLight) sunLight->intensity = intensity;
}
