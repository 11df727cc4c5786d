/*
 * Adds the console behaviours to the engine's global registry by name; data that uses these names
 * needs this call first.
 */
#include "game/console/register.h"

#include "engine/core/registry.h"
#include "game/console/commands_processor.h"
#include "game/console/console_spawner.h"
#include "game/console/developer_console.h"

void registerConsoleTypes() {
  auto& registry = engine::Registry::global();
  registry.add<CommandsProcessor>("CommandsProcessor");
  registry.add<DeveloperConsole>("DeveloperConsole");
  registry.add<ConsoleSpawner>("ConsoleSpawner");
}
