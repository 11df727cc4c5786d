#pragma once

namespace engine {

// A scene to look at the presentation layer with: lit terrain, primitives, sky, fog, a
// campfire with a light and sparks, and a UI panel with a button, a slider, a drop-down, a
// text field and a stat bar. `extraObjects` more boxes are scattered over the terrain (for
// measuring frame time).
void buildSandbox(int extraObjects = 0);

}  // namespace engine
