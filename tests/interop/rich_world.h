#pragma once
#include <memory>

#include "game/persistence/save_data.h"

// The world the interop test trades with the .NET peer: every record class, shared records, null entries,
// non-ASCII text, a null list of connection points, extreme floats and the never-placed position. Its C#
// twin is peer/RichWorld.cs; the two build the same values.
std::shared_ptr<SaveData> richWorld();
