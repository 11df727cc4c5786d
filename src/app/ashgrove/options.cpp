/*
 * Turns argv into an Options value in two passes. The loop reads the arguments from left to right
 * and checks each value by itself; the checks after it compare flags with one another, so the
 * order in which they were typed does not matter. The first problem throws std::invalid_argument,
 * whose text main() prints. The usage text is kept by hand beside the parser.
 */
#include "app/ashgrove/options.h"

#include <cmath>
#include <stdexcept>
#include <string_view>

#include "app/ashgrove/flag_values.h"
#include "game/net/messages.h"
#include "game/persistence/scene/enter_world.h"

Options parseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    // Flags are compared whole, so a value must be an argument of its own: "--frames 10" works,
    // while "--frames=10" falls through to the unknown option error. valueOf() has to move i past
    // the value, or the next turn would take that value for a flag.
    std::string_view a = argv[i];
    if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--headless") o.headless = true;
    else if (a == "--frames") {
      o.frames = number<int>(valueOf(i, argc, argv, a), a);
      // Zero is a valid count. Negative ones are refused, which keeps the default of -1 free to
      // mean no limit.
      if (o.frames < 0) throw std::invalid_argument("--frames expects a count of 0 or more");
    } else if (a == "--data-dir") {
      o.dataDir = std::string(valueOf(i, argc, argv, a));
      // An empty folder would put the logs, saves and caches at the root of the filesystem.
      if (o.dataDir->empty()) throw std::invalid_argument("--data-dir expects a folder, not an empty text");
    } else if (a == "--uncapped") o.uncapped = true;
    else if (a == "--seed") o.seed = number<std::uint32_t>(valueOf(i, argc, argv, a), a);
    else if (a == "--frame-time") {
      float s = number<float>(valueOf(i, argc, argv, a), a);
      // Written as the negation of the valid range so that NaN is refused too: each comparison
      // with NaN is false, whereas a test for s <= 0 || s > 1 would let it through. 1 is accepted
      // and 0 is not.
      if (!(s > 0 && s <= 1 && std::isfinite(s))) throw std::invalid_argument("--frame-time expects seconds between 0 and 1");
      o.frameTime = s;
    } else if (a == "--scene") o.scene = std::string(valueOf(i, argc, argv, a));
    else if (a == "--world") o.world = std::string(valueOf(i, argc, argv, a));
    else if (a == "--screenshot") o.screenshot = std::string(valueOf(i, argc, argv, a));
    else if (a == "--input-script") o.inputScript = std::string(valueOf(i, argc, argv, a));
    else if (a == "--report") o.report = std::string(valueOf(i, argc, argv, a));
    else if (a == "--touch") o.touch = true;
    else if (a == "--frame-stats") o.frameStats = true;
    else if (a == "--check-content") {
      o.checkContent = true;
      // The folder is optional, so the next argument is taken only when it exists and does not
      // start with "--". "--check-content mods" sets contentDir to "mods"; "--check-content
      // --headless" leaves it unset and reads --headless as a flag on the next turn.
      if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) o.contentDir = std::string(argv[++i]);
    } else if (a == "--bake-navmesh") {
      o.bakeNavMesh = true;
      // Shares contentDir with --check-content; if both name a folder, the later one stays.
      if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) o.contentDir = std::string(argv[++i]);
    } else if (a == "--content-reference") o.contentReference = true;
    else if (a == "--connect") {
      std::string error;
      o.connect = parseServerAddress(valueOf(i, argc, argv, a), error);
      if (!o.connect) throw std::invalid_argument("--connect: " + error);
    } else if (a == "--name") {
      o.playerName = std::string(valueOf(i, argc, argv, a));
      if (!isValidPlayerName(*o.playerName))
        throw std::invalid_argument("--name expects 1 to 24 characters, without control characters");
    } else if (a == "--password-file") o.passwordFile = std::string(valueOf(i, argc, argv, a));
    else throw std::invalid_argument("unknown option \"" + std::string(a) + "\" (see --help)");
  }
  // Unequal means exactly one of the two was given. Past this line, a set connect guarantees a set
  // playerName.
  if (o.connect.has_value() != o.playerName.has_value())
    throw std::invalid_argument("--connect HOST[:PORT] and --name NAME go together");
  if (o.passwordFile && !o.connect) throw std::invalid_argument("--password-file is the password of a server to --connect to");
  if (o.connect && (o.world || o.scene))
    throw std::invalid_argument("--connect plays the server's world: it goes with neither --world nor --scene");
  // An absent --scene never equals the name, so starting in the menu passes, and so does --world
  // without --scene. Only naming the game scene with no world is refused. A --connect cannot get
  // here together with a scene, as the check above has already thrown.
  if (o.scene == gameSceneName && !o.world)
    throw std::invalid_argument(std::string("the scene \"") + gameSceneName +
                                "\" plays a world: name it with --world NAME (it is created when it has no save yet)");
  return o;
}

// One string literal joined from adjacent pieces, so the pointer stays valid for the whole run and
// is not to be freed. A flag added to parseOptions() needs its own entry here, as nothing ties the
// two together.
const char* usageText() {
  return "Usage: ashgrove [options]\n"
         "\n"
         "  --help             show this help and exit\n"
         "  --version          show the version and exit\n"
         "  --headless         run without a window, GPU or sound device\n"
         "  --frames N         run N frames, then quit as if the player closed the game\n"
         "  --frame-time S     advance every frame by S seconds (headless default 1/60)\n"
         "  --uncapped         lift the frame-rate cap and vsync, to measure frame rates\n"
         "  --seed N           seed all randomness with N\n"
         "  --data-dir DIR     keep everything (saves, preferences, logs, cache) in DIR\n"
         "  --scene NAME       start in the scene NAME instead of the main menu\n"
         "  --world NAME       enter the world NAME (created when it has no save yet)\n"
         "  --connect HOST[:PORT]  join the co-op server at HOST (a name or an IPv4 address), on PORT\n"
         "                     (default 27015); with --name\n"
         "  --name NAME        the player name to join with (1 to 24 characters)\n"
         "  --password-file F  the server's password, on the first line of F, which only you may read\n"
         "  --screenshot FILE  after the last frame, save the picture as PNG\n"
         "  --input-script F   play the keys, mouse moves, touches and gamepad written in F, frame by frame\n"
         "  --report FILE      after the last frame, write the game's state to FILE as JSON\n"
         "  --touch            play with the touch controls (as on a touch screen)\n"
         "  --frame-stats      at the end, print the time and draw calls of the last 100 frames\n"
         "  --check-content [DIR]  load every file of the content (DIR, else the game's) and of the\n"
         "                     mods that are on, list every error, and exit 1 if there is one\n"
         "  --content-reference  print the fields of every content type as Markdown and exit\n"
         "  --bake-navmesh [DIR]  bake the default world's navigation mesh into the content (DIR, else\n"
         "                     the game's) as Navigation/navmesh-<geometry hash>.bin, and exit\n";
}
