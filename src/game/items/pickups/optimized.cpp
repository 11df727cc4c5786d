/*
 * Sets a layer on an object tree by recursion, stopping at a fixed depth.
 */
#include "game/items/pickups/optimized.h"

#include "engine/core/layers.h"

namespace {

constexpr int levelsBelow = 4;

void setLayerDown(engine::Object& node, int layer, int levelsLeft) {
  node.setLayer(layer);
  // The node itself is already set here; starting from 4, the root and four levels below it are
  // reached.
  if (levelsLeft == 0) return;
  for (engine::Object* child : node.children()) setLayerDown(*child, layer, levelsLeft - 1);
}

}  // namespace

void Optimized::setChildrenLayer(engine::Object& goToChange, const std::string& layerName) {
  setLayerDown(goToChange, engine::Layers::nameToLayer(layerName), levelsBelow);
}
