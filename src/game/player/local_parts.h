#pragma once

namespace engine {
class Object;
}

// Takes from a copy of the player template what only the player of this machine has use for: the
// screens, the cameras and ears, the first-person models and the desktop controls. A player played from
// elsewhere (a client's on the server, another player's stand-in on a client) is made without them.
void stripLocalParts(engine::Object& player);
