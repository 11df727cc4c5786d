#pragma once
#include <string>
#include <string_view>

namespace engine {

// Application services: the persistent data folder, quitting, frame rate, version, links.
class Application {
 public:
  // Saves and screenshots live here: --data-dir, else $ASHGROVE_DATA_DIR, else
  // $XDG_DATA_HOME/ashgrove, else ~/.local/share/ashgrove. No trailing slash.
  static const std::string& persistentDataPath();
  static void setPersistentDataPath(std::string path);
  static std::string defaultPersistentDataPath();
  // A folder named by --data-dir or $ASHGROVE_DATA_DIR keeps everything: preferences, logs and the cache
  // too. Otherwise they go where the desktop expects them, each below.
  static bool oneFolder();
  // Preferences and key bindings: $XDG_CONFIG_HOME/ashgrove, else ~/.config/ashgrove.
  static std::string configFolder();
  // What can be made again (the navigation meshes): $XDG_CACHE_HOME/ashgrove, else ~/.cache/ashgrove.
  static std::string cacheFolder();
  // The logs and crash reports: $XDG_STATE_HOME/ashgrove, else ~/.local/state/ashgrove.
  static std::string logFolder();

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
