#pragma once
#include "app/ashgrove/frame_driver.h"
#include "game/persistence/save_result.h"

// A world that could not be saved at quit (`failed` says why): the player is told why and may try again
// (after freeing space, say) or quit without it. Closing the window or another quit request while the
// question stands is quitting anyway. The last try's result: true once the world was saved.
SaveResult askToSaveAgain(FrameDriver& frames, SaveResult failed);
