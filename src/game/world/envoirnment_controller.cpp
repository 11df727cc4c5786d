#include "game/world/envoirnment_controller.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "common/random.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"
#include "game/common/scene_instance.h"
#include "game/player/player_controller.h"
#include "game/player/spawn_handler.h"

engine::Ref<EnvoirnmentController> EnvoirnmentController::instance;

namespace {

constexpr float birdsShownSeconds = 20;
constexpr float firefliesShownSeconds = 10;

bool sameColor(Color a, Color b) {
  float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

float towards(float a, float b, float f) { return a + (b - a) * f; }

// An hour as the same hour of a day from 0 to 24.
float intoTheDay(float hour) {
  if (!std::isfinite(hour)) return 0;
  float within = std::fmod(hour, 24.0f);
  if (within < 0) within += 24;
  return within < 24 ? within : 0;
}

engine::RenderSettings& renderSettings() { return engine::Runtime::current().service<engine::RenderSystem>().settings; }

bool isShown(const engine::Ref<engine::ParticleSystem>& effect) { return effect && effect->object().activeSelf(); }

void release(const engine::Ref<engine::ParticleSystem>& effect, Vec3 position) {
  if (!effect) return;
  effect->object().setPosition(position);
  effect->object().setActive(true);
  effect->play();
}

void hide(const engine::Ref<engine::ParticleSystem>& effect) {
  if (isShown(effect)) effect->object().setActive(false);
}

}  // namespace

void EnvoirnmentController::awake() {
  claimInstance(instance, this);
  skyboxMat = renderSettings().skybox;
}

void EnvoirnmentController::start() {
  allRegions.clear();
  if (!regionsParent) return;
  for (engine::Object* child : regionsParent->children())
    if (auto* region = child->get<regionScript>()) allRegions.emplace_back(region);
}

void EnvoirnmentController::setTime(float hour) {
  if (hour > 24 || hour < 0) {
    std::ostringstream text;
    text << "Incerci sa pui timp prost " << hour;
    engine::Log::error(text.str());
  }
  // More than a day outside the day, the sun's angle loses the steps that turn it (or overflows): such
  // an hour is taken into the day.
  if (!(hour >= -24 && hour <= 48)) hour = intoTheDay(hour);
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

void EnvoirnmentController::update() {
  if (isInitialized) calculateSun();
  if (!_spawnHandler || !_spawnHandler->playerIsSpawned) return;
  if (!playerTransform) {
    if (!playerController::instance) return;
    playerTransform = &playerController::instance->object();
  }
  float dt = engine::Time::deltaTime();
  birdTimer += dt;
  regionTimer += dt;
  if (regionTimer > regionCheckInterval) {
    checkPlayerRegion();
    regionTimer = 0;
  }
  if (isInRegion) {
    releaseBirdsOrFireflies();
    regionTimer += dt;
    if (regionTimer > regionCheckInterval && playerTransform) {
      regionTimer = 0;
      checkPlayerRegion();
    }
    calculateSun();
  }
  checkIfUnderwater();
}

void EnvoirnmentController::releaseBirdsOrFireflies() {
  Vec3 player = playerTransform->position();
  if (isDay) {
    if (birdTimer > birdInterval) {
      release(birdFlock, player + birdDistance);
      birdTimer = 0;
    } else if (birdTimer > birdsShownSeconds) {
      hide(birdFlock);
    }
  } else if (birdTimer > fireflyInterval) {
    float r1 = Random::range(6.0f, 10.0f), r2 = Random::range(6.0f, 10.0f);
    release(fireflies, player + Vec3{r1, 0, r2});
    birdTimer = 0;
  } else if (birdTimer > firefliesShownSeconds) {
    hide(fireflies);
  }
}

void EnvoirnmentController::calculateSun() {
  float dt = engine::Time::deltaTime();
  float d = dt * 0.5f * timeSpeed;
  xRotation += d;
  if (sun) sun->rotate({d, 0, 0});
  if (xRotation >= 450) {
    if (sun) sun->setEulerAngles({90, -130, 0});
    xRotation = 90;
  }
  float f = std::clamp(lerpCoefficient * dt * timeSpeed, 0.0f, 1.0f);
  engine::RenderSettings& settings = renderSettings();
  float intensity = sunLight ? sunLight->intensity : 0;
  auto setIntensity = [&](float value) {
    if (sunLight) sunLight->intensity = value;
  };
  if (xRotation > 180 && xRotation < 280) {
    if (!(intensity == 0 && sameColor(settings.ambientLight, nightAmbientColor))) {
      if (intensity < nightLightIntensity + 0.01f) {
        setNightLight();
      } else {
        settings.fogColor = nightAmbientColor;
        settings.ambientLight = Color::lerp(settings.ambientLight, nightAmbientColor, f);
        setSkyTint(Color::lerp(skyTint(), nightSkyColor, f));
        setIntensity(towards(intensity, 0, f));
      }
    }
    isDay = false;
  } else {
    if (!(intensity == 1 && sameColor(settings.ambientLight, dayAmbientColor))) {
      if (intensity > dayLightIntensity - 0.01f) {
        setDayLight();
      } else {
        settings.fogColor = Color::lerp(settings.ambientLight, dayAmbientColor, f);
        settings.ambientLight = Color::lerp(settings.ambientLight, dayAmbientColor, f);
        setSkyTint(Color::lerp(skyTint(), daySkyColor, f));
        setIntensity(towards(intensity, 1, f));
      }
    }
    isDay = true;
  }
  time = (xRotation - startRotation) / 15;
}

void EnvoirnmentController::checkPlayerRegion() {
  isInRegion = false;
  std::shared_ptr<engine::AudioClip> chosen;
  if (!playerTransform) return;
  Vec3 player = playerTransform->position();
  for (const auto& region : allRegions) {
    if (!region) continue;
    if (region->radius > Vec3::distance(region->object().position(), player)) {
      chosen = isDay ? region->daySound : region->nightSound;
      isInRegion = true;
    }
  }
  if (!chosen) {
    ambientSound = isDay ? defaultAmbientDay : defaultAmbientNight;
    if (ambientSoundPlayer) {
      ambientSoundPlayer->clip = ambientSound;
      ambientSoundPlayer->stop();
    }
  } else if (chosen != ambientSound) {
    ambientSound = chosen;
    if (ambientSoundPlayer) {
      ambientSoundPlayer->clip = ambientSound;
      ambientSoundPlayer->play();
    }
  }
}

void EnvoirnmentController::checkIfUnderwater() {
  if (!playerTransform || !waterTransform) return;
  auto* controller = playerTransform->get<playerController>();
  const engine::Object& head = controller && controller->headPos ? *controller->headPos : *playerTransform;
  float headHeight = head.position().y, waterLevel = waterTransform->position().y;
  if (!underwater && headHeight <= waterLevel) {
    underwater = true;
    onUnderwater.raise(true);
  } else if (underwater && headHeight > waterLevel) {
    underwater = false;
    onUnderwater.raise(false);
  }
}

void EnvoirnmentController::setDayLight() { applyLook(dayAmbientColor, daySkyColor, dayLightIntensity); }

void EnvoirnmentController::setNightLight() { applyLook(nightAmbientColor, nightSkyColor, nightLightIntensity); }

void EnvoirnmentController::applyLook(Color ambient, Color sky, float intensity) {
  engine::RenderSettings& settings = renderSettings();
  settings.fogColor = ambient;
  settings.ambientLight = ambient;
  setSkyTint(sky);
  if (sunLight) sunLight->intensity = intensity;
}

Color EnvoirnmentController::skyTint() const { return skyboxMat ? skyboxMat->getColor("_Tint") : Color::black(); }

void EnvoirnmentController::setSkyTint(Color tint) {
  if (skyboxMat) skyboxMat->setColor("_Tint", tint);
}
