/*
 * Builds a mask by OR-ing one bit per known name, so repeats change nothing: layers 0 and 3 give
 * 9, an empty list 0.
 */
#include "engine/physics/layers.h"

#include <string>

#include "engine/core/log.h"

namespace engine {

int LayerMask::getMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view n : names) {
    int layer = Layers::nameToLayer(n);
    if (layer < 0) Log::warning("LayerMask: there is no layer named \"" + std::string(n) + "\"");
    else mask |= 1 << layer;
  }
  return mask;
}

}  // namespace engine
