#pragma once
#include <string>
#include <string_view>

namespace engine {

// Application services: the persistent data folder, quitting, frame rate, version, links.
class Application {
 public:
  // Saves, preferences and logs live here: --data-dir, else $ASHGROVE_DATA_DIR, else
  // $XDG_DATA_HOME/ashgrove, else ~/.local/share/ashgrove. No trailing slash.
  static const std::string& persistentDataPath();
  static void setPersistentDataPath(std::string path);
  static std::string defaultPersistentDataPath();

  static void quit();
  static bool quitRequested();
  static void cancelQuit();
  // From now on SIGTERM and SIGHUP ask for a quit, which the game then makes as a player's quit.
  static void quitOnSignals();

  // 0 or less: as fast as the display allows.
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);

  static const std::string& version();

  // There is no browser to hand a link to in every build; the link is logged so a player
  // can copy it from the console.
  static void openURL(std::string_view url);
};

}  // namespace engine
