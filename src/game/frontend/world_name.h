#pragma once
#include <string>

// Whether a typed name can name a new world's save file: not empty nor only blanks, not "." or "..", and
// without "/" or "\". The name is used as typed; blanks around it are part of it.
bool isUsableWorldName(const std::string& name);
