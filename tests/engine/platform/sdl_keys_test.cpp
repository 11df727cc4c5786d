#include <gtest/gtest.h>

#include "engine/platform/sdl_keys.h"

namespace {

using engine::Key;

// On AZERTY the key above S prints Z: SDL reports it as scancode W with the key code z. Play reads it by
// its place, so the default forward key stays under the left hand; the same goes for Q and A.
TEST(SdlKeys, KeysAreReadByTheirPlaceNotByWhatTheyPrint) {
  struct Case {
    SDL_Scancode place;
    SDL_Keycode prints;
    Key read;
  } cases[] = {
      {SDL_SCANCODE_W, SDLK_z, Key::W},   {SDL_SCANCODE_Q, SDLK_a, Key::Q},      {SDL_SCANCODE_A, SDLK_q, Key::A},
      {SDL_SCANCODE_SEMICOLON, SDLK_m, Key::None},  // a key Play has no name for
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, Key::Return}, {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, Key::LeftShift},
  };
  for (const Case& c : cases) {
    SDL_Keysym key{};
    key.scancode = c.place;
    key.sym = c.prints;
    EXPECT_EQ(engine::keyFromSdl(key), c.read) << SDL_GetScancodeName(c.place);
  }
}

TEST(SdlKeys, EveryKeyHasAScancodeThatLeadsBack) {
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    auto key = static_cast<Key>(k);
    int scancode = engine::scancodeOf(key);
    EXPECT_GT(scancode, 0) << engine::keyName(key);
    EXPECT_EQ(engine::keyFromScancode(scancode), key) << engine::keyName(key);
  }
}

}  // namespace
