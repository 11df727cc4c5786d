#pragma once
#include "node.h"

namespace worldgen {

// Lays the hand-made part of the game scene (its screens, cameras and the fields that point at
// them) over the generated one. Nodes meet by name and components by type: a matching component
// takes the overlay's fields, anything new is added at the end.
void applyOverlay(Json& node, const Json& overlay);

}  // namespace worldgen
