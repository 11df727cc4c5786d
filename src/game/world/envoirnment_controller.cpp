/*
 * Drives the scene's light from one sun angle, xRotation, which runs from 90 to 450 degrees. awake
 * must fetch the skybox material before a look can tint the sky, and setTime must be called once
 * before update lets the sun move. From then on calculateSun advances the angle and derives the
 * look, isDay and time from it. Work tied to the player waits for the spawn: the region check
 * picks the ambient clip by isDay, birds or fireflies are released inside regions, and the head is
 * compared with the water level.
 */
#include "game/world/envoirnment_controller.h"

#include <algorithm>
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
constexpr float nightStart = 180, nightEnd = 280;  // the sun angles of the night window
constexpr float firefliesShownSeconds = 10;

// Not clamped: f 0 gives a and f 1 gives b, but values outside would overshoot, so calculateSun
// passes in factors already held to 0..1.
float towards(float a, float b, float f) { return a + (b - a) * f; }

engine::RenderSettings& renderSettings() { return engine::Runtime::current().service<engine::RenderSystem>().settings; }

bool isShown(const engine::Ref<engine::ParticleSystem>& effect) { return effect && effect->object().activeSelf(); }

// The effect is moved before it is activated, so it does not show up at the place of its last
// release.
void release(const engine::Ref<engine::ParticleSystem>& effect, Vec3 position) {
  if (!effect) return;
  effect->object().setPosition(position);
  effect->object().setActive(true);
  effect->play();
}

// Called again and again once the showing time is over, so it acts only while the effect is still
// active.
void hide(const engine::Ref<engine::ParticleSystem>& effect) {
  if (isShown(effect)) effect->object().setActive(false);
}

}  // namespace

void EnvoirnmentController::awake() {
  claimInstance(instance, this);
  skyboxMat = renderSettings().skybox;
}

// Only direct children of regionsParent that carry a regionScript are listed. Without a parent the
// list stays empty and no region is found.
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
  time = hour;
  // Fifteen degrees an hour, starting from 90: hour 0 gives 90, hour 10 gives 240 and hour 24
  // gives 450, the same range calculateSun keeps.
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
  // Everything below is measured from the player, so it waits for the spawn; the sun above already
  // turns without one.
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

// Day and night share birdTimer, which also runs outside regions, so a player who enters one after
// a long walk may see a release at once.
void EnvoirnmentController::releaseBirdsOrFireflies() {
  Vec3 player = playerTransform->position();
  if (isDay) {
    // The longer limit is tested first. The other way round, the 20 second test would catch every
    // later value and nothing would be released again.
    if (birdTimer > birdInterval) {
      release(birdFlock, player + birdDistance);
      birdTimer = 0;
    } else if (birdTimer > birdsShownSeconds) {
      hide(birdFlock);
    }
  } else if (birdTimer > fireflyInterval) {
    // Both offsets are 6 to 10 units, so the fireflies start about 8.5 to 14 units away, at the
    // player's own height.
    float r1 = Random::range(6.0f, 10.0f), r2 = Random::range(6.0f, 10.0f);
    release(fireflies, player + Vec3{r1, 0, r2});
    birdTimer = 0;
  } else if (birdTimer > firefliesShownSeconds) {
    hide(fireflies);
  }
}

void EnvoirnmentController::calculateSun() {
  float dt = engine::Time::deltaTime();
  // Half a degree per second at timeSpeed 1, so a full circle takes 720 seconds of accumulated dt.
  float d = dt * 0.5f * timeSpeed;
  xRotation += d;
  if (sun) sun->rotate({d, 0, 0});
  // 450 is the same direction as 90. Setting the angles outright drops the small overshoot and any
  // drift the repeated small turns have built up.
  if (xRotation >= 450) {
    if (sun) sun->setEulerAngles({90, -130, 0});
    xRotation = 90;
  }
  // The look is eased at the authored rate towards a mix of day and night that follows the sun through
  // dusk and dawn, so the sky, the fog and the light turn together and without a step.
  float f = std::clamp(lerpCoefficient * dt * timeSpeed, 0.0f, 1.0f);
  float w = nightWeight(xRotation);
  engine::RenderSettings& settings = renderSettings();
  settings.ambientLight = Color::lerp(settings.ambientLight, Color::lerp(dayAmbientColor, nightAmbientColor, w), f);
  settings.fogColor = settings.ambientLight;
  setSkyTint(Color::lerp(skyTint(), Color::lerp(daySkyColor, nightSkyColor, w), f));
  if (sunLight) sunLight->intensity = towards(sunLight->intensity, towards(dayLightIntensity, nightLightIntensity, w), f);
  isDay = !(xRotation > nightStart && xRotation < nightEnd);
  // Turns the angle back into hours: with startRotation 90, an angle of 240 gives (240 - 90) / 15
  // = 10.
  time = (xRotation - startRotation) / 15;
}

// Dusk is a ramp centred on 180 and dawn a falling one centred on 280, each eased at both ends.
// With 30 degrees of twilight the weight is 0 at 165, about 0.16 at 172.5, 0.5 at 180 and 1 from
// 195 to 265. The branches meet at 230 without a jump. The tiny minimum width avoids a division by
// zero and makes a twilight of 0 practically a step.
float EnvoirnmentController::nightWeight(float angle) const {
  auto ramp = [this](float from) {
    float t = std::clamp((from + twilightDegrees / 2) / std::max(twilightDegrees, 1e-3f), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
  };
  if (angle < (nightStart + nightEnd) / 2) return ramp(angle - nightStart);
  return 1 - ramp(angle - nightEnd);
}

void EnvoirnmentController::checkPlayerRegion() {
  isInRegion = false;
  std::shared_ptr<engine::AudioClip> chosen;
  if (!playerTransform) return;
  Vec3 player = playerTransform->position();
  // There is no early exit, so where regions overlap the last one in the list decides the sound.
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
    // Only a change of clip reaches play, so staying in a region does not restart its sound at
    // each check.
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
  // The flag limits the event to crossings of the surface. A head exactly at water level counts as
  // under.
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

// Writes the look outright, where calculateSun eases towards it. Fog takes the ambient colour in
// both.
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
