/*
 * Adds the agent and obstacle behaviours to the global component registry, each under its own type
 * name as text.
 */
#include "engine/navigation/register.h"

#include "engine/core/registry.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"

namespace engine {

void registerNavigationTypes() {
  Registry::global().add<NavMeshAgent>("NavMeshAgent");
  Registry::global().add<NavMeshObstacle>("NavMeshObstacle");
}

}  // namespace engine
