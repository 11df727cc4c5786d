#pragma once
#include <string>
#include <vector>

namespace engine {

// A mod: <data>/mods/<name>/ with a mod.json {"name", "version", "description", "needs": [names]}
// and files laid out as the content is, each replacing the content's file of the same path or
// adding a new one.
struct Mod {
  enum class State { On, Off, Failed };

  std::string name;  // the folder's name, which the manifest must repeat
  std::string folder;
  std::string version, description;
  std::vector<std::string> needs;
  bool wanted = true;  // the player's choice, kept in the preferences
  State state = State::Off;
  std::vector<std::string> errors;  // why it failed, each naming the mod, the file and the problem
};

const char* stateName(Mod::State state);

// The mods of the data folder, read, ordered and checked.
class Mods {
 public:
  // The folder mods are read from: <persistent data>/mods.
  static std::string folder();

  // Every mod in load order (the mods it needs first, then by name), each checked against the
  // content and the mods before it: a mod that is wanted and sound is on; one with an error is
  // failed and left off. The mods that are on become the content's overlays.
  static const std::vector<Mod>& load();
  // The mods of the last load.
  static const std::vector<Mod>& list();

  // The player's choice for a mod, kept in the preferences; it takes effect on the next load.
  static bool wanted(const std::string& name);
  static void setWanted(const std::string& name, bool on);
};

}  // namespace engine
