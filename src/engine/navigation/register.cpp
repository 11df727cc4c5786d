#include "engine/navigation/register.h"

#include "engine/core/registry.h"
#include "engine/navigation/nav_mesh_agent.h"

namespace engine {

void registerNavigationTypes() { Registry::global().add<NavMeshAgent>("NavMeshAgent"); }

}  // namespace engine
