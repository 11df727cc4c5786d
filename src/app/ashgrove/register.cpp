/*
 * Gathers the type registration of the engine's modules and the game's into one call, engine
 * first, so that a caller needs no list of modules. It only forwards: a new module takes part once
 * its header is included and its function is called here.
 */
#include "app/ashgrove/register.h"

#include "engine/animation/register.h"
#include "engine/audio/register.h"
#include "engine/navigation/register.h"
#include "engine/render/register.h"
#include "engine/physics/register.h"
#include "engine/ui/register.h"
#include "engine/vehicles/register.h"
#include "game/building/register.h"
#include "game/combat/register.h"
#include "game/console/creative/register.h"
#include "game/console/register.h"
#include "game/frontend/register.h"
#include "game/inventory/register.h"
#include "game/items/register.h"
#include "game/items/pickups/register.h"
#include "game/persistence/scene/register.h"
#include "game/player/register.h"
#include "game/world/loot/register.h"
#include "game/world/regions/register.h"
#include "game/world/register.h"
#include "game/vehicles/register.h"
#include "game/zombies/register.h"

void registerTypes() {
  engine::registerRenderTypes();
  engine::registerUiTypes();
  engine::registerAudioTypes();
  engine::registerAnimationTypes();
  engine::registerPhysicsTypes();
  engine::registerVehicleTypes();
  engine::registerNavigationTypes();
  registerItemTypes();
  registerPickupTypes();
  registerInventoryTypes();
  registerCombatTypes();
  registerPersistenceTypes();
  registerPlayerTypes();
  registerWorldTypes();
  registerBuildingTypes();
  registerRegionTypes();
  registerLootTypes();
  registerZombieTypes();
  registerFrontendTypes();
  registerConsoleTypes();
  // The game's own vehicle types. The engine has a function of the same name, called above with
  // its namespace, so the missing qualifier here is what picks this one.
  registerVehicleTypes();
  registerCreativeTypes();
}
