#pragma once
#include <string>

#include "common/vec.h"

namespace engine {

class Runtime;

// What the walkable mesh is baked for.
struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;   // highest step an agent walks up
  float agentSlope = 45.0f;  // steepest walkable slope, degrees
  float cellSize = 0.25f;    // horizontal voxel size
  float cellHeight = 0.2f;
  int tileCells = 64;        // tile width in cells
};

struct NavMeshHit {
  Vec3 position;
  float distance = 0;
  int mask = 0;  // the area mask of the polygon found
  bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// The walkable mesh of the current runtime's scene, baked by Recast from the static shapes
// (terrain and shapes without a body) and cached on disk by a hash of its inputs. A mesh of the
// same name in the content's `shippedFolder` is used before the cache and a bake. Area
// "Walkable" has index 0; area masks have bit n for area n.
class NavMesh {
 public:
  static constexpr int allAreas = -1;
  static constexpr const char* shippedFolder = "Navigation";
  // Index of a named area, -1 for an unknown name.
  static int getAreaFromName(const std::string& name);

  // Bakes now (or loads the cached result); agents and queries bake on first use otherwise.
  // True when the mesh came from the cache.
  static bool bake(const NavMeshBuildSettings& settings = {});
  // A mesh shipped or cached for the scene is put in place at once; otherwise each frame bakes a
  // slice of its tiles on worker threads, the same slices in every run, and installs the mesh after
  // the last. A query or agent that needs the mesh before then waits for the rest of the bake.
  static void bakeInBackground(const NavMeshBuildSettings& settings = {});
  // Share of the bake begun in the background that is done: 1 when none is under way. What needs the
  // mesh during loading waits for 1 across frames rather than asking for it at once.
  static float bakeProgress();
  static bool samplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask);

  // Where baked meshes are kept; empty (the default) keeps none on disk.
  static void setCacheFolder(const std::string& folder);
  static const std::string& cacheFolder();
};

}  // namespace engine
