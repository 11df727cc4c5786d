/*
 * Adds four world behaviours to the global type registry. The strings are separate from the C++
 * names, so renaming a class need not change its string.
 */
#include "game/world/register.h"

#include "engine/core/registry.h"
#include "game/world/effect_manager.h"
#include "game/world/envoirnment_controller.h"
#include "game/world/map_screen.h"
#include "game/world/region_script.h"
#include "game/player/spawn_handler.h"

void registerWorldTypes() {
  auto& registry = engine::Registry::global();
  registry.add<EnvoirnmentController>("EnvoirnmentController");
  registry.add<effectManager>("effectManager");
  registry.add<regionScript>("regionScript");
  registry.add<MapScreen>("MapScreen");
}
