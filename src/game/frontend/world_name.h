#pragma once
#include <string>

// Why no world may be made or entered under this name (empty or only blanks, or no file can carry it), or
// empty when one may. The world list and --world both go by it.
std::string newWorldNameProblem(const std::string& name);

// What the world list says about a name typed for a new world: empty when it can name a save file, else
// the message for the player. Blanks around a name are part of it.
std::string newWorldNameMessage(const std::string& name);
