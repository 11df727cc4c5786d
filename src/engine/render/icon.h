#pragma once
#include <memory>

#include "engine/render/texture.h"

namespace engine {

class Object;

// A picture of a model for inventory slots: every MeshFilter and MeshRenderer in the tree,
// seen from above and to the front-left, fitted to the square and shaded, on a transparent
// background. Made on the CPU, so icons exist headless too. A tree with nothing to draw gets
// a plain grey tile instead, so an icon is never blank.
std::shared_ptr<Texture> renderIcon(const Object& model, int size = 64);

}  // namespace engine
