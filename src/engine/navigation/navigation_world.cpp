/*
 * Holds the navigation mesh of a runtime's scene and moves its agents with Detour's crowd. The
 * static NavMesh calls forward to the current runtime's NavigationWorld. A direct bake, a stored
 * mesh and a finished background bake all end in install, which detaches the agents, swaps the
 * mesh and attaches them again. Each afterUpdate advances a background bake, patches changed
 * areas, steers the crowd and copies its positions back to the objects. The island table used by
 * setDestination belongs to one state of the mesh and is rebuilt after each change.
 */
#include "engine/navigation/navigation_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {

// One folder for the whole process, shared by its runtimes. It is created on first use, so it does
// not depend on the order of static initialization.
std::string& cacheFolderSetting() {
  static std::string folder;
  return folder;
}

// Detour takes points as float[3]; this relies on x, y and z lying side by side.
float* f(Vec3& v) { return &v.x; }

}  // namespace

// --- the static interface --------------------------------------------------------

int NavMesh::getAreaFromName(const std::string& name) { return name == "Walkable" ? 0 : -1; }

bool NavMesh::bake(const NavMeshBuildSettings& settings) { return NavigationWorld::of(Runtime::current()).bake(settings); }

void NavMesh::bakeInBackground(const NavMeshBuildSettings& settings) {
  NavigationWorld::of(Runtime::current()).bakeInBackground(settings);
}

float NavMesh::bakeProgress() {
  const NavigationWorld* world = Runtime::current().findService<NavigationWorld>();
  // Without a navigation world there is no bake to wait for, so loading code gets 1.
  return world ? world->bakeProgress() : 1;
}

bool NavMesh::samplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask) {
  return NavigationWorld::of(Runtime::current()).samplePosition(source, hit, maxDistance, areaMask);
}

void NavMesh::setCacheFolder(const std::string& folder) { cacheFolderSetting() = folder; }
const std::string& NavMesh::cacheFolder() { return cacheFolderSetting(); }

// --- the world ---------------------------------------------------------------

NavigationWorld::NavigationWorld() : query_(dtAllocNavMeshQuery()), crowd_(dtAllocCrowd()) {}

NavigationWorld::~NavigationWorld() {
  // Agents can outlive the world, so their links to it are cleared before the crowd is freed.
  for (NavMeshAgent* a : agents_) {
    a->world_ = nullptr;
    a->crowdIndex_ = -1;
  }
  dtFreeCrowd(crowd_);
  dtFreeNavMeshQuery(query_);
}

bool NavigationWorld::bake(const NavMeshBuildSettings& settings) {
  background_.reset();  // its result gives way to this one
  // Kept for later: ready() bakes with these settings, and so does the rebake of changed tiles.
  settings_ = settings;
  bool fromCache = false;
  install(buildNavMesh(staticGeometry(Runtime::current()), settings, NavMesh::cacheFolder(), fromCache));
  return fromCache;
}

// The scene's shapes are read now, on the game thread; only Recast's work moves to the workers, which
// go on between frames.
// A stored mesh is read on the game thread, so that a scene that has one is ready in the frame it loads.
void NavigationWorld::bakeInBackground(const NavMeshBuildSettings& settings) {
  // Dropping a running bake joins its workers, so this can wait for the tiles they are on.
  background_.reset();
  settings_ = settings;
  TriangleSoup soup = staticGeometry(Runtime::current());
  if (NavMeshPtr stored = readNavMesh(soup, settings, NavMesh::cacheFolder())) {
    install(std::move(stored));
    return;
  }
  background_.emplace(std::move(soup), settings, NavMesh::cacheFolder());
  background_->startWorkers();
}

float NavigationWorld::bakeProgress() const {
  if (!background_) return 1;
  // All tiles may be done before the mesh is installed. The cap keeps callers that wait for 1 from
  // going ahead too early.
  return std::min(background_->share(), 0.99f);
}

void NavigationWorld::finishBackgroundBake() {
  if (!background_) return;
  NavMeshPtr mesh = background_->finish();
  // Cleared before install, because attaching agents asks ready(), which would otherwise try to
  // finish this same bake again.
  background_.reset();
  install(std::move(mesh));
}

void NavigationWorld::install(NavMeshPtr mesh) {
  // A copy, since remove() erases from agents_ while the loop runs.
  std::vector<NavMeshAgent*> attached = agents_;
  for (NavMeshAgent* a : attached) remove(*a);
  mesh_ = std::move(mesh);
  if (!mesh_) {
    Log::warning("Navigation mesh: the scene has no walkable static geometry");
  } else {
    query_->init(mesh_.get(), 4096);
    // A capacity of 0 makes growCrowd start over at 64. The crowd must be set up for the new mesh,
    // and the islands found, before agents return and ask for their destinations.
    capacity_ = 0;
    growCrowd();
    findIslands();
  }
  for (NavMeshAgent* a : attached) add(*a);
}

bool NavigationWorld::ready() {
  // A running bake is completed rather than begun anew, so this call may block for all that is
  // left of it.
  if (background_) finishBackgroundBake();
  if (!mesh_) bake(settings_);
  return mesh_ != nullptr;
}

void NavigationWorld::growCrowd() {
  // Doubles from 64 to 128 and on. Initializing the crowd discards its agents, so their positions
  // are saved first and they are added back under new indices.
  capacity_ = std::max(64, capacity_ * 2);
  std::vector<NavMeshAgent*> attached;
  for (NavMeshAgent* a : agents_)
    if (a->crowdIndex_ >= 0) attached.push_back(a);
  std::vector<Vec3> positions;
  for (NavMeshAgent* a : attached) {
    const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
    positions.push_back({ag->npos[0], ag->npos[1], ag->npos[2]});
  }
  crowd_->init(capacity_, 2.0f, mesh_.get());
  // Initializing also resets the avoidance settings, so they are adjusted each time. Slot 0 is the
  // one paramsOf selects.
  dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 1;
  crowd_->setObstacleAvoidanceParams(0, &avoid);
  for (std::size_t i = 0; i < attached.size(); ++i) {
    NavMeshAgent& a = *attached[i];
    dtCrowdAgentParams p = paramsOf(a);
    a.crowdIndex_ = crowd_->addAgent(f(positions[i]), &p);
    // Move requests were lost with the old crowd and are made again, except for stopped agents.
    if (a.hasDestination_ && !a.stopped_) setDestination(a, a.destination_);
  }
}

// Numbers the connected parts of the mesh by flood fill over the polygon links. Two polygons with
// different numbers have no path between them, which setDestination can tell without a search.
void NavigationWorld::findIslands() {
  const dtNavMesh& mesh = *mesh_;
  islands_.assign(static_cast<std::size_t>(mesh.getMaxTiles()), {});
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* t = mesh.getTile(i); t->header) islands_[i].assign(static_cast<std::size_t>(t->header->polyCount), -1);
  int island = 0;
  std::vector<dtPolyRef> stack;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* t = mesh.getTile(i);
    if (!t->header) continue;
    for (int p = 0; p < t->header->polyCount; ++p) {
      if (islands_[i][p] >= 0) continue;
      stack.push_back(mesh.getPolyRefBase(t) | static_cast<dtPolyRef>(p));
      // Marked when pushed, not when popped, so that a polygon goes on the stack once.
      islands_[i][p] = island;
      while (!stack.empty()) {
        dtPolyRef ref = stack.back();
        stack.pop_back();
        const dtMeshTile* tile;
        const dtPoly* poly;
        mesh.getTileAndPolyByRefUnsafe(ref, &tile, &poly);
        for (unsigned k = poly->firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
          dtPolyRef n = tile->links[k].ref;
          unsigned salt, it, ip;
          mesh.decodePolyId(n, salt, it, ip);
          if (n && islands_[it][ip] < 0) {
            islands_[it][ip] = island;
            stack.push_back(n);
          }
        }
      }
      ++island;
    }
  }
}

// Gives -1 for a reference outside the table. Reference 0 decodes to the first polygon of tile 0,
// so it has to be tested for beforehand.
int NavigationWorld::islandOf(dtPolyRef ref) const {
  unsigned salt, it, ip;
  mesh_->decodePolyId(ref, salt, it, ip);
  return it < islands_.size() && ip < islands_[it].size() ? islands_[it][ip] : -1;
}

// Returns 0 when no polygon lies within the box; `point` is then not to be used.
dtPolyRef NavigationWorld::nearest(Vec3 p, Vec3 halfExtents, Vec3& point) const {
  dtPolyRef ref = 0;
  if (dtStatusFailed(query_->findNearestPoly(f(p), f(halfExtents), &filter_, &ref, f(point)))) return 0;
  return ref;
}

bool NavigationWorld::samplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask) {
  hit = {};
  // Written as a negation so that NaN is refused along with zero and negative distances.
  if (!(maxDistance > 0) || !ready()) return false;
  dtQueryFilter filter;
  // Polygons carry flag bit 0, so allAreas (-1, here 0xffff) and 1 find them, while a mask of 2
  // finds nothing.
  filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  Vec3 point;
  dtPolyRef ref = 0;
  Vec3 extents{maxDistance, maxDistance, maxDistance};
  if (dtStatusFailed(query_->findNearestPoly(f(source), f(extents), &filter, &ref, f(point))) || !ref) return false;
  float d = Vec3::distance(source, point);
  // The search box reaches farther at its corners than maxDistance, so the true distance is
  // checked too.
  if (d > maxDistance) return false;
  hit = {point, d, 1, true};
  return true;
}

// --- agents --------------------------------------------------------------------

dtCrowdAgentParams NavigationWorld::paramsOf(const NavMeshAgent& a) const {
  dtCrowdAgentParams p{};
  p.radius = a.radius;
  p.height = a.height;
  p.maxAcceleration = a.acceleration;
  p.maxSpeed = a.speed;
  // The ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and 15
  // units along its path.
  p.collisionQueryRange = a.radius * 12.0f;
  p.pathOptimizationRange = a.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  return p;
}

void NavigationWorld::add(NavMeshAgent& a) {
  if (a.world_) return;
  a.world_ = this;
  agents_.push_back(&a);
  if (ready() && a.crowdIndex_ < 0) attach(a, a.object().position());  // a bake finished just now attached it already
}

void NavigationWorld::attach(NavMeshAgent& a, Vec3 position) {
  Vec3 point;
  // At least one unit sideways: a radius of 0.5 gives 1, and 0.8 gives 1.6.
  float reach = std::max(a.radius * 2, 1.0f);
  if (!nearest(position, {reach, a.height, reach}, point)) {
    Log::warning("Failed to create agent '" + a.object().name() + "' because it is not close enough to the NavMesh");
    // The agent stays in agents_ without a crowd index, and the next install tries it again.
    return;
  }
  dtCrowdAgentParams p = paramsOf(a);
  a.crowdIndex_ = crowd_->addAgent(f(point), &p);
  // A negative index means the crowd is full. This agent has no index yet, so growCrowd does not
  // add it back and the second call adds it just once.
  if (a.crowdIndex_ < 0) {
    growCrowd();
    a.crowdIndex_ = crowd_->addAgent(f(point), &p);
  }
  a.object().setPosition(point + Vec3{0, a.baseOffset, 0});
  // A destination given before the agent was attached, or kept over a change of mesh, takes effect
  // now.
  if (a.hasDestination_) setDestination(a, a.destination_);
}

void NavigationWorld::remove(NavMeshAgent& a) {
  if (a.world_ != this) return;
  if (a.crowdIndex_ >= 0) crowd_->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  a.world_ = nullptr;
  std::erase(agents_, &a);
}

bool NavigationWorld::setDestination(NavMeshAgent& a, Vec3 target) {
  // Remembered even when the agent is not attached, so that attach() can ask for it later.
  a.destination_ = target;
  a.hasDestination_ = true;
  a.arrived_ = false;
  if (a.crowdIndex_ < 0) return false;
  Vec3 point;
  dtPolyRef ref = nearest(target, {2, a.height * 2, 2}, point);
  const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
  // No mesh near the target, or a target on another island, makes the path invalid. The agent then
  // gets no move target, yet the result is false only when no mesh was near.
  a.invalidPath_ = !ref || islandOf(ref) != islandOf(ag->corridor.getFirstPoly());
  if (a.invalidPath_) {
    crowd_->resetMoveTarget(a.crowdIndex_);
    return ref != 0;
  }
  if (!a.stopped_) crowd_->requestMoveTarget(a.crowdIndex_, ref, f(point));
  return true;
}

void NavigationWorld::stop(NavMeshAgent& a, bool stopped) {
  a.stopped_ = stopped;
  if (a.crowdIndex_ < 0) return;
  // The destination is kept, so starting again resumes the way to it.
  if (stopped) crowd_->resetMoveTarget(a.crowdIndex_);
  else if (a.hasDestination_) setDestination(a, a.destination_);
}

const dtCrowdAgent* NavigationWorld::crowdAgent(const NavMeshAgent& a) const {
  return a.crowdIndex_ >= 0 ? crowd_->getAgent(a.crowdIndex_) : nullptr;
}

// Only notes the area; afterUpdate bakes it, so several changes in one frame cost one rebake.
void NavigationWorld::markChanged(Vec3 areaMin, Vec3 areaMax) { changed_.emplace_back(areaMin, areaMax); }

void NavigationWorld::rebakeChanged() {
  // Without a mesh there is nothing to patch: the first bake sees the scene as it stands.
  if (!mesh_) {
    changed_.clear();
    return;
  }
  // The caller makes sure that changed_ is not empty. The areas merge into one box, so tiles
  // between two distant changes are baked again too.
  Vec3 lo = changed_[0].first, hi = changed_[0].second;
  for (const auto& [a, b] : changed_) {
    lo = Vec3::min(lo, a);
    hi = Vec3::max(hi, b);
  }
  changed_.clear();
  rebuildNavMeshTiles(*mesh_, staticGeometry(Runtime::current()), settings_, lo, hi);
  findIslands();
}

void NavigationWorld::afterUpdate() {
  if (background_) {
    background_->step(bakeSliceTriangles);
    if (background_->done()) finishBackgroundBake();
  }
  // Shapes that came or went while a background bake ran are patched in once its mesh is in place.
  if (!changed_.empty() && !background_) rebakeChanged();
  if (!mesh_ || agents_.empty()) return;
  float dt = Time::deltaTime();
  if (dt <= 0) return;
  for (NavMeshAgent* a : agents_) {
    if (a->crowdIndex_ < 0) continue;
    dtCrowdAgentParams p = paramsOf(*a);
    const dtCrowdAgentParams& now = crowd_->getAgent(a->crowdIndex_)->params;
    // Picks up public fields changed during play. The query ranges need no test of their own, as
    // they follow from the radius.
    if (now.maxSpeed != p.maxSpeed || now.maxAcceleration != p.maxAcceleration || now.radius != p.radius || now.height != p.height)
      crowd_->updateAgentParameters(a->crowdIndex_, &p);
    // hold still within the stopping distance, go on when the destination moves away again
    if (a->hasDestination_ && !a->stopped_ && !a->invalidPath_) {
      // The floor of 0.01 lets an agent with a stopping distance of 0 arrive at all.
      bool within = a->remainingDistance() <= std::max(a->stoppingDistance, 0.01f);
      if (within && !a->arrived_) {
        a->arrived_ = true;
        float zero[3] = {0, 0, 0};
        // Asking for zero velocity replaces the move target. The arrived_ flag makes this happen
        // once per arrival, and setDestination clears it when the agent has to go on.
        crowd_->requestMoveVelocity(a->crowdIndex_, zero);
      } else if (!within && a->arrived_) {
        setDestination(*a, a->destination_);
      }
    }
  }
  crowd_->update(dt, nullptr);
  for (NavMeshAgent* a : agents_) {
    const dtCrowdAgent* ag = crowdAgent(*a);
    if (!ag) continue;
    Object& o = a->object();
    o.setPosition(Vec3{ag->npos[0], ag->npos[1] + a->baseOffset, ag->npos[2]});
    // The vertical part is dropped so that the object stays upright on slopes. Below 0.1 units per
    // second (0.01 squared) the heading is left alone.
    Vec3 v{ag->vel[0], 0, ag->vel[2]};
    if (a->updateRotation && v.sqrMagnitude() > 0.01f) {
      Quat want = Quat::lookRotation(v.normalized());
      // At 120 degrees per second and 60 frames a second, this turns by at most 2 degrees a frame.
      o.setRotation(Quat::rotateTowards(o.rotation(), want, a->angularSpeed * dt));
    }
  }
}

}  // namespace engine
