/*
 * Finds broken content by loading it and collecting the messages of whatever is thrown.
 * checkContent gathers the paths of all layers and passes them to checkContentFiles, which sets up
 * a runtime and sends each path to checkFile. That picks a loader by extension and hands JSON on
 * to checkJson. Errors go into one shared list, so a bad file does not keep the later ones from
 * being checked.
 */
#include "engine/mods/content_check.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/assets/catalogue.h"
#include "engine/assets/object_loader.h"
#include "engine/audio/sound_file.h"
#include "engine/core/content.h"
#include "engine/core/runtime.h"
#include "engine/render/model.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Compares exactly; checkFile lowercases the extension first, so ".PNG" matches ".png".
bool isOneOf(const std::string& extension, std::initializer_list<const char*> list) {
  return std::any_of(list.begin(), list.end(), [&](const char* e) { return extension == e; });
}

// The scene list names files: each must be there.
void checkSceneList(const Json& list, std::vector<std::string>& errors) {
  std::string file = Content::fileOf("Scenes/build");
  if (!list.is_object() || !list["scenes"].is_array()) {
    errors.push_back(file + ": expected {\"scenes\": [...]}");
    return;
  }
  for (const Json& s : list["scenes"]) {
    // A malformed entry is recorded and skipped so that the remaining scenes are still checked.
    if (!s.is_object() || !s["file"].is_string()) {
      errors.push_back(file + ": each scene needs an index, a name and a file");
      continue;
    }
    std::string scene = s["file"].get<std::string>();
    // Caught here rather than in checkFile, where a throw would end the whole list at the first
    // bad path and lose the name of the scene list from the message.
    try {
      if (!fs::is_regular_file(Content::fileOf(scene)))
        errors.push_back(file + ": field 'file': the scene \"" + scene + "\" does not exist");
    } catch (const DataError& e) {
      errors.push_back(file + ": field 'file': " + e.what());
    }
  }
}

// Takes the path without ".json" and tells the kind of file by its shape: an "object" field means
// a template, an "objects" array means a scene whose nodes are built one by one, and the rest are
// loaded as data assets. Loading errors are thrown to checkFile.
void checkJson(const std::string& assetPath, std::vector<std::string>& errors) {
  AssetCatalogue& catalogue = AssetCatalogue::get();
  Json j = readContentFile(assetPath);
  if (assetPath == "Scenes/build") return checkSceneList(j, errors);
  if (j.is_object() && j.contains("object")) catalogue.templateAt(assetPath);
  else if (j.is_object() && j["objects"].is_array())
    for (const Json& node : j["objects"]) ObjectLoader::buildTemplate(node, Content::fileOf(assetPath));
  else catalogue.asset(assetPath);
}

void checkFile(const std::string& path, std::vector<std::string>& errors) {
  std::string extension = fs::path(path).extension().string();
  // tolower is undefined for negative values, hence the unsigned char.
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  try {
    // Five characters are cut from the path for ".json", so "Scenes/build.json" reaches checkJson
    // as "Scenes/build". Files with an extension not handled below add no error.
    if (extension == ".json") {
      // The project's settings are read on their own, with defaults for what is missing; a mod's
      // manifest is read by the mods.
      if (path != "ProjectSettings.json" && path != "mod.json") checkJson(path.substr(0, path.size() - 5), errors);
    } else if (isOneOf(extension, {".png", ".jpg", ".jpeg", ".tga"})) {
      Texture::load(path);
    } else if (isOneOf(extension, {".ogg", ".wav"})) {
      SoundFile::load(path);
    } else if (isOneOf(extension, {".gltf", ".glb"})) {
      Model model;
      model.file = path;
      struct : LoadContext {
        void resolveObject(const std::string&, std::function<void(Object*)>) override {}
        std::shared_ptr<Asset> asset(const std::string&) override { return nullptr; }
      } context;
      context.file = Content::resolve(path);
      model.validate(Json::object(), context);
    }
  } catch (const std::exception& e) {
    errors.push_back(e.what());
  }
}

}  // namespace

// The error_code overloads make a missing folder give an empty list instead of throwing.
// Directories are left out, and generic_string writes '/' on each platform.
std::vector<std::string> filesBelow(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) out.push_back(fs::relative(it->path(), folder, ec).generic_string());
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> checkContent() {
  // A set, so a path present in several layers is checked once.
  std::set<std::string> all;
  for (const std::string& layer : Content::layers())
    for (std::string& f : filesBelow(layer)) all.insert(std::move(f));
  return checkContentFiles({all.begin(), all.end()});
}

std::vector<std::string> checkContentFiles(const std::vector<std::string>& paths) {
  Runtime scratch;
  std::vector<std::string> errors;
  for (const std::string& path : paths) checkFile(path, errors);
  // A broken file named by several others is told once for itself and once by each that names it.
  std::vector<std::string> unique;
  // Searches linearly to keep the errors in the order they were found.
  for (std::string& e : errors)
    if (std::find(unique.begin(), unique.end(), e) == unique.end()) unique.push_back(std::move(e));
  return unique;
}

}  // namespace engine
