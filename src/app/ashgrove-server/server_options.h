#pragma once
#include <cstdint>
#include <optional>
#include <string>

// What the server was asked for on the command line.
struct ServerOptions {
  bool help = false;
  bool version = false;
  std::string world;
  std::uint16_t port = 27015;
  std::optional<std::string> dataDir;
  std::size_t maxPlayers = 8;
  std::optional<std::string> passwordFile;
  std::optional<std::string> host;  // the player whose record is the world record's
};

// Parses argv; throws std::invalid_argument with a message for the operator on a bad or missing flag.
ServerOptions parseServerOptions(int argc, char** argv);

const char* serverUsageText();
