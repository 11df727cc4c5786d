// Writes the default world (the game scene and its content) into a data folder.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

#include "world.h"

namespace {

// Returns the exit status for a bad command line, so main can return the call itself.
int usage() {
  std::cerr << "Usage: worldgen --out DATA_DIR [--seed N] [--overlay FILE]\n"
               "  --out DIR      the data folder to write into (its Scenes/Game.json and World/ files)\n"
               "  --seed N       seed of the map (default 1, the committed world)\n"
               "  --overlay FILE the game scene's hand-made screens and cameras (default: the one beside the source)\n";
  return 2;
}

}  // namespace

// Exits with 2 for a bad command line, 1 when reading, generating or writing fails, and 0 once
// every file is written.
int main(int argc, char** argv) {
  worldgen::Options options;
  std::string out, overlay = WORLDGEN_SCENE_OVERLAY;
  // An option that is last, with no value after it, matches no branch and ends in usage().
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--seed" && i + 1 < argc) {
      try {
        options.seed = std::stoull(argv[++i]);
      } catch (const std::exception&) {
        std::cerr << "worldgen: --seed expects a whole number\n";
        return 2;
      }
    } else if (a == "--overlay" && i + 1 < argc) overlay = argv[++i];
    else return usage();
  }
  if (out.empty()) return usage();
  try {
    std::ifstream in(overlay, std::ios::binary);
    if (!in) throw std::runtime_error("cannot be opened");
    options.sceneOverlay = worldgen::Json::parse(in);
  } catch (const std::exception& e) {
    std::cerr << "worldgen: the scene overlay " << overlay << ": " << e.what() << "\n";
    return 1;
  }
  namespace fs = std::filesystem;
  // The whole world is made in memory first, so a failed generation leaves the data folder
  // untouched.
  std::map<std::string, worldgen::Json> files;
  try {
    files = worldgen::generateWorld(options);
  } catch (const std::exception& e) {
    std::cerr << "worldgen: the world cannot be made: " << e.what() << "\n";
    return 1;
  }
  for (const auto& [path, json] : files) {
    // Keys carry no extension: World/LootZones/Camp becomes World/LootZones/Camp.json under the
    // output folder.
    fs::path file = fs::path(out) / (path + ".json");
    std::error_code ec;
    // The error code only keeps this from throwing; if the folder can't be made, the stream fails
    // to open and the check below reports it.
    fs::create_directories(file.parent_path(), ec);
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << json.dump(1) << '\n';
    if (!stream) {
      std::cerr << "worldgen: cannot write " << file << "\n";
      return 1;
    }
  }
  return 0;
}
