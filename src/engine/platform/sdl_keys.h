#pragma once
#include <SDL.h>

#include <string>

#include "engine/input/key.h"

namespace engine {

// By the key's place (its scancode), not by what it prints: an AZERTY Z arrives as Key::W.
Key keyFromSdl(const SDL_Keysym& key);
// What the key at that place prints in the player's layout ("Z" for Key::W on AZERTY).
std::string keyLabelFromSdl(Key key);

}  // namespace engine
