#pragma once

// Registers every behaviour type and data asset class of the engine and the game, so that
// data files can name them and copies can be made.
void registerTypes();
