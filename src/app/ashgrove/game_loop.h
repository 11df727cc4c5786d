#pragma once
#include "app/ashgrove/options.h"

namespace engine {
class SceneManager;
}

// Boots the engine and the game with the given options and runs frames until the player
// quits, the window closes or the frame count is reached. Returns the process exit code.
int runGame(const Options& options);

// The game's types, the installed mods and the scenes of the build, each scene's navigation mesh kept in
// the cache folder and baked as the scene loads; throws DataError on bad content.
void loadGameContent(engine::SceneManager& scenes);

// --bake-navmesh [DIR]: the game scene's mesh, as a new world meets it, written into the content's
// navigation folder in place of the meshes there. Returns the process exit code.
int bakeNavMeshCommand(const Options& options);
