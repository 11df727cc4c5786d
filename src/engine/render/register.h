#pragma once

namespace engine {

// Makes the rendering behaviours and the material asset class known to data files.
void registerRenderTypes();

}  // namespace engine
