/*
 * Feeds button frames to the input by hand: receive turns a button that newly goes down into a
 * request, asked reports it until spend takes it, and firing tells whether fire is held now.
 */
#include "game/player/net_player_input.h"

#include <gtest/gtest.h>

namespace {

using Request = NetPlayerInput::Request;

// A client's presses, as the server hands its frames on one a tick.
TEST(NetPlayerInput, AClientsPressIsAskedUntilSpentAndAFirePressLetGoUnspentIsNoLongerAsked) {
  NetPlayerInput input;
  input.receive({.sequence = 1, .buttons = ButtonFire | ButtonAim | ButtonReload | ButtonHotbar2});
  for (Request asked : {Request::fire, Request::aim, Request::reload, Request::hotbar2}) EXPECT_TRUE(input.asked(asked));
  EXPECT_FALSE(input.asked(Request::hotbar1));

  input.spend(Request::reload);
  input.receive({.sequence = 2, .buttons = ButtonAim | ButtonReload | ButtonHotbar2});
  EXPECT_FALSE(input.asked(Request::reload)) << "held on, a spent press is not asked again";
  EXPECT_FALSE(input.asked(Request::fire)) << "let go before the gun could fire";
  EXPECT_TRUE(input.asked(Request::aim)) << "an aim press waits for the gun whether or not it is held";
  EXPECT_FALSE(input.firing());

  // Fire was up in frame 2, so its bit here is a new press and is asked again.
  input.receive({.sequence = 3, .buttons = ButtonFire});
  EXPECT_TRUE(input.asked(Request::fire));
  EXPECT_TRUE(input.firing());
}

}  // namespace
