/*
 * Turns static triangles into a tiled Detour navigation mesh by way of Recast, and stores baked
 * meshes on disk under a hash of their inputs. buildNavMesh looks for a stored mesh first and
 * otherwise runs a TileBake to its end. A TileBake sorts the triangles into tiles in its
 * constructor; worker threads and the calling thread then claim tiles from one atomic counter and
 * record finished ones under a mutex. Its finish gathers the non-empty tiles, assembles the mesh
 * and writes the cache file. rebuildNavMeshTiles replaces single tiles of a live mesh through the
 * same buildTile.
 */
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <fstream>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <sched.h>
#include <thread>
#include <unistd.h>

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/navigation/navigation_world.h"

namespace engine {

namespace {

// Opens the cache file and is hashed into the key too, so changing it gives every mesh a new file
// name and makes stored files unreadable.
constexpr char cacheMagic[8] = {'A', 'G', 'N', 'A', 'V', '0', '0', '1'};

// 64-bit FNV-1a over raw memory. The result depends on the order of the calls, and value() hashes
// an object's bytes as they lie, padding included.
struct Hasher {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* data, std::size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
};

// Covers the settings and geometry that shape the result. A field added to NavMeshBuildSettings
// must be hashed here as well, or a mesh baked with another value would be loaded. The constants
// inside buildTile are not part of the key; changing them needs a new cacheMagic to retire stored
// meshes.
std::uint64_t keyOf(const TriangleSoup& soup, const NavMeshBuildSettings& s) {
  Hasher h;
  h.bytes(cacheMagic, sizeof cacheMagic);
  for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight}) h.value(f);
  h.value(s.tileCells);
  for (const TriangleSoup::Volume& v : soup.volumes) {
    h.bytes(v.footprint.data(), v.footprint.size() * sizeof(Vec2));
    h.value(v.minY);
    h.value(v.maxY);
  }
  h.bytes(soup.vertices.data(), soup.vertices.size() * sizeof(Vec3));
  h.bytes(soup.indices.data(), soup.indices.size() * sizeof(int));
  return h.h;
}

// Tiles read from a cache leave x and z at 0: Detour takes a tile's place from the header inside
// `bytes`.
struct TileData {
  int x = 0, z = 0;
  std::vector<unsigned char> bytes;
};

// The tile raster on the ground plane: its origin, the side of a tile in world units and the
// number of tiles along x and z.
struct Grid {
  float minX, minZ, tileWorld;
  int width, depth;
};

// One tile through Recast's pipeline, into Detour tile data (empty when nothing is walkable).
std::vector<unsigned char> buildTile(const TriangleSoup& soup, const std::vector<int>& tris, const NavMeshBuildSettings& s,
                                     const Grid& g, int tx, int tz, float minY, float maxY) {
  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentSlope;
  // Height and radius round up and climb rounds down, so the voxel agent is no smaller and climbs
  // no higher than the real one. With the defaults this gives 10 cells of height, 2 of climb and 2
  // of radius.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region areas count cells: at a cell size of 0.25, 8 * 8 cells are a patch of 2 by 2 units.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = s.tileCells;
  // The extra ring lets erosion and region building see the geometry just outside the tile, so
  // that neighbours agree along their shared edge. With the defaults it is 2 + 3 = 5 cells, and
  // the field is 64 + 10 = 74 cells wide. TileBake and rebuildNavMeshTiles compute the same border
  // when they choose triangles; the three must stay equal.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  // The box is the tile plus its border: with tiles of 16 units, a border of 1.25 and minX 0, tile
  // 1 spans x from 14.75 to 33.25.
  cfg.bmin[0] = g.minX + tx * g.tileWorld - cfg.borderSize * cfg.cs;
  cfg.bmin[1] = minY;
  cfg.bmin[2] = g.minZ + tz * g.tileWorld - cfg.borderSize * cfg.cs;
  cfg.bmax[0] = g.minX + (tx + 1) * g.tileWorld + cfg.borderSize * cfg.cs;
  cfg.bmax[1] = maxY;
  cfg.bmax[2] = g.minZ + (tz + 1) * g.tileWorld + cfg.borderSize * cfg.cs;

  // Recast's objects are held with their own free functions, so the early returns below release
  // them.
  std::unique_ptr<rcHeightfield, void (*)(rcHeightfield*)> solid(rcAllocHeightfield(), rcFreeHeightField);
  if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return {};
  // Recast reads the vertices as one flat float array, which relies on Vec3 being three packed
  // floats.
  const float* verts = &soup.vertices[0].x;
  int nverts = static_cast<int>(soup.vertices.size());
  std::vector<int> indices;
  indices.reserve(tris.size() * 3);
  for (int t : tris)
    for (int k = 0; k < 3; ++k) indices.push_back(soup.indices[static_cast<std::size_t>(t) * 3 + k]);
  int ntris = static_cast<int>(tris.size());
  // Area 0 is Recast's null area. Triangles too steep to walk on keep it but are still rasterized,
  // so they block the way.
  std::vector<unsigned char> areas(tris.size(), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, indices.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nverts, indices.data(), areas.data(), ntris, *solid, cfg.walkableClimb)) return {};
  // The filters depend on their order: low steps are first made walkable, then ledges and spans
  // without headroom are taken away again.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, void (*)(rcCompactHeightfield*)> chf(rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return {};
  // The compact field replaces the solid one, whose memory is given back before the remaining
  // stages.
  solid.reset();
  // the inside of a solid shape is no floor; its top stays walkable
  for (const TriangleSoup::Volume& v : soup.volumes) {
    // A footprint is flat, so its second coordinate becomes z here.
    std::vector<float> poly;
    for (Vec2 p : v.footprint) poly.insert(poly.end(), {p.x, v.minY, p.y});
    // Nine floats are three points, the least that makes a polygon. The cleared range ends two
    // cells below the top so that the top surface survives: with the defaults, a volume from 0 to
    // 3 is cleared from -0.4 to 2.6.
    if (poly.size() >= 9)
      rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(v.footprint.size()), v.minY - s.agentClimb,
                           v.maxY - 2 * cfg.ch, RC_NULL_AREA, *chf);
  }
  // Erosion comes after the volumes are cleared, so that the agent's radius is kept from them as
  // well as from other edges.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
  if (!rcBuildDistanceField(&ctx, *chf)) return {};
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};
  std::unique_ptr<rcContourSet, void (*)(rcContourSet*)> cset(rcAllocContourSet(), rcFreeContourSet);
  if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) || cset->nconts == 0) return {};
  std::unique_ptr<rcPolyMesh, void (*)(rcPolyMesh*)> pmesh(rcAllocPolyMesh(), rcFreePolyMesh);
  if (!rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) || pmesh->npolys == 0) return {};
  std::unique_ptr<rcPolyMeshDetail, void (*)(rcPolyMeshDetail*)> dmesh(rcAllocPolyMeshDetail(), rcFreePolyMeshDetail);
  if (!rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) return {};
  for (int i = 0; i < pmesh->npolys; ++i) {
    // everything walkable is area 0, "Walkable"; a polygon's flags carry its area bit
    pmesh->areas[i] = 0;
    // Detour's filter passes a polygon only when its flags share a bit with the include flags;
    // with flags of 0 no query would find it.
    pmesh->flags[i] = 1;
  }

  dtNavMeshCreateParams p{};
  p.verts = pmesh->verts;
  p.vertCount = pmesh->nverts;
  p.polys = pmesh->polys;
  p.polyAreas = pmesh->areas;
  p.polyFlags = pmesh->flags;
  p.polyCount = pmesh->npolys;
  p.nvp = pmesh->nvp;
  p.detailMeshes = dmesh->meshes;
  p.detailVerts = dmesh->verts;
  p.detailVertsCount = dmesh->nverts;
  p.detailTris = dmesh->tris;
  p.detailTriCount = dmesh->ntris;
  // Detour wants the agent's sizes in world units here, not in the cells used by cfg.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentClimb;
  // Detour's tile y is the index along world z.
  p.tileX = tx;
  p.tileY = tz;
  // Building the contours took the border off the bounds, so this box is the tile proper and
  // adjoining tiles meet at their edges.
  rcVcopy(p.bmin, pmesh->bmin);
  rcVcopy(p.bmax, pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return {};
  // The copy frees callers from Detour's allocator: tiles can be moved between containers and
  // written to disk like other vectors.
  std::vector<unsigned char> out(data, data + size);
  dtFree(data);
  return out;
}

// Builds a mesh from finished tiles, or returns null if Detour refuses any of them; a partly
// filled mesh is never returned.
NavMeshPtr assemble(const dtNavMeshParams& params, std::vector<TileData>& tiles) {
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) return nullptr;
  for (TileData& t : tiles) {
    // The buffer must come from dtAlloc, because DT_TILE_FREE_DATA makes the mesh release it with
    // Detour's own free function.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(t.bytes.size()), DT_ALLOC_PERM));
    std::memcpy(data, t.bytes.data(), t.bytes.size());
    if (dtStatusFailed(mesh->addTile(data, static_cast<int>(t.bytes.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
      // A refused tile does not pass to the mesh, so its buffer is still ours to free.
      dtFree(data);
      return nullptr;
    }
  }
  return mesh;
}

// The key is padded to 16 hex digits: 255 gives navmesh-00000000000000ff.bin. A shipped mesh and a
// cached one share this name.
std::string fileNameOf(std::uint64_t key) {
  char name[40];
  std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
  return name;
}

std::string cachePath(const std::string& folder, std::uint64_t key) {
  return (std::filesystem::path(folder) / fileNameOf(key)).string();
}

std::uint64_t checksum(const dtNavMeshParams& params, const std::vector<TileData>& tiles) {
  Hasher h;
  h.value(params);
  for (const TileData& t : tiles) h.bytes(t.bytes.data(), t.bytes.size());
  return h.h;
}

// Only a regular file can be a cache: anything else at its path (a folder) counts as none.
bool isCacheFile(const std::string& path) {
  // The error code overload makes a missing or unreadable path answer false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// The cached tiles for `key`, or false when there is no sound cache file.
bool readCache(const std::string& path, std::uint64_t key, dtNavMeshParams& params, std::vector<TileData>& tiles) {
  if (!isCacheFile(path)) return false;
  std::error_code ec;
  auto fileSize = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  if (ec || !in) return false;
  char magic[8];
  std::uint64_t storedKey = 0, storedSum = 0;
  std::uint32_t count = 0;
  // The layout is magic, key, mesh parameters and tile count, then a size and the bytes for each
  // tile, then the checksum, all in the machine's own byte order. It must match writeCache. On
  // false, `params` and `tiles` may be partly filled and are not to be used.
  in.read(magic, 8).read(reinterpret_cast<char*>(&storedKey), 8).read(reinterpret_cast<char*>(&params), sizeof params);
  in.read(reinterpret_cast<char*>(&count), 4);
  if (!in || std::memcmp(magic, cacheMagic, 8) != 0 || storedKey != key || count > 1u << 22) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t size = 0;
    in.read(reinterpret_cast<char*>(&size), 4);
    // No tile can be larger than the file that holds it, so a damaged size is turned down before
    // it leads to a huge allocation.
    if (!in || size > fileSize) return false;
    TileData t;
    t.bytes.resize(size);
    in.read(reinterpret_cast<char*>(t.bytes.data()), size);
    if (!in) return false;
    tiles.push_back(std::move(t));
  }
  in.read(reinterpret_cast<char*>(&storedSum), 8);
  // The checksum stands last, so a file cut short fails here or earlier.
  return in && storedSum == checksum(params, tiles);
}

// Written beside the final name and renamed over it, so a reader never sees half a file.
void writeCache(const std::string& path, std::uint64_t key, const dtNavMeshParams& params, const std::vector<TileData>& tiles) {
  std::error_code ec;
  // A failure here is not checked at once: it shows when the stream below cannot be written.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // The process id keeps two processes that bake the same scene from writing into one temporary
  // file.
  std::string temp = path + ".tmp" + std::to_string(::getpid());
  {
    // The inner block closes the stream before the file is renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    auto count = static_cast<std::uint32_t>(tiles.size());
    std::uint64_t sum = checksum(params, tiles);
    out.write(cacheMagic, 8).write(reinterpret_cast<const char*>(&key), 8);
    out.write(reinterpret_cast<const char*>(&params), sizeof params).write(reinterpret_cast<const char*>(&count), 4);
    for (const TileData& t : tiles) {
      auto size = static_cast<std::uint32_t>(t.bytes.size());
      out.write(reinterpret_cast<const char*>(&size), 4).write(reinterpret_cast<const char*>(t.bytes.data()), size);
    }
    out.write(reinterpret_cast<const char*>(&sum), 8);
    // Flushing first brings write errors, such as a full disk, into the stream's state before it
    // is tested.
    out.flush();
    if (!out) {
      Log::warning("Navigation mesh cache could not be written to " + temp);
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    Log::warning("Navigation mesh cache could not be stored as " + path + ": " + ec.message());
    std::filesystem::remove(temp, ec);
  }
}

// The smallest number of bits that can tell n things apart: 1 gives 0, 5 gives 3 and 64 gives 6.
int bitsFor(int n) {
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  return bits;
}

// The mesh from one file of the key, or none (with a warning when the file is there but unsound).
NavMeshPtr readNavMeshFile(const std::string& path, std::uint64_t key) {
  dtNavMeshParams params{};
  std::vector<TileData> tiles;
  if (readCache(path, key, params, tiles)) {
    if (NavMeshPtr mesh = assemble(params, tiles)) return mesh;
    Log::warning("Navigation mesh " + path + " does not fit; baking again");
  } else if (isCacheFile(path)) {
    // Asking again whether the file exists tells a damaged cache from an absent one, which is
    // normal before the first bake and gives no warning.
    Log::warning("Navigation mesh " + path + " is damaged; baking again");
  }
  return nullptr;
}

// A bake needs at least one triangle, and positive cell sizes because they are divided by.
bool soundInputs(const TriangleSoup& soup, const NavMeshBuildSettings& s) {
  return soup.indices.size() >= 3 && s.cellSize > 0 && s.cellHeight > 0 && s.tileCells >= 8;
}

}  // namespace

NavMeshPtr readNavMesh(const TriangleSoup& soup, const NavMeshBuildSettings& s, const std::string& cacheFolder) {
  if (!soundInputs(soup, s)) return nullptr;
  std::uint64_t key = keyOf(soup, s);
  // the mesh shipped with the content first: the default world's, made by `ashgrove --bake-navmesh`
  std::string shipped = Content::resolve(std::string(NavMesh::shippedFolder) + "/" + fileNameOf(key));
  if (NavMeshPtr mesh = readNavMeshFile(shipped, key)) return mesh;
  return cacheFolder.empty() ? nullptr : readNavMeshFile(cachePath(cacheFolder, key), key);
}

NavMeshPtr buildNavMesh(const TriangleSoup& soup, const NavMeshBuildSettings& s, const std::string& cacheFolder,
                        bool& fromCache) {
  NavMeshPtr mesh = readNavMesh(soup, s, cacheFolder);
  // Must be set before the mesh is moved out below. It is true for a shipped mesh as well as for a
  // cached one.
  fromCache = mesh != nullptr;
  return mesh ? std::move(mesh) : TileBake(soup, s, cacheFolder).finish();
}

// The cores this process may run on (taskset counts), at least one.
unsigned usableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  // hardware_concurrency may return 0 when the number is unknown, hence the lower bound.
  return std::max(1u, std::thread::hardware_concurrency());
}

// What the workers and the owner share. The constructor fills the geometry, settings, grid and
// buckets before any worker starts, so they are read without a lock. An entry of `built` is
// written only by the thread that claimed its tile. `finished` and `baked` are guarded by `mutex`,
// while `next` belongs to the owner's thread alone.
struct TileBake::State {
  TriangleSoup soup;
  NavMeshBuildSettings settings;
  std::string path;  // the cache file, none without a cache folder
  std::uint64_t key = 0;
  Vec3 lo, hi;
  Grid grid{};
  int tileBits = 0;
  std::vector<std::vector<int>> buckets;  // the triangles of each tile
  std::vector<TileData> built;
  std::size_t next = 0;  // the first tile not handed out as done yet

  // Workers take tiles in order; `baked` is the first tile not known to be built.
  std::atomic<std::size_t> claimed{0};
  // Looked at between tiles, so a worker completes the tile it is on before it ends.
  std::atomic<bool> stopping{false};
  std::mutex mutex;
  std::condition_variable progressed;
  std::vector<char> finished;
  std::size_t baked = 0;
  std::vector<std::thread> workers;

  // The slow build runs outside the lock. A tile without triangles is marked finished too, or
  // `baked` could never move past it.
  void bake(std::size_t i) {
    if (!buckets[i].empty()) {
      // Undoes z * width + x: with a width of 4, tile 6 lies at x 2, z 1.
      int x = static_cast<int>(i) % grid.width, z = static_cast<int>(i) / grid.width;
      built[i] = {x, z, buildTile(soup, buckets[i], settings, grid, x, z, lo.y - 1, hi.y + 1)};
    }
    std::lock_guard lock(mutex);
    // Tiles may finish out of order. With 0 and 2 done, `baked` stays at 1; once tile 1 is done it
    // jumps to 3.
    finished[i] = 1;
    while (baked < finished.size() && finished[baked]) ++baked;
    progressed.notify_all();
  }

  // The next tile nobody took, if it lies before `limit`.
  std::optional<std::size_t> claim(std::size_t limit) {
    // A failed exchange reloads i, and the loop tests it against the limit again. A plain
    // increment could take a tile beyond the caller's slice.
    std::size_t i = claimed.load();
    while (i < limit)
      if (claimed.compare_exchange_weak(i, i + 1)) return i;
    return std::nullopt;
  }

  void work() {
    while (!stopping)
      if (std::optional<std::size_t> i = claim(buckets.size())) bake(*i);
      else return;
  }

  // Returns once every tile before `end` is built; the calling thread bakes the tiles left meanwhile.
  void waitFor(std::size_t end) {
    while (std::optional<std::size_t> i = claim(end)) bake(*i);
    std::unique_lock lock(mutex);
    // The tiles still missing are being built by workers. Without workers the loop above has built
    // them all, and this returns at once.
    progressed.wait(lock, [&] { return baked >= end; });
  }
};

TileBake::TileBake(TriangleSoup soup, const NavMeshBuildSettings& s, const std::string& cacheFolder)
    : state_(std::make_unique<State>()) {
  State& st = *state_;
  // An early return leaves the buckets empty: done() is then true at once, share() is 1 and
  // finish() yields no mesh.
  if (!soundInputs(soup, s)) return;
  st.key = keyOf(soup, s);
  st.path = cacheFolder.empty() ? std::string() : cachePath(cacheFolder, st.key);
  st.settings = s;
  st.soup = std::move(soup);
  const TriangleSoup& sp = st.soup;
  Vec3 lo = sp.vertices[0], hi = sp.vertices[0];
  for (Vec3 v : sp.vertices) {
    lo = Vec3::min(lo, v);
    hi = Vec3::max(hi, v);
  }
  Grid g{lo.x, lo.z, s.tileCells * s.cellSize, 0, 0};
  // A width of 100 units with tiles of 16 needs ceil(6.25) = 7 tiles; a scene with no extent along
  // an axis still gets one.
  g.width = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / g.tileWorld)));
  g.depth = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / g.tileWorld)));
  st.tileBits = bitsFor(g.width * g.depth);
  // finish() splits 22 bits of a polygon reference between tile and polygon. At 14 tile bits,
  // which is 16384 tiles, 8 bits or 256 polygons are left for each tile.
  if (st.tileBits > 14) {
    Log::error("Navigation mesh: the scene needs " + std::to_string(g.width * g.depth) + " tiles; raise tileCells");
    return;
  }
  st.lo = lo;
  st.hi = hi;
  st.grid = g;
  // a triangle goes to every tile its bounds (widened by the tile border) touch
  float border = (std::ceil(s.agentRadius / s.cellSize) + 3) * s.cellSize;
  st.buckets.resize(static_cast<std::size_t>(g.width * g.depth));
  int ntris = static_cast<int>(sp.indices.size() / 3);
  for (int t = 0; t < ntris; ++t) {
    Vec3 a = sp.vertices[sp.indices[t * 3]], b = sp.vertices[sp.indices[t * 3 + 1]], c = sp.vertices[sp.indices[t * 3 + 2]];
    Vec3 tlo = Vec3::min(a, Vec3::min(b, c)), thi = Vec3::max(a, Vec3::max(b, c));
    // With minX 0, tiles of 16 and a border of 1.25, a triangle from x 10 to 15 reaches 16.25 and
    // so goes to tiles 0 and 1. The clamp keeps triangles at the scene's edge inside the grid.
    int x0 = std::clamp(static_cast<int>(std::floor((tlo.x - border - g.minX) / g.tileWorld)), 0, g.width - 1);
    int x1 = std::clamp(static_cast<int>(std::floor((thi.x + border - g.minX) / g.tileWorld)), 0, g.width - 1);
    int z0 = std::clamp(static_cast<int>(std::floor((tlo.z - border - g.minZ) / g.tileWorld)), 0, g.depth - 1);
    int z1 = std::clamp(static_cast<int>(std::floor((thi.z + border - g.minZ) / g.tileWorld)), 0, g.depth - 1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) st.buckets[static_cast<std::size_t>(z * g.width + x)].push_back(t);
  }
  // Sized once here, so that workers can write their own entries without the vector moving.
  st.built.resize(st.buckets.size());
  st.finished.assign(st.buckets.size(), 0);
}

// The workers hold a reference to the state, so they must be joined before it is destroyed. Tiles
// nobody has claimed are abandoned.
TileBake::~TileBake() {
  state_->stopping = true;
  for (std::thread& t : state_->workers) t.join();
}

// A second call does nothing while the workers exist, so finish() can call it whether or not the
// bake began in the background.
void TileBake::startWorkers() {
  State& st = *state_;
  if (!st.workers.empty() || done()) return;
  // one core stays the game thread's, so that its frames go on while the tiles are baked
  unsigned count = std::clamp(usableCores(), 2u, 9u) - 1;
  for (unsigned i = 0; i < count; ++i) st.workers.emplace_back([&st] { st.work(); });
}

// Counts the tiles passed by step(), not those the workers have already built ahead.
bool TileBake::done() const { return state_->next >= state_->buckets.size(); }

float TileBake::share() const {
  const State& st = *state_;
  return st.buckets.empty() ? 1 : static_cast<float>(st.next) / static_cast<float>(st.buckets.size());
}

// Follows the workers' real progress, which varies from run to run; share() moves only with
// step().
float TileBake::builtShare() const {
  State& st = *state_;
  std::lock_guard lock(st.mutex);
  return st.buckets.empty() ? 1 : static_cast<float>(st.baked) / static_cast<float>(st.buckets.size());
}

// Takes whole tiles up to the budget, but at least one, so a single tile above the budget cannot
// stall the bake. With a budget of 1000 and tiles of 400, 500 and 300 triangles, the slice is the
// first two. Its end depends on the triangle counts and not on thread speed, and the call blocks
// until the slice is built.
void TileBake::step(std::size_t triangleBudget) {
  State& st = *state_;
  std::size_t end = st.next, triangles = 0;
  while (end < st.buckets.size() && (end == st.next || triangles + st.buckets[end].size() <= triangleBudget))
    triangles += st.buckets[end++].size();
  st.waitFor(end);
  st.next = end;
}

NavMeshPtr TileBake::finish() {
  State& st = *state_;
  startWorkers();
  while (!done()) step(std::numeric_limits<std::size_t>::max());
  std::vector<TileData> tiles;
  // The tiles are moved out of the state, so finish() is good for one call.
  for (TileData& t : st.built)
    if (!t.bytes.empty()) tiles.push_back(std::move(t));
  if (tiles.empty()) return nullptr;
  dtNavMeshParams params{};
  rcVcopy(params.orig, &st.lo.x);
  params.tileWidth = params.tileHeight = st.grid.tileWorld;
  params.maxTiles = 1 << st.tileBits;
  // For 35 tiles tileBits is 6, which allows 64 tiles of 65536 polygons each.
  params.maxPolys = 1 << (22 - st.tileBits);
  NavMeshPtr mesh = assemble(params, tiles);
  if (mesh && !st.path.empty()) writeCache(st.path, st.key, params, tiles);
  return mesh;
}

// Bakes the tiles around the area again, in place. References to polygons of the replaced tiles go
// stale, so the caller must recompute what it derived from them.
void rebuildNavMeshTiles(dtNavMesh& mesh, const TriangleSoup& soup, const NavMeshBuildSettings& s, Vec3 areaMin, Vec3 areaMax) {
  if (soup.indices.size() < 3) return;
  const dtNavMeshParams& params = *mesh.getParams();
  Vec3 lo = soup.vertices[0], hi = soup.vertices[0];
  for (Vec3 v : soup.vertices) {
    lo = Vec3::min(lo, v);
    hi = Vec3::max(hi, v);
  }
  // Origin and tile width come from the mesh, not from the present geometry, whose lowest corner
  // may have moved; otherwise the new tiles would not line up with the old.
  Grid g{params.orig[0], params.orig[2], params.tileWidth, 0, 0};
  g.width = std::max(1, static_cast<int>(std::ceil((hi.x - g.minX) / g.tileWorld)));
  g.depth = std::max(1, static_cast<int>(std::ceil((hi.z - g.minZ) / g.tileWorld)));
  float border = (std::ceil(s.agentRadius / s.cellSize) + 3) * s.cellSize;
  auto tileOf = [&](float v, float origin, int count) {
    return std::clamp(static_cast<int>(std::floor((v - origin) / g.tileWorld)), 0, count - 1);
  };
  // The border widens the area because a change just outside a tile still shapes its edge.
  int x0 = tileOf(areaMin.x - border, g.minX, g.width), x1 = tileOf(areaMax.x + border, g.minX, g.width);
  int z0 = tileOf(areaMin.z - border, g.minZ, g.depth), z1 = tileOf(areaMax.z + border, g.minZ, g.depth);
  int ntris = static_cast<int>(soup.indices.size() / 3);
  for (int tz = z0; tz <= z1; ++tz)
    for (int tx = x0; tx <= x1; ++tx) {
      float tileMinX = g.minX + tx * g.tileWorld - border, tileMaxX = tileMinX + g.tileWorld + 2 * border;
      float tileMinZ = g.minZ + tz * g.tileWorld - border, tileMaxZ = tileMinZ + g.tileWorld + 2 * border;
      std::vector<int> tris;
      for (int t = 0; t < ntris; ++t) {
        Vec3 a = soup.vertices[soup.indices[t * 3]], b = soup.vertices[soup.indices[t * 3 + 1]],
             c = soup.vertices[soup.indices[t * 3 + 2]];
        Vec3 tlo = Vec3::min(a, Vec3::min(b, c)), thi = Vec3::max(a, Vec3::max(b, c));
        if (thi.x >= tileMinX && tlo.x <= tileMaxX && thi.z >= tileMinZ && tlo.z <= tileMaxZ) tris.push_back(t);
      }
      // The old tile goes first: Detour refuses a second tile at the same place, and one that is
      // now empty must vanish as well. The mesh frees the old data itself.
      if (dtTileRef old = mesh.getTileRefAt(tx, tz, 0)) mesh.removeTile(old, nullptr, nullptr);
      if (tris.empty()) continue;
      std::vector<unsigned char> bytes = buildTile(soup, tris, s, g, tx, tz, lo.y - 1, hi.y + 1);
      if (bytes.empty()) continue;
      auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
      std::memcpy(data, bytes.data(), bytes.size());
      if (dtStatusFailed(mesh.addTile(data, static_cast<int>(bytes.size()), DT_TILE_FREE_DATA, 0, nullptr))) dtFree(data);
    }
}

}  // namespace engine
