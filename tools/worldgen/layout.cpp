/*
 * Builds the map's ground plan from a seed, then answers questions about it. The constructor works
 * in a fixed order: the river comes first, because the natural ground and the bends of the roads
 * both read its distance index, then the plateau heights, the roads, the bridges and last the
 * heightfield that blends them. River and roads are kept as polylines, each with a grid index for
 * distance lookups. Height, slope and summit queries sample the finished heightfield, while
 * distance and containment queries use the indexes and the place tables.
 */
#include "layout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace worldgen {

namespace {

// Eases from 0 at a to 1 at b and stays flat outside them; a must differ from b, or the division
// fails.
double smoothstep(double a, double b, double t) {
  double u = std::clamp((t - a) / (b - a), 0.0, 1.0);
  return u * u * (3 - 2 * u);
}

// Five decimals of a normalised height are steps of 1.6 mm once scaled by 160 m.
double round5(double v) { return std::round(v * 100000) / 100000; }

// Projects p onto the segment and clamps to its ends; a segment of no length counts as the point
// a.
double segmentDistance(P2 p, P2 a, P2 b) {
  double dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
  double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0, 1.0) : 0;
  double ex = a.x + dx * t - p.x, ez = a.z + dz * t - p.z;
  return std::sqrt(ex * ex + ez * ez);
}

// Where segments a-b and c-d cross, if they do.
bool crossing(P2 a, P2 b, P2 c, P2 d, P2& at) {
  double rx = b.x - a.x, rz = b.z - a.z, sx = d.x - c.x, sz = d.z - c.z;
  double denom = rx * sz - rz * sx;
  // Parallel segments and those of no length have no single crossing, and `at` is left untouched.
  if (std::abs(denom) < 1e-9) return false;
  double t = ((c.x - a.x) * sz - (c.z - a.z) * sx) / denom, u = ((c.x - a.x) * rz - (c.z - a.z) * rx) / denom;
  if (t < 0 || t > 1 || u < 0 || u > 1) return false;
  at = {a.x + rx * t, a.z + rz * t};
  return true;
}

// 2048 m in cells of 64 m gives a grid of 32 by 32.
constexpr double cell = 64;
constexpr int cells = static_cast<int>(Layout::size / cell);

// Points off the map fall into the border cells: 0 lands in cell 16, while 1024 would be cell 32
// and is held at 31.
int cellOf(double v) { return std::clamp(static_cast<int>(std::floor((v + Layout::half) / cell)), 0, cells - 1); }

// The highest hill, where the radio tower stands, and the river from lake to lake.
constexpr P2 towerHill{-760, 330};
// Both ends lie inside a lake's shore, so the river's bed opens into the water.
const std::vector<P2> riverCourse{{-160, -225}, {40, -205}, {250, -185}, {470, -170}, {590, -240}, {650, -330}, {680, -400}};

// A corner of a road's course. With `straight` at 0 the road may start winding at once; 1e9 keeps
// the whole leg straight.
struct Waypoint {
  P2 at;
  double straight;  // the road runs straight within this many metres of the waypoint
};

}  // namespace

// Files a segment under every cell that its bounding box, widened by `reach`, touches. A lookup
// then needs just the one cell its point is in, at the price of storing long segments many times.
SegmentIndex::SegmentIndex(const std::vector<const std::vector<P2>*>& lines, double reach)
    : reach_(reach), cells_(static_cast<std::size_t>(cells * cells)) {
  for (const std::vector<P2>* line : lines)
    for (std::size_t i = 1; i < line->size(); ++i) {
      P2 a = (*line)[i - 1], b = (*line)[i];
      int x0 = cellOf(std::min(a.x, b.x) - reach), x1 = cellOf(std::max(a.x, b.x) + reach);
      int z0 = cellOf(std::min(a.z, b.z) - reach), z1 = cellOf(std::max(a.z, b.z) + reach);
      for (int cz = z0; cz <= z1; ++cz)
        for (int cx = x0; cx <= x1; ++cx) cells_[static_cast<std::size_t>(cz * cells + cx)].push_back({a, b});
    }
}

double SegmentIndex::distance(double x, double z) const {
  double best = reach_;
  // A default-made index has no cells and a reach of 0, so it reads 0 everywhere until it is
  // assigned.
  if (cells_.empty()) return best;
  for (const auto& [a, b] : cells_[static_cast<std::size_t>(cellOf(z) * cells + cellOf(x))])
    best = std::min(best, segmentDistance({x, z}, a, b));
  return best;
}

// The order matters: flatHeights_ runs parallel to this list. The numbers after the centre are
// flat, blend and straight; water leaves flat at 0, which keeps it out of the levelling.
const std::vector<Place>& Layout::places() {
  static const std::vector<Place> list{
      {"Ashgrove", "Town", town, townRadius, 50, 113},
      {"Millbrook", "Village", {40, 700}, 95, 50, 105},
      {"Kingsford", "Town", {640, 120}, 150, 50, 190},
      {"Hollow Farm", "Farm", {-620, -560}, 75, 50, 60},
      {"Lakeside Camp", "Camp", {-265, -402}, 14, 20, 30},
      {"Checkpoint", "Checkpoint", {40, -700}, 45, 40, 60},
      {"Radio Tower", "RadioTower", towerHill, 22, 35, 30},
      {"Ash Lake", "Lake", lake},
      {"Mirror Lake", "Lake", {720, -470}},
      {"Ash River", "River", {300, -150}},
  };
  return list;
}

const Place& Layout::place(const std::string& name) {
  for (const Place& p : places())
    if (p.name == name) return p;
  throw std::runtime_error("no place called " + name);
}

const std::vector<Lake>& Layout::lakes() {
  static const std::vector<Lake> list{{lake, lakeRadius, 1.25}, {place("Mirror Lake").centre, 110, 1.3}};
  return list;
}

// Each noise gets its own seed, so the layers don't repeat one another: seed 1 gives 4, 9, 14 and
// 17.
Layout::Layout(std::uint64_t seed)
    : seed_(seed), hills_(seed * 3 + 1), detail_(seed * 7 + 2), wobble_(seed * 11 + 3), relief_(seed * 13 + 4) {
  planRiver();
  for (const Place& p : places()) {
    // Water gets a 0 that nothing levels to, pushed all the same to keep the indexes in step with
    // places().
    double h = p.flat > 0 ? natural(p.centre.x, p.centre.z) : 0;
    // the tower's plateau is the hill's top, whichever way the hill leans
    if (p.kind == "RadioTower")
      for (double dz = -150; dz <= 150; dz += 8)
        for (double dx = -150; dx <= 150; dx += 8)
          if (std::hypot(dx, dz) <= 150) h = std::max(h, natural(p.centre.x + dx, p.centre.z + dz));
    flatHeights_.push_back(std::round(h));
  }
  planRoads();
  planBridges();
  shapeGround();
}

// The index comes from the address, so p must be an element of places() itself, not a copy.
double Layout::flatHeight(const Place& p) const {
  const auto& list = places();
  return flatHeights_[static_cast<std::size_t>(&p - list.data())];
}

// The river meanders between its course's bends and runs into both lakes.
void Layout::planRiver() {
  for (std::size_t leg = 1; leg < riverCourse.size(); ++leg) {
    P2 a = riverCourse[leg - 1], b = riverCourse[leg];
    double length = std::hypot(b.x - a.x, b.z - a.z), nx = -(b.z - a.z) / length, nz = (b.x - a.x) / length;
    int steps = static_cast<int>(std::ceil(length / 20));
    // Later legs skip their first point, which the leg before has already added. The sine brings
    // the swing to 0 at both ends, so the river passes exactly through each bend.
    for (int i = leg == 1 ? 0 : 1; i <= steps; ++i) {
      double t = static_cast<double>(i) / steps, swing = 14 * wobble_.fractal(t * 2 + static_cast<double>(leg) * 7, 3.5, 2) * std::sin(t * 3.14159265358979);
      river_.push_back({a.x + (b.x - a.x) * t + nx * swing, a.z + (b.z - a.z) * t + nz * swing});
    }
  }
  // The valley in natural() has faded to almost nothing at 256 m, so cutting the distance off
  // there leaves no visible step.
  riverIndex_ = SegmentIndex({&river_}, 256);
}

// Hills and valleys, the highest hill, the river's valley and the lake basins, before the places and
// the roads are levelled in. The ground near the crossroads town keeps the gentle relief it always had.
double Layout::natural(double x, double z) const {
  double h = 22 + 16 * hills_.fractal(x / 260, z / 260, 4) + 2.5 * detail_.fractal(x / 40, z / 40, 2);
  h += 10 * smoothstep(200, 500, std::max(z, -x));  // higher ground towards the north and west
  h += 26 * relief_.fractal(x / 380, z / 380, 3) * smoothstep(250, 500, std::hypot(x - town.x, z - town.z));
  double hill = std::hypot(x - towerHill.x, z - towerHill.z) / 240;
  h += 80 * std::exp(-hill * hill);
  double valley = riverIndex_.distance(x, z) / 90;
  // Pulls the ground up to 80% of the way towards 8.5 m: on the river's line, 30 m becomes 12.8 m.
  h += (waterLevel + 1.5 - h) * 0.8 * std::exp(-valley * valley);
  // the water's surface is the lakes' and the river's alone: elsewhere the ground stays above it
  h = std::max(h, waterLevel + 1.5);
  for (const Lake& l : lakes()) {
    // Dividing by the stretch turns the ellipse into a circle: a radius of 140 with stretch 1.25
    // reaches 175 m along x.
    double lx = (x - l.centre.x) / l.stretch, lz = z - l.centre.z, d = std::sqrt(lx * lx + lz * lz);
    double shore = smoothstep(l.radius - 30, l.radius + 60, d);
    h = (waterLevel - 5) + (h - (waterLevel - 5)) * shore;
  }
  return std::max(h, 1.0);
}

void Layout::planRoads() {
  // Appends one road. The bend fades to 0 at both ends of a leg, so legs meet at their waypoints,
  // and roads_.size() in the noise gives each road its own winding.
  auto trace = [&](const std::string& name, const std::vector<Waypoint>& way) {
    Road road{name, {}};
    for (std::size_t leg = 1; leg < way.size(); ++leg) {
      Waypoint a = way[leg - 1], b = way[leg];
      double length = std::hypot(b.at.x - a.at.x, b.at.z - a.at.z);
      int steps = static_cast<int>(std::ceil(length / 16));
      double nx = -(b.at.z - a.at.z) / length, nz = (b.at.x - a.at.x) / length;
      for (int i = leg == 1 ? 0 : 1; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps, s = t * length;
        P2 on{a.at.x + (b.at.x - a.at.x) * t, a.at.z + (b.at.z - a.at.z) * t};
        // straight through the places and over the river, winding between them
        double bend = 35 * wobble_.fractal(s / 113 + static_cast<double>(roads_.size()) * 10 + static_cast<double>(leg) * 3, 0.5, 2) *
                      smoothstep(a.straight, a.straight + 90, s) * smoothstep(b.straight, b.straight + 90, length - s) *
                      smoothstep(40, 100, riverIndex_.distance(on.x, on.z));
        road.points.push_back({on.x + nx * bend, on.z + nz * bend});
      }
    }
    roads_.push_back(std::move(road));
  };
  auto at = [](const std::string& name) { return place(name).centre; };
  auto straight = [](const std::string& name) { return place(name).straight; };
  // the point of a road nearest to a spot, where a side road leaves it
  auto junction = [&](std::size_t road, P2 near) {
    const auto& points = roads_[road].points;
    // Picks one of the road's own points, so the side road starts exactly on it.
    return *std::min_element(points.begin(), points.end(), [&](P2 a, P2 b) {
      return std::hypot(a.x - near.x, a.z - near.z) < std::hypot(b.x - near.x, b.z - near.z);
    });
  };
  const Waypoint ashgrove{town, straight("Ashgrove")};
  const P2 kingsford = at("Kingsford");
  trace("Road1", {ashgrove, {at("Millbrook"), straight("Millbrook")}, {{town.x, half}, 60}});
  // The extra waypoint lies 190 m short of Kingsford, the same as its straight distance, so that
  // whole leg runs without a bend.
  trace("Road2", {ashgrove, {{kingsford.x - 190, kingsford.z}, 0}, {kingsford, straight("Kingsford")}, {{half, kingsford.z}, 60}});
  trace("Road3", {ashgrove, {at("Checkpoint"), straight("Checkpoint")}, {{town.x, -half}, 60}});
  trace("Road4", {ashgrove, {{-half, town.z}, 60}});
  // junction() counts from 0 in the order of tracing: 3 is Road4 and 2 is Road3. Those must be
  // traced before the side roads that leave them.
  trace("Road5", {{junction(3, {-600, town.z}), 0}, {at("Hollow Farm"), straight("Hollow Farm")}});
  trace("Road6", {{junction(2, {town.x, -430}), 0}, {at("Lakeside Camp"), straight("Lakeside Camp")}});
  trace("Road7", {{junction(3, {-700, town.z}), 0}, {at("Radio Tower"), straight("Radio Tower")}});
  // Kingsford's grid: the main road is its middle street; two more across and four along
  const double across = 70, along = 70;
  // Seven roads exist by now, so size minus 6 numbers the streets from 1.
  for (double dz : {-across, across})
    trace("KingsfordStreet" + std::to_string(roads_.size() - 6),
          {{{kingsford.x - 1.5 * along, kingsford.z + dz}, 1e9}, {{kingsford.x + 1.5 * along, kingsford.z + dz}, 1e9}});
  for (double dx : {-1.5 * along, -0.5 * along, 0.5 * along, 1.5 * along})
    trace("KingsfordStreet" + std::to_string(roads_.size() - 6),
          {{{kingsford.x + dx, kingsford.z - across}, 1e9}, {{kingsford.x + dx, kingsford.z + across}, 1e9}});
  // Gathered only after the last road, since growing roads_ would move the point lists these
  // pointers refer to. The index copies the segments and keeps no pointer.
  std::vector<const std::vector<P2>*> lines;
  for (const Road& r : roads_) lines.push_back(&r.points);
  roadIndex_ = SegmentIndex(lines, 64);
}

// A deck over the river and its banks wherever a road crosses it.
void Layout::planBridges() {
  for (const Road& road : roads_)
    for (std::size_t i = 1; i < road.points.size(); ++i)
      for (std::size_t j = 1; j < river_.size(); ++j) {
        P2 a = road.points[i - 1], b = road.points[i], at;
        if (!crossing(a, b, river_[j - 1], river_[j], at)) continue;
        // a crossing on a bend of the river is found by both of its segments
        auto same = [&](const Bridge& other) { return std::hypot(other.from.x + other.to.x - 2 * at.x, other.from.z + other.to.z - 2 * at.z) < 2; };
        if (std::any_of(bridges_.begin(), bridges_.end(), same)) continue;
        // 12 + 18 = 30 m to each side of the crossing, a deck of 60 m along the road's direction.
        double dx = b.x - a.x, dz = b.z - a.z, length = std::hypot(dx, dz), reach = riverWidth / 2 + 18;
        bridges_.push_back({{at.x - dx / length * reach, at.z - dz / length * reach}, {at.x + dx / length * reach, at.z + dz / length * reach}});
      }
}

double Layout::distanceToRoad(double x, double z) const { return roadIndex_.distance(x, z); }

// Points 256 m or more from the river read 256.
double Layout::distanceToRiver(double x, double z) const { return riverIndex_.distance(x, z); }

bool Layout::inLake(double x, double z, double margin) const {
  for (const Lake& l : lakes()) {
    double lx = (x - l.centre.x) / l.stretch, lz = z - l.centre.z;
    // The margin is stretched too: 10 m becomes 12.5 m along x at a stretch of 1.25.
    if (std::sqrt(lx * lx + lz * lz) < l.radius + margin) return true;
  }
  return false;
}

bool Layout::inTown(double x, double z, double margin) const {
  return std::hypot(x - town.x, z - town.z) < townRadius + margin;
}

bool Layout::inPlace(double x, double z, double margin) const {
  for (const Place& p : places())
    if (p.flat > 0 && std::hypot(x - p.centre.x, z - p.centre.z) < p.flat + margin) return true;
  return false;
}

// Samples the natural ground every 4 m into a separate grid, so road smoothing never reads heights
// already reshaped. Roads, plateaus and the river bed are then applied in that order, each later
// step overruling the earlier ones.
void Layout::shapeGround() {
  const int n = resolution;
  const double spacing = size / (n - 1);
  std::vector<double> ground(static_cast<std::size_t>(n * n));
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) ground[static_cast<std::size_t>(j * n + i)] = natural(-half + i * spacing, -half + j * spacing);
  auto levelled = [&](double x, double z, double h, double reach) {
    for (std::size_t k = 0; k < places().size(); ++k) {
      const Place& p = places()[k];
      if (p.flat > 0) h += (flatHeights_[k] - h) * (1 - smoothstep(p.flat, p.flat + reach, std::hypot(x - p.centre.x, z - p.centre.z)));
    }
    return h;
  };
  // a road follows the ground smoothed along its course, rising to the places' plateaus
  auto roadHeight = [&](int i, int j) {
    double sum = 0, weight = 0;
    for (int dz = -6; dz <= 6; ++dz)
      for (int dx = -6; dx <= 6; ++dx) {
        // The 13 by 13 samples lie 8 m apart and reach 48 m each way; the centre weighs 1, its
        // direct neighbours 0.5.
        double w = 1.0 / (1 + dx * dx + dz * dz);
        int si = std::clamp(i + dx * 2, 0, n - 1), sj = std::clamp(j + dz * 2, 0, n - 1);
        sum += ground[static_cast<std::size_t>(sj * n + si)] * w;
        weight += w;
      }
    return std::max(levelled(-half + i * spacing, -half + j * spacing, sum / weight, 90), waterLevel + 2);
  };
  heights_.assign(ground.size(), 0);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      double x = -half + i * spacing, z = -half + j * spacing;
      double h = ground[static_cast<std::size_t>(j * n + i)];
      double road = distanceToRoad(x, z);
      // Full road height up to 6 m from the centre line, gone at 32 m, well within the road
      // index's 64 m.
      if (road < roadWidth + 24) h += (roadHeight(i, j) - h) * (1 - smoothstep(roadWidth * 0.5 + 2, roadWidth + 24, road));
      for (std::size_t k = 0; k < places().size(); ++k) {
        const Place& p = places()[k];
        if (p.flat > 0) h += (flatHeights_[k] - h) * (1 - smoothstep(p.flat, p.flat + p.blend, std::hypot(x - p.centre.x, z - p.centre.z)));
      }
      // the river's bed, under the bridges too
      double bed = waterLevel - 2.5;
      // The bed is flat at 4.5 m up to 10 m from the river's line and ends at 20 m; min() lets it
      // only lower the ground.
      h = std::min(h, bed + (h - bed) * smoothstep(riverWidth / 2 - 2, riverWidth / 2 + 8, distanceToRiver(x, z)));
      heights_[static_cast<std::size_t>(j * n + i)] = round5(std::clamp(h / heightScale, 0.0, 1.0));
    }
}

double Layout::groundAt(double x, double z) const {
  const int n = resolution;
  double u = std::clamp((x + half) / size, 0.0, 1.0) * (n - 1), v = std::clamp((z + half) / size, 0.0, 1.0) * (n - 1);
  // Stopping at the last but one sample keeps x0 + 1 in range: the far edge, u = 512, becomes x0 =
  // 511 with fx = 1.
  int x0 = std::min(static_cast<int>(u), n - 2), z0 = std::min(static_cast<int>(v), n - 2);
  double fx = u - x0, fz = v - z0;
  auto h = [&](int i, int j) { return heights_[static_cast<std::size_t>(j * n + i)]; };
  double a = h(x0, z0) + (h(x0 + 1, z0) - h(x0, z0)) * fx;
  double b = h(x0, z0 + 1) + (h(x0 + 1, z0 + 1) - h(x0, z0 + 1)) * fx;
  return (a + (b - a) * fz) * heightScale;
}

// Steepness in degrees from height differences over 4 m along each axis; a 4 m rise along one
// reads 45.
double Layout::slopeAt(double x, double z) const {
  double dx = groundAt(x + 2, z) - groundAt(x - 2, z), dz = groundAt(x, z + 2) - groundAt(x, z - 2);
  return std::atan(std::hypot(dx, dz) / 4) * 180 / 3.14159265358979;
}

P2 Layout::highestPoint() const {
  auto top = std::max_element(heights_.begin(), heights_.end());
  auto index = static_cast<int>(top - heights_.begin());
  const double spacing = size / (resolution - 1);
  // Undoes the row-major index j * n + i; among equal heights the first one stored wins.
  return {-half + (index % resolution) * spacing, -half + (index / resolution) * spacing};
}

}  // namespace worldgen
