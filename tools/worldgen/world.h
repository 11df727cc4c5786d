#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "node.h"

namespace worldgen {

struct Options {
  std::uint64_t seed = 1;
  // The hand-made part of the game scene, laid over the generated one (see overlay.h).
  Json sceneOverlay = Json::object();
};

// Every file of the default world, by data path (without ".json"): the game scene and the
// materials, sounds, templates and tables it uses.
std::map<std::string, Json> generateWorld(const Options& options);

}  // namespace worldgen
