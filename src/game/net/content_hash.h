#pragma once
#include <cstdint>

// The game's content as it is loaded now (the base folder with the mods that are on over it): every data
// file's path and bytes, in path order. A client and a server agree on it exactly when they would build
// the same items, templates and world from the same messages.
// Throws DataError naming a file that cannot be read.
std::uint64_t contentHash();
