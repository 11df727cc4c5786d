#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "random.h"

namespace worldgen {

struct P2 {
  double x = 0, z = 0;
};

// The map's ground plan: a heightfield of 1024 m a side centred on the origin, a town on a plateau
// where two roads cross, a lake in the south-west with its shore, and a valley running from the
// lake to the east edge. Heights are stored as the terrain stores them, so everything placed on
// the ground samples the very surface the game builds.
class Layout {
 public:
  static constexpr double size = 1024;
  static constexpr double half = size / 2;
  static constexpr int resolution = 257;
  static constexpr double heightScale = 60;
  static constexpr double waterLevel = 7;
  static constexpr double roadWidth = 8;
  static constexpr P2 town{40, 60};
  static constexpr double townRadius = 120;
  static constexpr P2 lake{-270, -250};
  static constexpr double lakeRadius = 140;

  explicit Layout(std::uint64_t seed);

  // Normalised heights (0 to 1), rows along z, as the terrain keeps them.
  const std::vector<double>& heights() const { return heights_; }
  // Ground height in metres at a world point (bilinear, like the terrain).
  double groundAt(double x, double z) const;
  double slopeAt(double x, double z) const;
  double townHeight() const { return townHeight_; }
  // The roads from the town centre to the four edges, as points every 16 m.
  const std::vector<std::vector<P2>>& roads() const { return roads_; }
  double distanceToRoad(double x, double z) const;
  bool inLake(double x, double z, double margin = 0) const;
  bool inTown(double x, double z, double margin = 0) const;

 private:
  double natural(double x, double z) const;
  void planRoads();
  void shapeGround();

  std::uint64_t seed_;
  Noise hills_, detail_, wobble_;
  double townHeight_ = 0;
  std::vector<std::vector<P2>> roads_;
  std::vector<double> heights_;
};

}  // namespace worldgen
