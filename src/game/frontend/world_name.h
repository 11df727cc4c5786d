#pragma once
#include <string>

// What the world list says about a name typed for a new world: empty when it can name a save file, else
// the message for the player. Blanks around a name are part of it.
std::string newWorldNameMessage(const std::string& name);
