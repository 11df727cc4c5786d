#pragma once
#include <map>
#include <string>

#include "node.h"

namespace worldgen {

// A piece's bounds: width along the wall it stands against, depth into the room, height.
struct Footprint {
  double width = 1, depth = 0.5, height = 1;
};

// The named piece's bounds; throws for a piece nobody knows.
Footprint footprintOf(const std::string& piece);

// The piece from primitives, its footprint centred on the node's origin, standing on it, its back
// towards local -z. The parts only show; one box around them stands in the way, so a piece costs one
// static shape and its boxes draw with every other box of their colour.
Json furnitureNode(const std::string& piece);

// The colours the pieces are painted with.
void addFurnitureMaterials(std::map<std::string, Json>& files);

}  // namespace worldgen
