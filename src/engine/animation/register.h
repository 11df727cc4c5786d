#pragma once

namespace engine {

// Makes the animator behaviour and the controller asset class known to data files.
void registerAnimationTypes();

}  // namespace engine
