/*
 * Builds mesh geometry: the shared primitive shapes and chunked terrain, both with coarser levels
 * of detail where useful. The shape helpers only fill in vertices and indices, and changed() then
 * completes a mesh with its bounds and a new version, so it has to run after the last edit.
 * Coarser levels live in the same vertex and index arrays as the full mesh, as further index
 * ranges, and lodAt() picks between them by distance.
 */
#include "engine/render/mesh.h"

#include <array>
#include <cmath>

#include "common/mathf.h"

namespace engine {
namespace {

// One counter serves all meshes, so no two calls to changed() give the same version, even on
// different meshes. The first is 1, which leaves 0 free to mean "nothing uploaded yet", as in the
// renderer's GpuMesh.
std::uint64_t nextVersion() {
  static std::uint64_t v = 0;
  return ++v;
}

// Corners run in order around the quad, split along a-c. Each quad has four vertices of its own,
// so neighbouring faces keep separate flat normals.
void addQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, {0, 0}});
  m.vertices.push_back({b, n, {0, 1}});
  m.vertices.push_back({c, n, {1, 1}});
  m.vertices.push_back({d, n, {1, 0}});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

Mesh box() {
  Mesh m;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-1.0f, 1.0f}) {
      // Places w on the face's axis and u, v on the next two, wrapping round: for axis 1, w goes
      // to y, u to z and v to x.
      auto pick = [&](float u, float v, float w) {
        std::array<float, 3> p{};
        p[static_cast<std::size_t>(axis)] = w;
        p[static_cast<std::size_t>((axis + 1) % 3)] = u;
        p[static_cast<std::size_t>((axis + 2) % 3)] = v;
        return Vec3{p[0], p[1], p[2]};
      };
      Vec3 n = pick(0, 0, s);
      addQuad(m, pick(-h, -h, s * h), pick(-h, h, s * h), pick(h, h, s * h), pick(h, -h, s * h), n);
    }
  return m;
}

// A surface of revolution about y: `profile(t)` gives (radius, y) for t in [0, 1] from bottom to top.
Mesh lathe(int rings, int segments, const std::function<Vec2(float)>& profile) {
  Mesh m;
  for (int r = 0; r <= rings; ++r) {
    float t = static_cast<float>(r) / static_cast<float>(rings);
    Vec2 p = profile(t);
    // One column more than there are segments: the last repeats the first's position with u = 1,
    // so a texture closes round the seam instead of running backwards. Normals stay zero here, and
    // the caller must set them.
    for (int s = 0; s <= segments; ++s) {
      float a = static_cast<float>(s) / static_cast<float>(segments) * 2 * mathf::pi;
      m.vertices.push_back({{std::cos(a) * p.x, p.y, std::sin(a) * p.x}, {}, {static_cast<float>(s) / segments, t}});
    }
  }
  auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      std::uint32_t a = r * row + s, b = a + row;
      for (std::uint32_t i : {a, b, b + 1, a, b + 1, a + 1}) m.indices.push_back(i);
    }
  return m;
}

// `fine` (one submesh) with coarser copies appended as its levels of detail.
Mesh withLevels(Mesh fine, const std::vector<Mesh>& coarser, float lodDistance) {
  for (const Mesh& c : coarser) {
    // Both offsets must be read before the arrays grow. The coarse mesh's indices count from its
    // own first vertex, so each is shifted by base to reach its appended copy.
    auto base = static_cast<std::uint32_t>(fine.vertices.size());
    auto first = static_cast<std::uint32_t>(fine.indices.size());
    fine.vertices.insert(fine.vertices.end(), c.vertices.begin(), c.vertices.end());
    for (std::uint32_t i : c.indices) fine.indices.push_back(base + i);
    fine.lods.push_back({{first, static_cast<std::uint32_t>(c.indices.size())}});
  }
  fine.lodDistance = lodDistance;
  return fine;
}

Mesh sphere(int rings, int segments) {
  Mesh m = lathe(rings, segments, [](float t) {
    float phi = (t - 0.5f) * mathf::pi;
    return Vec2{0.5f * std::cos(phi), 0.5f * std::sin(phi)};
  });
  for (Vertex& v : m.vertices) v.normal = v.position.normalized();
  return m;
}

Mesh capsule(int rings, int segments) {
  // Two half-spheres of radius 0.5 joined by a 1-high cylinder.
  Mesh m = lathe(rings, segments, [](float t) {
    // From -90 degrees at the bottom to 90 at the top, which shrinks the first and last rows to
    // the poles.
    float phi = (t - 0.5f) * mathf::pi;
    float y = 0.5f * std::sin(phi);
    // Rows below t = 0.5 move down by half and the others up, so the shape spans y from -1 to 1.
    // No row lies in between: the band of quads joining the two halves is the straight wall.
    return Vec2{0.5f * std::cos(phi), y + (t < 0.5f ? -0.5f : 0.5f)};
  });
  for (Vertex& v : m.vertices) {
    // Normals point away from the centre of the vertex's own half-sphere, not from the origin.
    Vec3 centre{0, v.position.y > 0 ? 0.5f : -0.5f, 0};
    v.normal = (v.position - centre).normalized();
  }
  return m;
}

Mesh cylinder() {
  Mesh m = lathe(1, 18, [](float t) { return Vec2{0.5f, t * 2 - 1}; });
  // This must come before the caps are added, as it would flatten their vertical normals.
  for (Vertex& v : m.vertices) v.normal = Vec3{v.position.x, 0, v.position.z}.normalized();
  for (float y : {-1.0f, 1.0f}) {
    auto centre = static_cast<std::uint32_t>(m.vertices.size());
    // The caps need their own vertices, since at the rim the wall's normals point sideways. Here y
    // is also the unit normal, being -1 or 1.
    m.vertices.push_back({{0, y, 0}, {0, y, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= 18; ++s) {
      float a = static_cast<float>(s) / 18 * 2 * mathf::pi;
      m.vertices.push_back({{std::cos(a) * 0.5f, y, std::sin(a) * 0.5f}, {0, y, 0}, {0, 0}});
    }
    for (std::uint32_t s = 0; s < 18; ++s)
      for (std::uint32_t i : {centre, centre + 1 + s, centre + 2 + s}) m.indices.push_back(i);
  }
  return m;
}

Mesh plane(float size, Vec3 normal) {
  Mesh m;
  float h = size / 2;
  // Handles two orientations: flat in xz when the normal has a y part, otherwise upright in xy.
  if (normal.y != 0)
    addQuad(m, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, normal);
  else
    addQuad(m, {-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}, normal);
  return m;
}

}  // namespace

// To be called after editing the arrays. Submeshes are filled in only when there are none, as one
// range over all indices; an existing list is kept, so code that adds or removes indices has to
// update it.
void Mesh::changed() {
  if (submeshes.empty()) submeshes.push_back({0, static_cast<std::uint32_t>(indices.size())});
  if (vertices.empty()) {
    bounds_ = {};
  } else {
    bounds_ = {vertices[0].position, vertices[0].position};
    for (const Vertex& v : vertices) {
      bounds_.min = Vec3::min(bounds_.min, v.position);
      bounds_.max = Vec3::max(bounds_.max, v.position);
    }
  }
  version_ = nextVersion();
}

void Mesh::recalculateNormals() {
  for (Vertex& v : vertices) v.normal = {};
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
    // The cross product's length is twice the triangle's area, so leaving it unnormalised lets
    // large triangles weigh more in the shared vertices.
    Vec3 n = Vec3::cross(b.position - a.position, c.position - a.position);
    a.normal += n;
    b.normal += n;
    c.normal += n;
  }
  for (Vertex& v : vertices) {
    v.normal = v.normal.normalized();
    if (v.normal.y < 0) v.normal = -v.normal;  // heightfields face up whatever the winding
  }
}

std::shared_ptr<const Mesh> Mesh::primitive(PrimitiveType type) {
  // Built once, on first use, then shared by all callers. The array is indexed by the enum's
  // value, so its order must match PrimitiveType. changed() runs before the mesh becomes const.
  static const std::array<std::shared_ptr<const Mesh>, 6> meshes = [] {
    auto make = [](Mesh m) {
      m.changed();
      return std::make_shared<const Mesh>(std::move(m));
    };
    // Round shapes far off in their own sizes (a tree's crown across the town) cover a few pixels
    // with hundreds of triangles, each of which costs a software renderer as much as many pixels.
    return std::array<std::shared_ptr<const Mesh>, 6>{make(box()),
                                                      make(withLevels(sphere(12, 18), {sphere(8, 10), sphere(6, 8)}, 40)),
                                                      make(withLevels(capsule(16, 18), {capsule(8, 10), capsule(6, 8)}, 40)),
                                                      make(cylinder()),
                                                      make(plane(10, Vec3::up())), make(plane(1, Vec3::back()))};
  }();
  return meshes[static_cast<std::size_t>(type)];
}

// Samples height(u, v) with both in 0..1 on a square grid starting at the origin corner, then cuts
// the grid into chunks, one submesh each. With resolution 65 and 32 quads per chunk, that makes 2
// by 2 chunks. Resolution is at least 2, giving one quad.
std::shared_ptr<Mesh> Mesh::terrain(int resolution, Vec3 size, const std::function<float(float, float)>& height,
                                    int chunkQuads) {
  auto m = std::make_shared<Mesh>();
  int n = std::max(2, resolution);
  float step = 1.0f / static_cast<float>(n - 1);
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      float u = static_cast<float>(x) * step, v = static_cast<float>(z) * step;
      m->vertices.push_back({{u * size.x, height(u, v) * size.y, v * size.z}, {}, {u * 8, v * 8}});
    }
  auto un = static_cast<std::uint32_t>(n);
  auto chunk = static_cast<std::uint32_t>(std::max(1, chunkQuads));
  for (std::uint32_t cz = 0; cz + 1 < un; cz += chunk)
    for (std::uint32_t cx = 0; cx + 1 < un; cx += chunk) {
      auto first = static_cast<std::uint32_t>(m->indices.size());
      Bounds box{m->vertices[cz * un + cx].position, m->vertices[cz * un + cx].position};
      for (std::uint32_t z = cz; z < std::min(cz + chunk, un - 1); ++z)
        for (std::uint32_t x = cx; x < std::min(cx + chunk, un - 1); ++x) {
          std::uint32_t a = z * un + x, b = a + un;
          for (std::uint32_t i : {a, b, b + 1, a, b + 1, a + 1}) {
            m->indices.push_back(i);
            box.min = Vec3::min(box.min, m->vertices[i].position);
            box.max = Vec3::max(box.max, m->vertices[i].position);
          }
        }
      // Submeshes and their bounds are pushed in step, so one index serves both.
      m->submeshes.push_back({first, static_cast<std::uint32_t>(m->indices.size()) - first});
      m->submeshBounds.push_back(box);
    }
  m->recalculateNormals();  // of the full surface alone: the skirts below keep the normals of their edge

  // coarser levels (every 2nd and every 4th sample), and a skirt below each chunk edge
  float quad = size.x / static_cast<float>(n - 1), skirt = quad * 2;
  // Maps a surface vertex to its lowered copy, shared between chunks and levels. 0 can mean "none
  // yet" because copies are numbered after the whole grid. Only grid indices may be passed to
  // lowered().
  std::vector<std::uint32_t> below(m->vertices.size(), 0);
  auto lowered = [&](std::uint32_t i) {
    if (!below[i]) {
      // A copy, not a reference, because push_back may move the array.
      Vertex v = m->vertices[i];
      v.position.y -= skirt;
      below[i] = static_cast<std::uint32_t>(m->vertices.size());
      m->vertices.push_back(v);
    }
    return below[i];
  };
  // A level coarser than a chunk is left out: chunks of 3 quads get only the step of 2, chunks of
  // 1 none. Chunks are visited in the same order as above, so a submesh index means the same chunk
  // at each level.
  for (std::uint32_t every = 2; every <= std::min(chunk, 4u) && every < un; every *= 2) {
    std::vector<SubMesh>& level = m->lods.emplace_back();
    for (std::uint32_t cz = 0; cz + 1 < un; cz += chunk)
      for (std::uint32_t cx = 0; cx + 1 < un; cx += chunk) {
        auto first = static_cast<std::uint32_t>(m->indices.size());
        std::uint32_t ez = std::min(cz + chunk, un - 1), ex = std::min(cx + chunk, un - 1);
        // Clamping to the chunk's last row and column lets steps that do not divide it end in a
        // narrower cell: with 3 quads and a step of 2, the columns are 0, 2 and 3.
        auto at = [&](std::uint32_t x, std::uint32_t z) { return std::min(z, ez) * un + std::min(x, ex); };
        for (std::uint32_t z = cz; z < ez; z += every)
          for (std::uint32_t x = cx; x < ex; x += every) {
            std::uint32_t a = at(x, z), b = at(x, z + every), c = at(x + every, z + every), d = at(x + every, z);
            for (std::uint32_t i : {a, b, c, a, c, d}) m->indices.push_back(i);
          }
        // a skirt below each edge
        auto hang = [&](std::uint32_t p, std::uint32_t q) {
          std::uint32_t pb = lowered(p), qb = lowered(q);
          for (std::uint32_t i : {p, pb, qb, p, qb, q}) m->indices.push_back(i);
        };
        for (std::uint32_t x = cx; x < ex; x += every) {
          hang(at(x + every, cz), at(x, cz));
          hang(at(x, ez), at(x + every, ez));
        }
        for (std::uint32_t z = cz; z < ez; z += every) {
          hang(at(cx, z), at(cx, z + every));
          hang(at(ex, z + every), at(ex, z));
        }
        level.push_back({first, static_cast<std::uint32_t>(m->indices.size()) - first});
      }
  }
  // With quads 4 units wide, skirts hang 8 down and the levels change every 100 units.
  m->lodDistance = quad * 25;
  m->changed();
  return m;
}

// 0 is the full mesh and k stands for lods[k - 1]. With a lodDistance of 40, distance 39 gives 0
// and 100 gives 2; beyond the last level the result stays at the coarsest.
std::size_t Mesh::lodAt(float distance) const {
  if (lods.empty() || lodDistance <= 0) return 0;
  return std::min(lods.size(), static_cast<std::size_t>(std::max(0.0f, distance / lodDistance)));
}

}  // namespace engine
