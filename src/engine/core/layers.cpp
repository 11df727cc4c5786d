#include "engine/core/layers.h"

#include <stdexcept>

namespace engine {
namespace {

std::array<std::string, Layers::count>& names() {
  static std::array<std::string, Layers::count> n = [] {
    std::array<std::string, Layers::count> a;
    a[0] = "Default";
    return a;
  }();
  return n;
}

}  // namespace

int Layers::nameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  for (int i = 0; i < count; ++i)
    if (names()[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

const std::string& Layers::layerToName(int layer) {
  static const std::string none;
  return layer >= 0 && layer < count ? names()[static_cast<std::size_t>(layer)] : none;
}

void Layers::setName(int layer, std::string name) {
  if (layer < 0 || layer >= count) throw std::out_of_range("layer " + std::to_string(layer) + " does not exist");
  names()[static_cast<std::size_t>(layer)] = std::move(name);
}

int Layers::mask(std::initializer_list<std::string_view> list) {
  int m = 0;
  for (std::string_view n : list)
    if (int l = nameToLayer(n); l >= 0) m |= 1 << l;
  return m;
}

}  // namespace engine
