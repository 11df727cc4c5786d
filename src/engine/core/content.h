#pragma once
#include <string>

namespace engine {

// The content folder (data/): $ASHGROVE_CONTENT_DIR, else the folder the build was configured
// with. Asset paths are relative to it, without ".json"; ProjectSettings.json is read from it too.
class Content {
 public:
  static const std::string& root();
  static void setRoot(std::string folder);
  static std::string fileOf(const std::string& assetPath) { return root() + "/" + assetPath + ".json"; }
};

}  // namespace engine
