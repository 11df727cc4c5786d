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

// A named place of the map: a town, the farm, the camp, the checkpoint, the radio tower or a body of
// water. The ground within `flat` metres of the centre is levelled to one height (none for water), and
// roads run straight within `straight` metres of it.
struct Place {
  std::string name;
  std::string kind;  // Town, Village, Farm, Camp, Checkpoint, RadioTower, Lake, River
  P2 centre;
  double flat = 0, blend = 50, straight = 0;
};

struct Lake {
  P2 centre;
  double radius, stretch;  // stretched along x
};

struct Road {
  std::string name;
  std::vector<P2> points;  // every 16 m or so
};

// Where a road crosses the river: a deck from one bank to the other.
struct Bridge {
  P2 from, to;
};

// Nearest-segment queries over polylines, exact up to `reach` metres; anything farther reads `reach`.
class SegmentIndex {
 public:
  SegmentIndex() = default;
  SegmentIndex(const std::vector<const std::vector<P2>*>& lines, double reach);
  double distance(double x, double z) const;

 private:
  double reach_ = 0;
  std::vector<std::vector<std::array<P2, 2>>> cells_;
};

// The map's ground plan: a heightfield of 2048 m a side centred on the origin with hills and valleys,
// three towns on their plateaus, the farm, the camp, the checkpoint and the radio tower on the highest
// hill, two lakes joined by a river, and roads joining every place. Heights are stored as the terrain
// stores them, so everything placed on the ground samples the very surface the game builds.
class Layout {
 public:
  static constexpr double size = 2048;
  static constexpr double half = size / 2;
  static constexpr int resolution = 513;
  static constexpr double heightScale = 160;
  static constexpr double waterLevel = 7;
  static constexpr double roadWidth = 8;
  static constexpr double riverWidth = 24;  // its bed's width; the banks reach 8 m further
  // The crossroads town, where the first worlds were.
  static constexpr P2 town{40, 60};
  static constexpr double townRadius = 120;
  static constexpr P2 lake{-270, -250};
  static constexpr double lakeRadius = 140;

  explicit Layout(std::uint64_t seed);

  static const std::vector<Place>& places();
  static const Place& place(const std::string& name);
  static const std::vector<Lake>& lakes();

  // Normalised heights (0 to 1), rows along z, as the terrain keeps them.
  const std::vector<double>& heights() const { return heights_; }
  // Ground height in metres at a world point (bilinear, like the terrain).
  double groundAt(double x, double z) const;
  double slopeAt(double x, double z) const;
  double townHeight() const { return flatHeight(place("Ashgrove")); }
  double flatHeight(const Place& p) const;
  const std::vector<Road>& roads() const { return roads_; }
  const std::vector<P2>& river() const { return river_; }
  const std::vector<Bridge>& bridges() const { return bridges_; }
  // Exact within 64 m; a point farther from every road reads 64.
  double distanceToRoad(double x, double z) const;
  double distanceToRiver(double x, double z) const;
  bool inLake(double x, double z, double margin = 0) const;
  bool inTown(double x, double z, double margin = 0) const;
  // Within the levelled ground of any place, widened by `margin`.
  bool inPlace(double x, double z, double margin = 0) const;
  // The highest sample of the heightfield.
  P2 highestPoint() const;

 private:
  double natural(double x, double z) const;
  void planRiver();
  void planRoads();
  void planBridges();
  void shapeGround();

  std::uint64_t seed_;
  Noise hills_, detail_, wobble_, relief_;
  std::vector<double> flatHeights_;  // by place
  std::vector<Road> roads_;
  std::vector<P2> river_;
  std::vector<Bridge> bridges_;
  SegmentIndex roadIndex_, riverIndex_;
  std::vector<double> heights_;
};

}  // namespace worldgen
