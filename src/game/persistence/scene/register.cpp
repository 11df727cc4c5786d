/*
 * Adds the two scene behaviours to the global registry, each under its class name as a string.
 */
#include "game/persistence/scene/register.h"

#include "engine/core/registry.h"
#include "game/persistence/scene/loading_screen.h"
#include "game/persistence/scene/save_load_manager.h"

void registerPersistenceTypes() {
  auto& registry = engine::Registry::global();
  registry.add<SaveLoadManager>("SaveLoadManager");
  registry.add<LoadingScreen>("LoadingScreen");
}
