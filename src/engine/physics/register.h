#pragma once

namespace engine {

// Registers every physics behaviour with the component registry (data files name them).
void registerPhysicsTypes();

}  // namespace engine
