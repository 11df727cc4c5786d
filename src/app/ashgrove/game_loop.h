#pragma once
#include "app/ashgrove/options.h"

// Boots the engine and the game with the given options and runs frames until the player
// quits, the window closes or the frame count is reached. Returns the process exit code.
int runGame(const Options& options);
