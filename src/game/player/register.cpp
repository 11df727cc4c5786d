#include "game/player/register.h"

#include "engine/core/registry.h"
#include "game/player/player_controller.h"
#include "game/player/spawn_handler.h"

void registerPlayerTypes() {
  auto& registry = engine::Registry::global();
  registry.add<playerController>("playerController");
  registry.add<SpawnHandler>("SpawnHandler");
}
