#pragma once

namespace engine {

// Makes the UI behaviours and the sprite asset class known to data files.
void registerUiTypes();

}  // namespace engine
