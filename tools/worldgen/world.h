#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "node.h"

namespace worldgen {

struct Options {
  std::uint64_t seed = 1;
  // Loot zones, zombie spawn zones, their tables and the region grid; they name component types
  // that only a build with the zombie and region systems knows.
  bool withZones = false;
};

// Every file of the default world, by data path (without ".json"): the game scene and the
// materials, sounds, templates and tables it uses.
std::map<std::string, Json> generateWorld(const Options& options);

}  // namespace worldgen
