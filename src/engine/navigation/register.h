#pragma once

namespace engine {

// Registers the navigation behaviours with the component registry.
void registerNavigationTypes();

}  // namespace engine
