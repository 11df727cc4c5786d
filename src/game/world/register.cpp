#include "game/world/register.h"

#include "engine/core/registry.h"
#include "game/world/effect_manager.h"
#include "game/world/envoirnment_controller.h"

void registerWorldTypes() {
  auto& registry = engine::Registry::global();
  registry.add<EnvoirnmentController>("EnvoirnmentController");
  registry.add<effectManager>("effectManager");
}
