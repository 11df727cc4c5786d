/*
 * Writes this object's colours and distances once, on awake, into its light and the renderer's
 * shared settings.
 */
#include "game/frontend/menu_backdrop.h"

#include "engine/core/runtime.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"

void MenuBackdrop::awake() {
  auto* sun = get<engine::Light>();
  // A light already on the object is reused, but its type, colour and intensity are overwritten
  // below.
  if (!sun) sun = object().add<engine::Light>();
  sun->type = engine::LightType::Directional;
  sun->color = sunColor;
  sun->intensity = sunIntensity;
  engine::RenderSettings& settings = runtime().service<engine::RenderSystem>().settings;
  settings.sun = sun;
  settings.ambientLight = ambientLight;
  settings.fog = true;
  settings.fogColor = fogColor;
  settings.fogStartDistance = fogStartDistance;
  settings.fogEndDistance = fogEndDistance;
  // The tint goes into the skybox material itself.
  if (settings.skybox) settings.skybox->setColor("_Tint", skyTint);
}
