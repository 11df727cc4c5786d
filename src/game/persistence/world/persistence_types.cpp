/*
 * Puts the save manager and the loading screen into the global registry, each under a fixed string
 * name.
 */
#include "game/persistence/world/persistence_types.h"

#include "engine/core/registry.h"
#include "game/persistence/world/loading_screen.h"
#include "game/persistence/world/save_load_manager.h"

void registerPersistenceTypes() {
  auto& registry = engine::Registry::global();
  registry.add<SaveLoadManager>("SaveLoadManager");
  registry.add<LoadingScreen>("LoadingScreen");
}
