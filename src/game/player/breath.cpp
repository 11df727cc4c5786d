/*
 * Each frame takes the frame's time off the breath while the player is under, or gives it back
 * faster above, then hands the result to the bar.
 */
#include "game/player/breath.h"

#include <algorithm>

#include "engine/core/time.h"
#include "game/player/player_controller.h"
#include "game/player/player_movement_handler.h"

void Breath::start() {
  breath = breathSeconds;
  showBar(false);
}

void Breath::update() {
  auto* movement = get<playerMovementHandler>();
  auto* player = get<playerController>();
  // While driving, breath, timer and bar all stay as they were.
  if (!movement || !player || player->isDriving) return;
  float dt = engine::Time::deltaTime();
  bool under = movement->isUnderwater;
  if (!under) {
    breath = std::min(breathSeconds, breath + dt * recoverRate);
    drownTimer = 0;
  } else if (breath > 0) {
    // Stops at exactly zero, so the drowning branch takes over on the next frame.
    breath = std::max(0.0f, breath - dt);
  } else if ((drownTimer += dt) > drownInterval) {
    drownTimer = 0;
    player->takeDamage(drownDamage, object().position());
  }
  showBar(under);
}

void Breath::showBar(bool underwater) {
  if (!breathBar) return;
  breathBar->object().setActive(underwater);
  breathBar->setMaxValue(breathSeconds);
  breathBar->setValue(breath);
}
