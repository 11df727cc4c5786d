#pragma once
// The Detour side of navigation; only navigation sources include this header.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/system.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"

namespace engine {

struct NavMeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// The mesh of these inputs from the content's shipped meshes or the cache folder; none when neither has it.
NavMeshPtr readNavMesh(const TriangleSoup& soup, const NavMeshBuildSettings& settings, const std::string& cacheFolder);
// Reads the mesh, else bakes it now. Returns none when nothing walkable was found.
NavMeshPtr buildNavMesh(const TriangleSoup& soup, const NavMeshBuildSettings& settings, const std::string& cacheFolder,
                        bool& fromCache);

// A tiled Detour mesh baked from world-space triangles with Recast, handed out a slice of tiles at a
// time. Once started, worker threads bake the tiles in order ahead of the slices asked for; a slice is
// cut by the tiles' triangle counts, so that how far a bake has come after n slices is the same in
// every run however fast the workers are.
class TileBake {
 public:
  TileBake(TriangleSoup soup, const NavMeshBuildSettings& settings, const std::string& cacheFolder);
  ~TileBake();
  // Workers bake the tiles from now on, leaving one core to the calling thread.
  void startWorkers();
  // The next tiles, as many as fit in `triangleBudget` triangles (one at least): waits for the workers
  // to have built them, baking on the calling thread too while they are not.
  void step(std::size_t triangleBudget);
  bool done() const;
  float share() const;        // of the tiles handed out by `step`
  float builtShare() const;   // of the tiles built so far, ahead of the slices asked for
  // Bakes what is left; the mesh, kept in the cache folder, or none when nothing is walkable.
  NavMeshPtr finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Bakes again the tiles that the area (widened by the tiles' border) touches, from the scene as it stands.
void rebuildNavMeshTiles(dtNavMesh& mesh, const TriangleSoup& soup, const NavMeshBuildSettings& settings, Vec3 areaMin,
                         Vec3 areaMax);

// One runtime's navigation: the mesh, its queries, its islands and the crowd of agents.
class NavigationWorld : public System {
 public:
  NavigationWorld();
  ~NavigationWorld() override;
  static NavigationWorld& of(Runtime& runtime) { return runtime.service<NavigationWorld>(); }

  void afterUpdate() override;

  bool bake(const NavMeshBuildSettings& settings);
  void bakeInBackground(const NavMeshBuildSettings& settings);
  float bakeProgress() const;
  bool ready();  // bakes with the last settings when there is no mesh yet
  bool samplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask);

  // Marks an area whose static shapes changed; its tiles are baked again after this frame's updates.
  void markChanged(Vec3 areaMin, Vec3 areaMax);

  void add(NavMeshAgent& a);
  void remove(NavMeshAgent& a);
  bool setDestination(NavMeshAgent& a, Vec3 target);
  void stop(NavMeshAgent& a, bool stopped);
  const dtCrowdAgent* crowdAgent(const NavMeshAgent& a) const;

 private:
  dtPolyRef nearest(Vec3 p, Vec3 halfExtents, Vec3& point) const;
  int islandOf(dtPolyRef ref) const;
  void findIslands();
  void attach(NavMeshAgent& a, Vec3 position);
  dtCrowdAgentParams paramsOf(const NavMeshAgent& a) const;
  void growCrowd();
  // Puts a freshly built mesh in place, agents and all.
  void install(NavMeshPtr mesh);
  void finishBackgroundBake();

  // A slice of a bake for each frame, sized by triangles rather than time so that every run installs
  // the mesh in the same frame: about 50 ms of one core (the default world's whole bake is 64 slices),
  // which the workers bake while the frames go on.
  static constexpr std::size_t bakeSliceTriangles = 5000;
  NavMeshBuildSettings settings_;
  std::optional<TileBake> background_;
  NavMeshPtr mesh_;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  int capacity_ = 0;
  dtQueryFilter filter_;
  std::vector<std::vector<int>> islands_;  // by tile, then polygon
  std::vector<NavMeshAgent*> agents_;
  std::vector<std::pair<Vec3, Vec3>> changed_;

  void rebakeChanged();
};

}  // namespace engine
