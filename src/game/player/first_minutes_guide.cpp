/*
 * Leads the player through a list of hints, with the index of the current one kept in the
 * preferences. Each update tests the current task; once it is done, the next index is stored, its
 * text is shown and fresh starting measures are taken. Turning, walking or pickups done under an
 * earlier hint therefore do not count.
 */
#include "game/player/first_minutes_guide.h"

#include <cmath>

#include "engine/app/preferences.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "game/inventory/inventory_ui.h"
#include "game/player/player_controller.h"
#include "game/world/map_screen.h"

void FirstMinutesGuide::start() {
  step_ = engine::Preferences::getInt(preferenceKey, 0);
  show();
}

void FirstMinutesGuide::update() {
  if (!active()) return;
  engine::Input& input = engine::Runtime::current().service<engine::Input>();
  if (input.getKeyDown(engine::Key::H)) return dismiss();
  if (done(hints[static_cast<std::size_t>(step_)].task)) advance();
  // The map and the inventory screen cover the world; the hint waits behind them unseen.
  const MapScreen* map = runtime().findFirst<MapScreen>();
  bool covered = (map && map->isOpen()) || (InventoryUI::instance && InventoryUI::instance->isOpen());
  // The step above may have ended the guide and hidden the panel, so active() is asked again;
  // otherwise the panel would come back empty.
  if (panel && active()) panel->setActive(!covered);
}

void FirstMinutesGuide::dismiss() {
  // One past the last index, which active() takes as off.
  step_ = static_cast<int>(hints.size());
  engine::Preferences::setInt(preferenceKey, step_);
  show();
}

void FirstMinutesGuide::advance() {
  ++step_;
  engine::Preferences::setInt(preferenceKey, step_);
  show();
}

// Shows the hint and takes the measures its task is judged from.
void FirstMinutesGuide::show() {
  if (panel) panel->setActive(active());
  if (hintText) hintText->text = currentHint();
  looked_ = walked_ = 0;
  if (const playerController* player = playerController::instance.get()) {
    lastYaw_ = player->object().eulerAngles().y;
    lastPosition_ = player->object().position();
    pickups_ = player->pickupsTaken;
    lastShot_ = player->wScript ? player->wScript->lastShot : 0;
  }
}

bool FirstMinutesGuide::done(goal task) {
  const playerController* player = playerController::instance.get();
  if (!player) return false;
  const engine::Object& body = player->object();
  switch (task) {
    case goal::lookAround: {
      float yaw = body.eulerAngles().y;
      // The remainder takes the short way round: from 359 to 2 degrees counts as 3, not 357. Turns
      // to either side add up.
      looked_ += std::abs(std::remainder(yaw - lastYaw_, 360.0f));
      lastYaw_ = yaw;
      return looked_ >= lookDegrees;
    }
    case goal::walk: {
      Vec3 here = body.position();
      // Height is left out, so climbing or falling adds nothing. The position is taken even while
      // driving, or the whole drive would count as walked on getting out.
      if (!player->isDriving) walked_ += Vec3::distance(Vec3{here.x, 0, here.z}, Vec3{lastPosition_.x, 0, lastPosition_.z});
      lastPosition_ = here;
      return walked_ >= walkMetres;
    }
    case goal::openMap: {
      const MapScreen* map = runtime().findFirst<MapScreen>();
      // Without a map in the scene the task counts as done, or the guide would stall here.
      return !map || map->isOpen();
    }
    case goal::findBuilding: {
      const MapScreen* map = runtime().findFirst<MapScreen>();
      return !map || map->buildingAt(body.position());
    }
    case goal::pickUp: return player->pickupsTaken > pickups_;
    case goal::openInventory: return InventoryUI::instance && InventoryUI::instance->isOpen();
    case goal::fight: return player->attacking || (player->wScript && player->wScript->lastShot != lastShot_);
  }
  return false;
}
