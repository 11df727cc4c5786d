/*
 * Finds the installed mods, decides which can be on and layers their folders over the content.
 * load reads each manifest, orders the mods by their needs, then checks them one at a time on top
 * of those already accepted. Problems are added to the mod's own error list, and a mod with errors
 * ends up Failed while the others carry on. The result is kept in one shared list that Mods::list
 * also returns.
 */
#include "engine/mods/mods.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/app/application.h"
#include "engine/app/files.h"
#include "engine/app/preferences.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/mods/content_check.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Made on first use, so Mods::list gives an empty list before the first load.
std::vector<Mod>& loaded() {
  static std::vector<Mod> mods;
  return mods;
}

std::string preferenceOf(const std::string& name) { return "mod." + name; }

void fail(Mod& mod, const std::string& file, const std::string& problem) {
  mod.errors.push_back("mod \"" + mod.name + "\": " + file + ": " + problem);
}

// Compares whole path components, so "/mods/ab" is not inside "/mods/a" as a string prefix test
// would claim. The folder counts as inside itself. Both paths should be resolved first, as the
// caller does.
bool inside(const fs::path& path, const fs::path& folder) {
  auto [end, _] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end();
}

void readManifest(Mod& mod) {
  fs::path file = fs::path(mod.folder) / "mod.json";
  Json j;
  try {
    j = parseData(readFile(file.string(), 1 << 20), file.string());
  } catch (const std::exception& e) {
    // Reading a file that is absent also throws, so existence is tested here to give a clearer
    // message.
    return fail(mod, "mod.json", fs::exists(file) ? e.what() : "missing: a mod needs a manifest");
  }
  if (!j.is_object()) return fail(mod, "mod.json", "expected an object with name, version, description and needs");
  // An absent optional field leaves its target as it was; a wrong type is an error even when the
  // field is optional.
  auto text = [&](const char* key, std::string& into, bool required) {
    if (!j.contains(key)) {
      if (required) fail(mod, "mod.json", std::string("field '") + key + "': missing");
    } else if (!j[key].is_string()) {
      fail(mod, "mod.json", std::string("field '") + key + "': expected a string, got " + jsonKindName(j[key]));
    } else {
      into = j[key].get<std::string>();
    }
  };
  std::string name;
  text("name", name, true);
  text("version", mod.version, true);
  text("description", mod.description, false);
  // The folder name is what needs and preferences refer to, so the manifest has to agree with it.
  if (!name.empty() && name != mod.name)
    fail(mod, "mod.json", "field 'name': \"" + name + "\" differs from the mod's folder \"" + mod.name + "\"");
  if (j.contains("needs")) {
    if (!j["needs"].is_array()) return fail(mod, "mod.json", "field 'needs': expected a list of mod names");
    for (const Json& n : j["needs"]) {
      if (!n.is_string()) fail(mod, "mod.json", "field 'needs': expected mod names, got " + jsonKindName(n));
      else mod.needs.push_back(n.get<std::string>());
    }
  }
}

// Every file must lie inside the mod's folder, links included.
void checkFilesStayInside(Mod& mod) {
  std::error_code ec;
  // The root is resolved as well, since link targets are compared in resolved form and the mods
  // folder may itself be reached through a link.
  fs::path root = fs::canonical(mod.folder, ec);
  if (ec) return fail(mod, ".", "the folder cannot be read");
  for (auto it = fs::recursive_directory_iterator(mod.folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_symlink(ec)) continue;
    // The weak form also accepts a target that does not exist, so a dangling link is judged by
    // where it points.
    fs::path target = fs::weakly_canonical(it->path(), ec);
    if (ec || !inside(target, root)) {
      fail(mod, it->path().lexically_relative(mod.folder).generic_string(), "a link leading out of the mod's folder");
      it.disable_recursion_pending();
    }
  }
}

// Needs first, then by name; mods in a cycle, or needing a missing one, fail.
std::vector<Mod> inLoadOrder(std::vector<Mod> mods) {
  // Holds indices into mods. They stay valid because mods are moved out of the vector but never
  // erased from it.
  std::map<std::string, std::size_t> byName;
  for (std::size_t i = 0; i < mods.size(); ++i) byName[mods[i].name] = i;
  for (Mod& m : mods)
    for (const std::string& need : m.needs)
      if (!byName.contains(need)) fail(m, "mod.json", "field 'needs': the mod \"" + need + "\" is not installed");
  std::vector<Mod> ordered;
  std::set<std::string> placed;
  // Being a sorted set, it makes the search below pick the first ready name alphabetically. If a
  // needs c while b and c need nothing, the order is b, c, a.
  std::set<std::string> waiting;
  for (const Mod& m : mods) waiting.insert(m.name);
  while (!waiting.empty()) {
    auto ready = std::find_if(waiting.begin(), waiting.end(), [&](const std::string& name) {
      const Mod& m = mods[byName[name]];
      return std::all_of(m.needs.begin(), m.needs.end(),
                         [&](const std::string& n) { return placed.contains(n) || !byName.contains(n); });
    });
    if (ready == waiting.end()) break;
    // The iterator points into waiting, so erasing comes last, after both uses of the name.
    placed.insert(*ready);
    ordered.push_back(std::move(mods[byName[*ready]]));
    waiting.erase(ready);
  }
  std::string circle;
  for (const std::string& name : waiting) circle += (circle.empty() ? "" : ", ") + name;
  // What is left is in a cycle or needs a mod that is. These are still added to the result so that
  // they are listed with their error.
  for (const std::string& name : waiting) {
    Mod& m = mods[byName[name]];
    fail(m, "mod.json", "field 'needs': the needs form a cycle among " + circle);
    ordered.push_back(std::move(m));
  }
  return ordered;
}

}  // namespace

const char* stateName(Mod::State state) {
  switch (state) {
    case Mod::State::On: return "on";
    case Mod::State::Off: return "off";
    case Mod::State::Failed: return "failed";
  }
  return "off";
}

std::string Mods::folder() { return Application::persistentDataPath() + "/mods"; }

// Defaults to 1, so a mod the player has never switched is wanted.
bool Mods::wanted(const std::string& name) { return Preferences::getInt(preferenceOf(name), 1) != 0; }
// Stores the choice only; it takes effect at the next load.
void Mods::setWanted(const std::string& name, bool on) { Preferences::setInt(preferenceOf(name), on ? 1 : 0); }

const std::vector<Mod>& Mods::list() { return loaded(); }

const std::vector<Mod>& Mods::load() {
  std::vector<Mod> found;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    // is_directory follows links, so a linked folder gets past this test and is turned down below
    // without its manifest being read.
    if (!it->is_directory(ec)) continue;
    Mod mod;
    mod.name = it->path().filename().string();
    mod.folder = it->path().string();
    mod.wanted = wanted(mod.name);
    if (it->is_symlink(ec)) fail(mod, ".", "the mod's folder is a link; put the mod itself in " + folder());
    else {
      readManifest(mod);
      checkFilesStayInside(mod);
    }
    found.push_back(std::move(mod));
  }
  std::sort(found.begin(), found.end(), [](const Mod& a, const Mod& b) { return a.name < b.name; });
  std::vector<Mod> mods = inLoadOrder(std::move(found));

  // Drops the overlays of an earlier load so that they cannot affect the checks below.
  Content::setOverlays({});
  std::vector<std::string> on;
  std::map<std::string, Mod::State> states;
  for (Mod& mod : mods) {
    // Needs come earlier in the order, so their state is known by now; missing ones have none and
    // were reported by inLoadOrder. If b needs a and a is switched off, b fails with "is off".
    for (const std::string& need : mod.needs)
      if (states.contains(need) && states[need] != Mod::State::On)
        fail(mod, "mod.json", "field 'needs': the mod \"" + need + "\" is " + stateName(states[need]));
    if (mod.errors.empty() && mod.wanted) {
      std::vector<std::string> files = filesBelow(mod.folder);
      std::vector<std::string> with = on;
      with.push_back(mod.folder);
      // Puts the mod on top for the check, so that its files are loaded together with those of the
      // mods already on.
      Content::setOverlays(with);
      for (const std::string& e : checkContentFiles(files)) mod.errors.push_back("mod \"" + mod.name + "\": " + e);
      if (mod.errors.empty()) on = with;
      // If the check found errors, on still lacks this mod and its folder is taken off again
      // before the next one is tried.
      Content::setOverlays(on);
    }
    // Errors outrank the player's choice: a switched-off mod with a broken manifest shows as
    // Failed, not Off.
    mod.state = !mod.errors.empty() ? Mod::State::Failed : mod.wanted ? Mod::State::On : Mod::State::Off;
    states[mod.name] = mod.state;
    if (mod.state == Mod::State::Failed)
      for (const std::string& e : mod.errors) Log::error("Mod left off: " + e);
    else if (mod.state == Mod::State::On)
      Log::info("Mod on: " + mod.name + " " + mod.version);
  }
  // Replaces the contents of the vector that list returns, so references to single mods from
  // before this call must not be kept.
  loaded() = std::move(mods);
  return loaded();
}

}  // namespace engine
