#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "common/color.h"
#include "common/vec.h"
#include "engine/core/behaviour.h"
#include "engine/render/bounds.h"
#include "engine/render/mesh.h"

namespace engine {

// A heightfield ground with waving grass. Its corner is at the object's position and it
// spans `size` (x and z; y is the height of a sample of 1). Heights are `resolution` x
// `resolution` samples in [0, 1], rows along z; none means flat. `grassAmount`, on the same
// samples, says how much grass grows there (0 to 1; none: everywhere). The grass ("detail")
// shows within detailObjectDistance of the camera, fading out towards it, at
// detailObjectDensity (0 to 1) of its full count, and waves by the three waving-grass
// settings. The object's MeshFilter and MeshRenderer (added when missing) draw the ground, in
// chunks a renderer culls one by one.
class Terrain : public Behaviour {
 public:
  int resolution = 65;
  Vec3 size{200, 10, 200};
  std::vector<float> heights;
  std::vector<float> grassAmount;
  float detailObjectDensity = 1;
  float detailObjectDistance = 60;
  float wavingGrassSpeed = 0.5f;
  float wavingGrassStrength = 0.5f;
  float wavingGrassAmount = 0.5f;
  Color grassColor{0.4f, 0.62f, 0.25f, 1};
  int grassBlades = 40000;  // at full density over the whole terrain

  template <class R>
  static void reflect(R& r) {
    r.field("resolution", &Terrain::resolution)
        .field("size", &Terrain::size)
        .field("heights", &Terrain::heights)
        .field("grassAmount", &Terrain::grassAmount)
        .field("detailObjectDensity", &Terrain::detailObjectDensity)
        .field("detailObjectDistance", &Terrain::detailObjectDistance)
        .field("wavingGrassSpeed", &Terrain::wavingGrassSpeed)
        .field("wavingGrassStrength", &Terrain::wavingGrassStrength)
        .field("wavingGrassAmount", &Terrain::wavingGrassAmount)
        .field("grassColor", &Terrain::grassColor)
        .field("grassBlades", &Terrain::grassBlades);
  }

  void awake() override { rebuild(); }
  // Remakes the ground mesh and the grass after heights or size change.
  void rebuild();
  // Ground height (world y) under a world point; the nearest edge outside the terrain.
  float sampleHeight(Vec3 worldPoint) const;
  // Grass grows from one tile of blades repeated over the ground, so only the tiles near the
  // camera cost anything. Blades are triangles in the tile's own space (x and z from 0 to
  // grassTileSize, y the height above the ground): base left, base right, tip; each vertex's
  // uv.x is the blade's rank in [0, 1) (density keeps ranks below it) and uv.y 1 at the tip.
  // Blades come in order of rank, so a density is drawn by its share of the tile's first blades.
  static constexpr float grassTileSize = 8;
  static constexpr int maxBladesPerTile = 6000;
  const std::shared_ptr<const Mesh>& grassTile() const { return grassTile_; }
  // Grass amount of a sample, 1 where none is given.
  float grassAt(int x, int z) const;
  // Changes whenever rebuild runs, for copies of the heights kept elsewhere (on the GPU).
  std::uint64_t version() const { return version_; }

 private:
  float heightAt(float u, float v) const;
  std::shared_ptr<const Mesh> grassTile_;
  std::uint64_t version_ = 0;
};

}  // namespace engine
