#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "game/net/server_address.h"

// What the player or a script asked for on the command line.
struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool uncapped = false;  // no frame-rate cap and no vsync (also the preference "uncappedFrameRate")
  int frames = -1;  // run this many frames, then quit; -1: until the player quits
  std::optional<std::string> dataDir;
  std::optional<std::uint32_t> seed;
  std::optional<float> frameTime;  // fixed seconds per frame
  std::optional<std::string> scene;
  std::optional<std::string> world;  // enter (or create) this world in the game scene
  std::optional<std::string> screenshot;
  std::optional<std::string> inputScript;  // keys, mouse and fingers to play frame by frame
  std::optional<std::string> report;       // the game's state as JSON after the last frame
  bool touch = false;                      // play with the touch controls
  bool frameStats = false;                 // print frame times and draw calls at the end
  bool checkContent = false;               // list every content error and exit
  std::optional<std::string> contentDir;   // the content folder --check-content checks, --bake-navmesh writes
  bool bakeNavMesh = false;                // bake the default world's navigation mesh into the content and exit
  bool contentReference = false;           // print the content types' fields as Markdown and exit
  std::optional<ServerAddress> connect;    // join the co-op server there
  std::optional<std::string> playerName;   // as whom
  std::optional<std::string> passwordFile; // the server's password, on the first line of a file only its owner reads
};

// Parses argv; throws std::invalid_argument with a message for the player on a bad flag.
Options parseOptions(int argc, char** argv);

const char* usageText();
