#pragma once
#include "app/ashgrove-server/server_options.h"

// Boots the game on the headless platform with the world's game scene and serves it until SIGTERM.
// Returns the process exit code.
int runServer(const ServerOptions& options);
