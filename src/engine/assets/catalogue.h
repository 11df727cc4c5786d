#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/registry.h"
#include "engine/core/runtime.h"
#include "engine/core/system.h"

namespace engine {

// The asset catalogue of one runtime: data assets and templates read from data/ on first
// use and kept. A data asset file holds {"type": "<registered class>", fields...}; a
// template file holds {"object": <node>} (see object_loader.h). Paths are relative to
// data/ without ".json"; folders are listed in byte order of their paths, depth first.
class AssetCatalogue : public System {
 public:
  static AssetCatalogue& get() { return Runtime::current().service<AssetCatalogue>(); }

  std::shared_ptr<Asset> asset(const std::string& path);
  template <class T>
  std::shared_ptr<T> load(const std::string& path) {
    auto a = std::dynamic_pointer_cast<T>(asset(path));
    if (!a) throw DataError(path + ": not an asset of the expected class");
    return a;
  }
  // Every data asset of class T (or a subclass) under the folder, in path order.
  template <class T>
  std::vector<std::shared_ptr<T>> all(const std::string& folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& a : assetsIn(folder))
      if (auto t = std::dynamic_pointer_cast<T>(std::move(a))) out.push_back(std::move(t));
    return out;
  }
  Object& templateAt(const std::string& path);
  // Every template under the folder, in path order.
  std::vector<Object*> templatesIn(const std::string& folder);

  // Asset paths of every .json file below the folder, sorted.
  static std::vector<std::string> assetPathsIn(const std::string& folder);

 private:
  // Every data asset under the folder, each file read once; template files are passed over.
  std::vector<std::shared_ptr<Asset>> assetsIn(const std::string& folder);
  std::shared_ptr<Asset> assetFrom(const std::string& path, const Json& j);
  Object& templateFrom(const std::string& path, const Json& j);
  static bool isTemplate(const Json& j) { return j.is_object() && j.contains("object"); }

  std::unordered_map<std::string, std::shared_ptr<Asset>> assets_;
  std::unordered_map<std::string, Object*> templates_;
  std::unordered_set<std::string> templateFiles_;  // seen while listing assets, not built yet
};

// Reads and parses a JSON file of data/, or throws DataError naming it.
Json readContentFile(const std::string& assetPath);

}  // namespace engine
