/*
 * Declares the translation from SDL key codes to engine keys.
 */
#pragma once
#include <SDL.h>

#include "engine/input/key.h"

namespace engine {

Key keyFromSdl(SDL_Keycode code);

}  // namespace engine
