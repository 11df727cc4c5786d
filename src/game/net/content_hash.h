#pragma once
#include <cstdint>

// A fingerprint of the content the game runs on (the data folder and the enabled mods over it), so a
// client whose items, templates or world differ from the server's is refused instead of playing a world
// it cannot draw right. FNV-1a over every file's content-relative path and bytes, in path order.
std::uint64_t contentHash();
