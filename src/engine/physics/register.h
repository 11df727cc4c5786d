#pragma once

namespace engine {

// Registers every physics behaviour with the component registry (data files name them) and
// applies the built-in layer names, so call it before loading any scene.
void registerPhysicsTypes();

}  // namespace engine
