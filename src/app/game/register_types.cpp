/*
 * Registers the engine's modules and then eight of the game's, from items to building, each
 * through one call. src/app/ashgrove/register.cpp defines a function of the same name and
 * signature with a longer list, so a program can link only one of the two.
 */
#include "app/game/register_types.h"

#include "engine/animation/register.h"
#include "engine/audio/register.h"
#include "engine/navigation/register.h"
#include "engine/render/register.h"
#include "engine/physics/register.h"
#include "engine/ui/register.h"
#include "game/building/building_types.h"
#include "game/combat/combat_types.h"
#include "game/inventory/inventory_types.h"
#include "game/items/item_types.h"
#include "game/items/pickup_types.h"
#include "game/persistence/world/persistence_types.h"
#include "game/player/player_types.h"
#include "game/world/world_types.h"

void registerTypes() {
  engine::registerRenderTypes();
  engine::registerUiTypes();
  engine::registerAudioTypes();
  engine::registerAnimationTypes();
  engine::registerPhysicsTypes();
  engine::registerNavigationTypes();
  registerItemTypes();
  registerPickupTypes();
  registerInventoryTypes();
  registerCombatTypes();
  registerPersistenceTypes();
  registerPlayerTypes();
  registerWorldTypes();
  registerBuildingTypes();
}
