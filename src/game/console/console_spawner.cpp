/*
 * Creates the console from its template and keeps it across scene loads; while that console lives,
 * the static reference makes further spawners do nothing.
 */
#include "game/console/console_spawner.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

engine::Ref<DeveloperConsole> ConsoleSpawner::console;

void ConsoleSpawner::awake() {
  if (console || !console_template) return;
  engine::Object* made = runtime().instantiate(*console_template);
  made->setName("DeveloperConsole");
  console = made->getInChildren<DeveloperConsole>(true);
  runtime().keepAcrossLoads(made);
  if (!console) engine::Log::warning("The console template has no DeveloperConsole");
}
