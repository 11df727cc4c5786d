/*
 * Reads and writes a material's colours by property name, and loads its texture file the first
 * time it is asked for.
 */
#include "engine/render/material.h"

#include <stdexcept>

#include "engine/core/log.h"

namespace engine {

Color Material::getColor(std::string_view name) const {
  if (name == "_Tint") return tint;
  // An unknown name still returns the surface colour after the warning.
  if (name != "_Color") Log::warning("Material " + assetPath + " has no colour property " + std::string(name));
  return color;
}

void Material::setColor(std::string_view name, Color value) {
  if (name == "_Color") color = value;
  else if (name == "_Tint") tint = value;
  else Log::warning("Material " + assetPath + " has no colour property " + std::string(name));
}

const std::shared_ptr<Texture>& Material::texture() const {
  if (!textureTried_ && !textureFile.empty()) {
    // Set before loading, so a file that fails is tried once and warned about once rather than on
    // every call.
    textureTried_ = true;
    try {
      texture_ = Texture::load(textureFile);
    } catch (const std::exception& e) {
      Log::warning("Material " + assetPath + ": " + e.what());
    }
  }
  return texture_;
}

void Material::setTexture(std::shared_ptr<Texture> texture) {
  texture_ = std::move(texture);
  // Stops texture() from loading textureFile over this choice, even when the choice is null.
  textureTried_ = true;
}

}  // namespace engine
