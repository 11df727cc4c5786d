/*
 * Keeps a terrain's heights readable at any point and makes its meshes from them. The ground mesh
 * and sampleHeight both go through heightAt, so they share one source of heights; rebuild must run
 * again after a change for the mesh to follow.
 */
#include "engine/render/terrain.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/render/mesh_renderer.h"

namespace engine {

// Blends the four samples around the point. With 65 samples, u = 0.51 gives x = 32.64: column 32
// and 0.64 of the way to 33. At u = 1 the column is held to 63 with a share of 1, so its neighbour
// 64 still exists.
float Terrain::heightAt(float u, float v) const {
  int n = resolution;
  if (n < 2 || heights.size() < static_cast<std::size_t>(n) * static_cast<std::size_t>(n)) return 0;
  float x = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(n - 1), z = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(n - 1);
  int x0 = std::min(static_cast<int>(x), n - 2), z0 = std::min(static_cast<int>(z), n - 2);
  float fx = x - static_cast<float>(x0), fz = z - static_cast<float>(z0);
  auto h = [&](int i, int j) { return heights[static_cast<std::size_t>(j * n + i)]; };
  float a = h(x0, z0) + (h(x0 + 1, z0) - h(x0, z0)) * fx;
  float b = h(x0, z0 + 1) + (h(x0 + 1, z0 + 1) - h(x0, z0 + 1)) * fx;
  return a + (b - a) * fz;
}

// Uses the object's position only, not its rotation or scale.
float Terrain::sampleHeight(Vec3 p) const {
  Vec3 o = object().position();
  float u = size.x > 0 ? (p.x - o.x) / size.x : 0, v = size.z > 0 ? (p.z - o.z) / size.z : 0;
  return o.y + heightAt(u, v) * size.y;
}

float Terrain::grassAt(int x, int z) const {
  std::size_t i = static_cast<std::size_t>(z) * static_cast<std::size_t>(resolution) + static_cast<std::size_t>(x);
  return i < grassAmount.size() ? std::clamp(grassAmount[i], 0.0f, 1.0f) : 1.0f;
}

void Terrain::rebuild() {
  MeshFilter* filter = get<MeshFilter>() ? get<MeshFilter>() : object().add<MeshFilter>();
  if (!get<MeshRenderer>()) object().add<MeshRenderer>()->material().color = {0.33f, 0.5f, 0.24f, 1};
  filter->mesh = Mesh::terrain(std::max(2, resolution), size, [this](float u, float v) { return heightAt(u, v); });

  auto tile = std::make_shared<Mesh>();
  // A fixed seed gives the same tile at every rebuild with the same settings.
  std::minstd_rand random(977);
  std::uniform_real_distribution<float> unit(0, 1);
  float area = std::max(size.x * size.z, 1.0f);
  // The total is shared out by area: 40000 blades over 200 x 200 give an 8 x 8 tile 64 blades.
  int blades = std::clamp(static_cast<int>(static_cast<float>(grassBlades) * grassTileSize * grassTileSize / area), 0,
                          maxBladesPerTile);
  for (int i = 0; i < blades; ++i) {
    Vec3 base{unit(random) * grassTileSize, 0, unit(random) * grassTileSize};
    // evenly spread ranks in order, jittered within their step, so any density keeps blades spread over the tile
    float rank = (static_cast<float>(i) + unit(random)) / static_cast<float>(blades), turn = unit(random) * 6.2832f;
    float height = 0.35f + 0.3f * unit(random), half = 0.05f;
    Vec3 side{std::cos(turn) * half, 0, std::sin(turn) * half};
    Vec3 normal = Vec3{-side.z, 0, side.x}.normalized();
    auto base0 = static_cast<std::uint32_t>(tile->vertices.size());
    tile->vertices.push_back({base - side, normal, {rank, 0}});
    tile->vertices.push_back({base + side, normal, {rank, 0}});
    tile->vertices.push_back({base + Vec3{0, height, 0}, normal, {rank, 1}});
    for (std::uint32_t k = 0; k < 3; ++k) tile->indices.push_back(base0 + k);
  }
  tile->changed();
  // A new mesh replaces the old one, so holders of the previous tile keep it intact.
  grassTile_ = std::move(tile);
  ++version_;
}

}  // namespace engine
