#pragma once
#include <string>

namespace engine {

// Base of every data asset class (items, recipes, zone tables...). Assets are loaded once
// from data/ by the catalogue, shared by std::shared_ptr and read, never changed in place.
class Asset {
 public:
  virtual ~Asset() = default;
  // Where the asset came from, relative to data/ and without ".json"; empty when made in code.
  std::string assetPath;
};

}  // namespace engine
