#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/console/developer_console.h"

// Makes the one developer console of the application; it outlives every scene.
class ConsoleSpawner : public engine::Behaviour {
 public:
  engine::Ref<engine::Object> console_template;
  static engine::Ref<DeveloperConsole> console;

  template <class R>
  static void reflect(R& r) {
    r.field("console_template", &ConsoleSpawner::console_template);
  }

  void awake() override;
};
