/*
 * Removes parts by name and by component, in an order that matters: the first-person models hang
 * under the camera objects, so they are found through the Camera components before those are
 * destroyed. Absent parts are skipped.
 */
#include "game/player/local_parts.h"

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "game/player/desktop_controls.h"
#include "game/player/hit_direction.h"
#include "game/player/save_indicator.h"

void stripLocalParts(engine::Object& player) {
  for (const char* part : {"HUD", "InventoryScreen", "ChaseCamera", "CarCanvas"})
    if (engine::Object* o = player.find(part)) engine::destroy(o);
  for (engine::Camera* camera : player.getAllInChildren<engine::Camera>(true)) {
    engine::Object& eye = camera->object();
    for (const char* part : {"Hands", "WeaponCamera"})
      if (engine::Object* o = eye.find(part)) engine::destroy(o);
  }
  // Destroys the Camera component rather than the object it sits on.
  for (engine::Camera* camera : player.getAllInChildren<engine::Camera>(true)) engine::destroy(camera);
  for (engine::AudioListener* ears : player.getAllInChildren<engine::AudioListener>(true)) engine::destroy(ears);
  if (auto* controls = player.get<DesktopControls>()) engine::destroy(controls);
  if (auto* indicator = player.get<SaveIndicator>()) engine::destroy(indicator);
  if (auto* marker = player.get<HitDirection>()) engine::destroy(marker);
}
