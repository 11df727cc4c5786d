/*
 * Adds the behaviours of building, beds and storage to the global registry, each under its class
 * name as a string.
 */
#include "game/building/register.h"

#include "engine/core/registry.h"
#include "game/building/bed_script.h"
#include "game/building/build_control_script.h"
#include "game/building/connection_script.h"
#include "game/building/door_script.h"
#include "game/building/structure_script.h"
#include "game/inventory/inv_slot_button.h"
#include "game/inventory/storage.h"
#include "game/player/player_controller.h"

void registerBuildingTypes() {
  auto& registry = engine::Registry::global();
  // Data files know the types by these strings, so renaming a class must leave its string as it
  // is.
  registry.add<BuildControlScript>("BuildControlScript");
  registry.add<structureScript>("structureScript");
  registry.add<connectionScript>("connectionScript");
  registry.add<doorScript>("doorScript");
  registry.add<BedScript>("BedScript");
  registry.add<Storage>("Storage");
  registry.add<StorageSlotScript>("StorageSlotScript");
  registry.add<storageUIManager>("storageUIManager");
}
