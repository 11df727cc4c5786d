#pragma once
#include <string>

#include "app/ashgrove/frame_driver.h"

// Why the world of the game scene could not be saved when the game quit; empty when it was saved or
// there is no world.
std::string unsavedWorld();

// A world that could not be saved at quit: the player is told why and may try again (after freeing
// space, say) or quit without it. Closing the window or another quit request while the question stands
// is quitting anyway. True once the world was saved.
bool askToSaveAgain(FrameDriver& frames);
