#pragma once
#include <string>
#include <vector>

namespace engine {

// The content folder (data/): $ASHGROVE_CONTENT_DIR, else share/ashgrove beside the executable's
// folder (installed, or the link the build tree keeps), else the folder the build was configured
// with. Asset paths are relative to it, without ".json"; ProjectSettings.json is read from it too.
// Overlays (the enabled mods, in load order) lie over it: a file of the same path in a later
// overlay wins, a new file adds.
class Content {
 public:
  static const std::string& root();
  // Sets the base folder and drops the overlays.
  static void setRoot(std::string folder);
  static void setOverlays(std::vector<std::string> folders);
  // The base first, then the overlays in order.
  static std::vector<std::string> layers();
  // The file that a content-relative path names, in the last layer that has it (the base when
  // none has). Throws DataError for a path that could lead outside the layers: absolute, or
  // with a ".." part.
  static std::string resolve(const std::string& relativePath);
  static std::string fileOf(const std::string& assetPath) { return resolve(assetPath + ".json"); }
};

}  // namespace engine
