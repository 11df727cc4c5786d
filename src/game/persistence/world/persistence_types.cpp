#include "game/persistence/world/persistence_types.h"

#include "engine/core/registry.h"
#include "game/persistence/world/save_load_manager.h"

void registerPersistenceTypes() { engine::Registry::global().add<SaveLoadManager>("SaveLoadManager"); }
