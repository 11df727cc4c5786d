/*
 * Computes the terrain once, in the constructor, and answers queries from the result. natural
 * gives the raw height at a point; the town's height is taken from it, the roads are drawn, and
 * shapeGround blends both into the stored grid, so those steps must run in that order. The queries
 * change nothing afterwards.
 */
#include "layout.h"

#include <algorithm>
#include <cmath>

namespace worldgen {

namespace {

// Eases from 0 at a to 1 at b and stays flat outside; a and b must differ.
double smoothstep(double a, double b, double t) {
  double u = std::clamp((t - a) / (b - a), 0.0, 1.0);
  return u * u * (3 - 2 * u);
}

// Five decimals of a 60 m range are steps of 0.6 mm.
double round5(double v) { return std::round(v * 100000) / 100000; }

// Clamping t keeps the nearest point on the segment; a segment of no length falls back to the
// distance to a.
double segmentDistance(P2 p, P2 a, P2 b) {
  double dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
  double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0, 1.0) : 0;
  double ex = a.x + dx * t - p.x, ez = a.z + dz * t - p.z;
  return std::sqrt(ex * ex + ez * ez);
}

}  // namespace

Layout::Layout(std::uint64_t seed) : seed_(seed), hills_(seed * 3 + 1), detail_(seed * 7 + 2), wobble_(seed * 11 + 3) {
  townHeight_ = std::round(natural(town.x, town.z));
  planRoads();
  shapeGround();
}

// Hills, the valley and the lake basin, before the town and the roads are levelled in.
double Layout::natural(double x, double z) const {
  // The noise stays within -1 to 1, so this starts between 3.5 and 40.5 m.
  double h = 22 + 16 * hills_.fractal(x / 260, z / 260, 4) + 2.5 * detail_.fractal(x / 40, z / 40, 2);
  h += 10 * smoothstep(200, 500, std::max(z, -x));  // higher ground towards the north and west edges
  // the valley: from the lake eastwards to the edge, passing south of the town
  P2 a = lake, b{half, -150};
  double valley = segmentDistance({x, z}, a, b);
  // The dip is 12 m on the valley's line and about 4.4 m at 70 m from it.
  h -= 12 * std::exp(-(valley / 70) * (valley / 70));
  // the water's surface is the lake's alone: elsewhere the ground stays above it
  h = std::max(h, waterLevel + 2.5);
  // the lake basin and its shore
  double lx = (x - lake.x) / 1.25, lz = z - lake.z, d = std::sqrt(lx * lx + lz * lz);
  double shore = smoothstep(lakeRadius - 30, lakeRadius + 60, d);
  // The bed lies at 2 m up to distance 110 and the full height returns at 200. Ground of 9.5 m
  // meets the water where shore is two thirds.
  h = (waterLevel - 5) + (h - (waterLevel - 5)) * shore;
  return std::max(h, 1.0);
}

void Layout::planRoads() {
  const std::array<P2, 4> ends{{{town.x, half}, {half, town.z}, {town.x, -half}, {-half, town.z}}};
  for (std::size_t r = 0; r < ends.size(); ++r) {
    std::vector<P2> road;
    P2 end = ends[r];
    double length = std::hypot(end.x - town.x, end.z - town.z);
    // The north road is 452 m long, so it gets 29 steps of about 15.6 m.
    int steps = static_cast<int>(std::ceil(length / 16));
    double nx = -(end.z - town.z) / length, nz = (end.x - town.x) / length;
    for (int i = 0; i <= steps; ++i) {
      double t = static_cast<double>(i) / steps;
      // straight through the town, winding outside it, and straight again at the edge
      double bend = 35 * wobble_.fractal(t * 4 + static_cast<double>(r) * 10, 0.5, 2) * smoothstep(0.25, 0.45, t) *
                    (1 - smoothstep(0.9, 1.0, t));
      // The bend is at most 35 m along the normal and zero at t = 1, so the road ends exactly on
      // its edge point.
      road.push_back({town.x + (end.x - town.x) * t + nx * bend, town.z + (end.z - town.z) * t + nz * bend});
    }
    roads_.push_back(std::move(road));
  }
}

// Measured to the road's centre line, so callers add half the width themselves.
double Layout::distanceToRoad(double x, double z) const {
  double best = 1e9;
  for (const auto& road : roads_)
    for (std::size_t i = 1; i < road.size(); ++i) best = std::min(best, segmentDistance({x, z}, road[i - 1], road[i]));
  return best;
}

// The margin is stretched with the ellipse: 12 adds 12 m along z but 15 m along x.
bool Layout::inLake(double x, double z, double margin) const {
  double lx = (x - lake.x) / 1.25, lz = z - lake.z;
  return std::sqrt(lx * lx + lz * lz) < lakeRadius + margin;
}

bool Layout::inTown(double x, double z, double margin) const {
  return std::hypot(x - town.x, z - town.z) < townRadius + margin;
}

void Layout::shapeGround() {
  const int n = resolution;
  const double spacing = size / (n - 1);
  std::vector<double> ground(static_cast<std::size_t>(n * n));
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) ground[static_cast<std::size_t>(j * n + i)] = natural(-half + i * spacing, -half + j * spacing);
  // a road follows the ground smoothed along its course, rising to the town plateau
  auto roadHeight = [&](double x, double z) {
    // Averages 169 samples up to 48 m away on each axis, nearer ones weighing more.
    double sum = 0, weight = 0;
    for (int dz = -6; dz <= 6; ++dz)
      for (int dx = -6; dx <= 6; ++dx) {
        double w = 1.0 / (1 + dx * dx + dz * dz);
        sum += natural(x + dx * 8, z + dz * 8) * w;
        weight += w;
      }
    double townBlend = 1 - smoothstep(townRadius, townRadius + 90, std::hypot(x - town.x, z - town.z));
    return std::max(sum / weight + (townHeight_ - sum / weight) * townBlend, waterLevel + 2);
  };
  heights_.assign(ground.size(), 0);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      double x = -half + i * spacing, z = -half + j * spacing;
      double h = ground[static_cast<std::size_t>(j * n + i)];
      double road = distanceToRoad(x, z);
      // Full road height up to 6 m from the centre line, none at 32 m; the test spares the costly
      // average beyond that.
      if (road < roadWidth + 24) h += (roadHeight(x, z) - h) * (1 - smoothstep(roadWidth * 0.5 + 2, roadWidth + 24, road));
      // Applied after the road, so the plateau wins inside the town.
      double townBlend = 1 - smoothstep(townRadius, townRadius + 50, std::hypot(x - town.x, z - town.z));
      h += (townHeight_ - h) * townBlend;
      heights_[static_cast<std::size_t>(j * n + i)] = round5(std::clamp(h / heightScale, 0.0, 1.0));
    }
}

double Layout::groundAt(double x, double z) const {
  const int n = resolution;
  double u = std::clamp((x + half) / size, 0.0, 1.0) * (n - 1), v = std::clamp((z + half) / size, 0.0, 1.0) * (n - 1);
  // Capping the cell at n - 2 keeps its far corner in the grid: at x = 512, x0 is 255 and fx is 1.
  int x0 = std::min(static_cast<int>(u), n - 2), z0 = std::min(static_cast<int>(v), n - 2);
  double fx = u - x0, fz = v - z0;
  auto h = [&](int i, int j) { return heights_[static_cast<std::size_t>(j * n + i)]; };
  double a = h(x0, z0) + (h(x0 + 1, z0) - h(x0, z0)) * fx;
  double b = h(x0, z0 + 1) + (h(x0 + 1, z0 + 1) - h(x0, z0 + 1)) * fx;
  return (a + (b - a) * fz) * heightScale;
}

double Layout::slopeAt(double x, double z) const {
  double dx = groundAt(x + 2, z) - groundAt(x - 2, z), dz = groundAt(x, z + 2) - groundAt(x, z - 2);
  return std::atan(std::hypot(dx, dz) / 4) * 180 / 3.14159265358979;
}

}  // namespace worldgen
