/*
 * Translates between SDL's keys and the engine's by scancode, falling back to Key::None or the
 * engine's own name.
 */
#include "engine/platform/sdl_keys.h"

namespace engine {

Key keyFromSdl(const SDL_Keysym& key) { return keyFromScancode(key.scancode).value_or(Key::None); }

std::string keyLabelFromSdl(Key key) {
  const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancodeOf(key))));
  return name && *name ? name : std::string(keyName(key));
}

}  // namespace engine
