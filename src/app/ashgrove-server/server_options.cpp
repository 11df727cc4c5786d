/*
 * Reads the server's flags from left to right into a ServerOptions and holds the help text. A flag
 * with a value takes the next argument through valueOf, which moves the loop's index on, so that
 * value is not read as a flag itself. Each value is checked as it is met and the first bad one
 * throws; a flag given twice keeps its last value. Whether a world was named can only be told
 * after the loop.
 */
#include "app/ashgrove-server/server_options.h"

#include <stdexcept>
#include <string_view>

#include "app/ashgrove/flag_values.h"
#include "game/net/messages.h"

ServerOptions parseServerOptions(int argc, char** argv) {
  ServerOptions o;
  bool named = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--world") {
      o.world = std::string(valueOf(i, argc, argv, a));
      named = true;
    } else if (a == "--port") {
      // Read wider than a port, so that 70000 gets the message about the range; read straight into
      // 16 bits it would overflow and be reported as not a number. A minus sign is refused by
      // number itself, as the type is unsigned.
      auto port = number<unsigned>(valueOf(i, argc, argv, a), a);
      if (port > 65535) throw std::invalid_argument("--port expects a port from 0 to 65535");
      o.port = static_cast<std::uint16_t>(port);
    } else if (a == "--data-dir") {
      o.dataDir = std::string(valueOf(i, argc, argv, a));
      if (o.dataDir->empty()) throw std::invalid_argument("--data-dir expects a folder, not an empty text");
    } else if (a == "--max-players") {
      o.maxPlayers = number<std::size_t>(valueOf(i, argc, argv, a), a);
      // Both ends are allowed: 1 and 64 pass, 0 and 65 throw.
      if (o.maxPlayers < 1 || o.maxPlayers > 64) throw std::invalid_argument("--max-players expects 1 to 64");
    } else if (a == "--password-file") {
      o.passwordFile = std::string(valueOf(i, argc, argv, a));
    } else if (a == "--host") {
      o.host = std::string(valueOf(i, argc, argv, a));
      if (!isValidPlayerName(*o.host))
        throw std::invalid_argument("--host expects a player name of 1 to 24 printable characters");
    } else {
      throw std::invalid_argument("unknown option \"" + std::string(a) + "\" (see --help)");
    }
  }
  // Help or version needs no world, but since the loop has already run, a bad flag beside either
  // of them still throws.
  if (!named && !o.help && !o.version) throw std::invalid_argument("name the world to serve with --world NAME");
  return o;
}

const char* serverUsageText() {
  return "Usage: ashgrove-server --world NAME [options]\n"
         "\n"
         "Serves the world NAME (created when it has no save yet) to co-op players.\n"
         "\n"
         "  --world NAME          the world to serve\n"
         "  --port N              the UDP port to listen on, on every interface (default 27015; 0: any\n"
         "                        free one, named in the \"Listening on\" line)\n"
         "  --data-dir DIR        keep everything (saves, preferences, logs, cache) in DIR\n"
         "  --max-players N       how many players may play at once (default 8)\n"
         "  --password-file FILE  players must know the password on the first line of FILE, which\n"
         "                        only its owner may read\n"
         "  --host NAME           the player NAME plays the world's own player (as a world hosted\n"
         "                        from the menu does); the others have files of their own\n"
         "  --help                show this help and exit\n"
         "  --version             show the version and exit\n"
         "\n"
         "SIGTERM saves and stops the server; SIGHUP saves and serves on.\n";
}
