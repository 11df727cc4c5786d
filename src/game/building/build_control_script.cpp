/*
 * Carries a build item from equipping to a finished structure. Build makes a projection with
 * trigger colliders; each update turns it, aims it and asks checkIfCanBuild, which may also snap
 * it to a connection point, while fixedUpdate moves its body to the current destination. That
 * destination is the player's anchor, the aim marker or the snapped point. Firing while the spot
 * is valid calls place, which swaps the projection for a fresh instance, and aiming calls
 * exitBuild, which drops it. The snap state, isProjected and projector, changes together and
 * decides which of these steps run.
 */
#include "game/building/build_control_script.h"

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/building/connection_script.h"
#include "game/building/structure_script.h"
#include "game/common/scene_instance.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_ui.h"
#include "game/items/pickups/interactable.h"
#include "game/items/pickups/optimized.h"
#include "game/persistence/save_data.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/player/player_controller.h"

engine::Ref<BuildControlScript> BuildControlScript::instance;

namespace {

// Local to the anchor's parent; Build adds the item's projOffset to it.
const Vec3 anchorPosition{0, 0.5f, 4};

}  // namespace

void BuildControlScript::awake() { claimInstance(instance, this); }

void BuildControlScript::start() {
  canProject = true;
  // The timer starts already full, so the first snap needs no wait.
  snapPreventionTimer = snapPreventionTime;
}

// Needs an item with a structure to instantiate. Replaces any projection in progress, then copies
// the item's placement rules into this controller, where the checks read them.
void BuildControlScript::Build(std::shared_ptr<BuildItem> buildItem, playerController& builder) {
  if (InventoryUI::instance) InventoryUI::instance->disableInventoryUI();
  // A second build item equipped while placing replaces the first's projection.
  if (isBuilding && currentStructure) engine::destroy(currentStructure.get());
  isProjected = false;
  projector = nullptr;
  currentItem = std::move(buildItem);
  engine::Object* projection = engine::instantiate(*currentItem->structure);
  currentStructure = projection;
  auto* body = projection->get<engine::Rigidbody>();
  if (!body) body = projection->add<engine::Rigidbody>();
  // A kinematic body is moved by fixedUpdate alone, so gravity and contacts don't push the
  // projection about.
  body->isKinematic = true;
  body->constraints = engine::RigidbodyConstraints::None;
  body->interpolation = engine::RigidbodyInterpolation::Interpolate;
  currentStructureRb = body;
  // A projection must not count as an obstacle for navigation. The placed structure is a new
  // instance, so this setting doesn't carry over to it.
  if (auto* obstacle = projection->get<engine::NavMeshObstacle>()) obstacle->setEnabled(false);
  showSecondary(secondaryImage);
  // The anchor and the hit marker ride on the player, who is spawned after the scene was authored;
  // the marker follows the aim while a snap holds, which is what breaks the snap.
  if (player && player.get() != &builder) PlayerBuilder = nullptr;
  player = &builder;
  // Looked up by name only when there is none yet or the builder has changed, since the anchor
  // belongs to one player.
  if (!PlayerBuilder) PlayerBuilder = builder.object().find(anchorName);
  if (emptyTransform && player && player->firstPersonCamera)
    emptyTransform->setParent(player->firstPersonCamera.get(), true);
  if (PlayerBuilder) {
    PlayerBuilder->setLocalPosition(anchorPosition + currentItem->projOffset);
    // It starts 10 units above the anchor, and the next physics steps bring it to its destination.
    projection->setPosition(PlayerBuilder->position() + Vec3{0, projectionHeight, 0});
  }
  destination = PlayerBuilder;
  projection->setLocalEulerAngles({});
  // Triggers let the projection pass through things while still reporting what it overlaps, which
  // checkIfCanBuild judges.
  setAllColliders(true);
  if (auto* interactable = projection->get<Interactable>()) {
    interactable->setEnabled(false);
    projection->setTag("Untagged");
  }
  structScript = projection->get<structureScript>();
  if (structScript) structScript->type = currentItem->type;
  inclusion = currentItem->inclusion;
  inclusionCount = currentItem->inclusionCount;
  exclusions = currentItem->exclusions;
  mustBeProjected = currentItem->mustBeProjected;
  // One slot per child, in child order, filled before makeGreen replaces the materials. A child
  // without a renderer keeps an empty slot so that the indices still match.
  originals.assign(static_cast<std::size_t>(projection->childCount()), {});
  for (int i = 0; i < projection->childCount(); ++i)
    if (auto* renderer = projection->child(i)->get<engine::MeshRenderer>())
      originals[static_cast<std::size_t>(i)] = renderer->materials;
  makeGreen();
  setChildrenLayer(*projection, "InBuild");
  turn = 0;
  isBuilding = true;
}

void BuildControlScript::update() {
  // Keeps the state from the start of this update, so on the frame that places or leaves it is
  // still true while isBuilding is already false.
  wasBuilding = isBuilding;
  if (!isBuilding) return;
  snapPreventionTimer += engine::Time::deltaTime();
  if (snapPreventionTime < snapPreventionTimer) canProject = true;
  using Request = NetPlayerInput::Request;
  // The builder's buttons: this machine's, or its client's on the server.
  NetPlayerInput* input = player ? &player->input : nullptr;
  // A request is spent as soon as it is answered, so one press causes one turn, placement or exit.
  auto asked = [input](Request request) {
    if (!input || !input->asked(request)) return false;
    input->spend(request);
    return true;
  };
  if (asked(Request::reload)) turn += rotationStep;
  // While snapped, the projection keeps the point's orientation and the aim ray is not cast.
  if (!isProjected) {
    orient();
    clearDestination();
  }
  if (isProjected && emptyTransform && projector) {
    // The marker moves with the camera, so looking away widens the distance to the point. With a
    // projOffset of (0, 3, 4) the slack is 5 + 5 = 10 units, and beyond that the snap breaks.
    float slack = currentItem->projOffset.magnitude() + snapSlack;
    if ((emptyTransform->position() - projector->position()).magnitude() > slack) breakProjection();
  }
  // This call can also snap the projection through Project, so it has to run every building frame,
  // not only on a press.
  if (checkIfCanBuild()) {
    makeGreen();
    if (asked(Request::fire)) {
      // The click that places is spent: held on, it must not throw a punch once building ends.
      if (player) player->isFiring1 = false;
      place();
    }
  } else {
    makeRed();
  }
  if (asked(Request::aim)) exitBuild();
}

void BuildControlScript::orient() {
  engine::Object& projection = *currentStructure;
  if (currentItem->needsWall) {
    // Faces away from the wall along its normal. The hit is the one from the previous aim, because
    // orient runs before clearDestination casts the next ray.
    if (hitObject) projection.lookAt(projection.position() + hitObject.normal);
    else projection.setEulerAngles({0, projection.eulerAngles().y, 0});
    return;
  }
  if (!PlayerBuilder || !PlayerBuilder->parent()) return;
  Vec3 playerPosition = PlayerBuilder->parent()->position();
  // Looking at a point at the projection's own height keeps it upright. This resets the rotation
  // every frame, so turn holds the whole angle: two presses with a step of 45 add 90 degrees after
  // each look.
  projection.lookAt({playerPosition.x, projection.position().y, playerPosition.z});
  projection.rotate({0, turn, 0}, true);
}

void BuildControlScript::clearDestination() {
  // Ground is tested first, so an item that needs both ground and wall is aimed at the ground.
  if (currentItem->needsGround) newLayerMask = groundLayerMask;
  else if (currentItem->needsWall) newLayerMask = wallLayerMask;
  else newLayerMask = layerMask;
  projectPosition(newLayerMask);
}

void BuildControlScript::projectPosition(int layer) {
  hitObject = {};
  const engine::Object* camera = player ? player->firstPersonCamera.get() : nullptr;
  // On a hit the marker goes to the point, raised only by the offset's height: a hit at y 2 with
  // an offset of 0.5 gives 2.5. Otherwise the anchor becomes the destination, which
  // checkIfCanBuild reads as no wall found.
  if (camera && engine::Physics::raycast(camera->position(), camera->forward(), hitObject, aimReach, layer) && emptyTransform) {
    Vec3 point = hitObject.point;
    emptyTransform->setPosition({point.x, point.y + currentItem->projOffset.y, point.z});
    destination = emptyTransform;
  } else {
    destination = PlayerBuilder;
  }
}

void BuildControlScript::fixedUpdate() {
  if (!isBuilding || !currentStructure || !destination || !currentStructureRb) return;
  Vec3 target = destination->position();
  // Moves shorter than about 0.00001 units are skipped; the limit is squared to match
  // sqrMagnitude.
  if ((currentStructure->position() - target).sqrMagnitude() < stillDistanceSqr) return;
  currentStructureRb->movePosition(target);
}

void BuildControlScript::Project(connectionScript& cp) {
  isProjected = true;
  projector = &cp.object();
  // As a child of the point with no local rotation, the projection takes the point's orientation;
  // its position follows in fixedUpdate through destination.
  currentStructure->setParent(projector.get(), true);
  currentStructure->setLocalEulerAngles({});
  destination = projector;
}

void BuildControlScript::breakProjection() {
  engine::Log::info("Break Projection");
  projector = nullptr;
  // Without this pause the checkIfCanBuild later in the same update could snap straight back to
  // the point just left. Update allows snapping again once more than snapPreventionTime has
  // passed.
  canProject = false;
  snapPreventionTimer = 0;
  currentStructure->setParent(nullptr, true);
  currentStructure->setLocalEulerAngles({});
  destination = PlayerBuilder;
  isProjected = false;
}

bool BuildControlScript::checkIfCanBuild() {
  // Judged on a copy: the physics refills the list only in its steps, and a frame without one would
  // otherwise see the points and the host taken out by the frame before, and flicker red.
  std::vector<engine::Ref<engine::Collider>> list = structScript->colliders;
  // Shapes destroyed while inside leave no exit behind.
  std::erase_if(list, [](const engine::Ref<engine::Collider>& shape) { return !shape; });
  refusal.clear();
  // With nothing but connection points touching, the spot is valid only for an item that needs no
  // neighbours: an inclusionCount of 0 passes, 1 fails. Otherwise the remaining overlaps decide.
  bool valid = firstPassSnaps(list) ? inclusionCount <= 0 : judgeOverlaps(list);
  if (currentItem->needsWall && destination == PlayerBuilder) valid = false;
  if (mustBeProjected && !isProjected) valid = false;
  // Overlaps name their own reason; what is left is a missing foundation, wall or point.
  if (!valid && refusal.empty()) refusal = nothingToSnapTo;
  return valid;
}

// Takes connection points out of the list, snapping to the first of the item's type; true when nothing else touches.
bool BuildControlScript::firstPassSnaps(std::vector<engine::Ref<engine::Collider>>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto* cp = list[i]->object().get<connectionScript>();
    if (!cp) continue;
    // Erasing moves the next shape into this slot, so the index steps back to visit it. At index 0
    // the unsigned value wraps around and the loop's increment returns it to 0.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i--));
    if (cp->type == currentItem->type && !isProjected && canProject) Project(*cp);
  }
  return list.empty();
}

bool BuildControlScript::refuse(const char* reason) {
  refusal = reason;
  return false;
}

// Works in two passes: first enough shapes of the inclusion type must touch, then each shape's
// root is checked for anything that forbids the spot.
bool BuildControlScript::judgeOverlaps(std::vector<engine::Ref<engine::Collider>>& list) {
  int touching = 0;
  for (const auto& shape : list) {
    const engine::Object& owner = shape->object();
    const auto* structure = owner.parent() ? owner.parent()->get<structureScript>() : nullptr;
    // Counts shapes rather than structures, and looks for the structure on the shape's direct
    // parent.
    if (structure && structure->type == inclusion && !owner.get<connectionScript>()) ++touching;
  }
  // Gives no reason itself, so checkIfCanBuild fills in nothingToSnapTo.
  if (touching < inclusionCount) return false;
  static const int ground = engine::Layers::nameToLayer("Ground");
  for (std::size_t i = 0; i < list.size(); ++i) {
    engine::Object& owner = list[i]->object();
    engine::Object* root = owner.root();
    const auto* structure = root->get<structureScript>();
    if (!structure) {
      // Outside structures only the Ground layer may be touched; any other shape blocks.
      if (owner.layer() != ground) return refuse(blocked);
    } else if (isProjected) {
      if (projector && projector->parent() == root) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i--));
    } else {
      // Without exclusions, a free-standing projection may touch no structure at all.
      if (exclusions.empty()) return refuse(tooClose);
      for (auto allowed : exclusions)
        if (structure->type != allowed) return refuse(tooClose);
    }
  }
  return true;
}

void BuildControlScript::paint(const std::shared_ptr<engine::Material>& material) {
  engine::Object& projection = *currentStructure;
  for (std::size_t i = 0; i < originals.size() && static_cast<int>(i) < projection.childCount(); ++i)
    if (auto* renderer = projection.child(static_cast<int>(i))->get<engine::MeshRenderer>())
      renderer->materials.assign(renderer->materials.size(), material);
}

// Reaches the child named "Collider" and that child's direct children; with no such child nothing
// changes.
void BuildControlScript::setAllColliders(bool state) {
  engine::Object* shapes = currentStructure->find("Collider");
  if (!shapes) return;
  for (auto* shape : shapes->getAll<engine::Collider>()) shape->setTrigger(state);
  for (engine::Object* child : shapes->children())
    for (auto* shape : child->getAll<engine::Collider>()) shape->setTrigger(state);
}

void BuildControlScript::place() {
  engine::Object& projection = *currentStructure;
  // Built anew from the item, so the projection's paint, trigger colliders and kinematic setup are
  // left behind. The item's structure must carry a structureScript.
  engine::Object* built = engine::instantiate(*currentItem->structure, projection.position(), projection.rotation());
  auto* structure = built->get<structureScript>();
  structure->health = currentItem->health;
  structure->type = currentItem->type;
  structure->functionality = currentItem->_functionality;
  if (SaveLoadManager::instance) structure->data = SaveLoadManager::instance->structures.addStructure(currentItem, built);
  engine::destroy(&projection);
  // setAllColliders works on currentStructure, so it must point at the new structure before the
  // colliders are made solid below.
  currentStructure = built;
  setChildrenLayer(*built, "Default");
  built->setTag("Structure");
  if (buildEffect) engine::destroy(engine::instantiate(*buildEffect, built->position(), built->rotation()), effectSeconds);
  setAllColliders(false);
  if (isProjected && projector) {
    auto* cp = projector->get<connectionScript>();
    int index = projector->siblingIndex();
    auto* host = projector->root()->get<structureScript>();
    // The used point is switched off so nothing else snaps there, and the new structure keeps a
    // reference to it. The host's data records the point by its sibling index.
    cp->disable();
    structure->connectionPointParent = cp;
    if (host && host->data) {
      if (!host->data->occupiedConnectionPoints) host->data->occupiedConnectionPoints.emplace();
      host->data->occupiedConnectionPoints->push_back(index);
    }
  }
  projector = nullptr;
  isProjected = false;
  static const int connectionLayer = engine::Layers::nameToLayer("ConnectionPoint");
  for (engine::Object* child : built->children())
    if (child->get<connectionScript>()) {
      // Has to follow the "Default" layer set above, which would otherwise overwrite the layer of
      // these points.
      child->setActive(true);
      child->setLayer(connectionLayer);
    }
  if (auto* interactable = built->get<Interactable>()) {
    interactable->setEnabled(true);
    // Replaces the "Structure" tag set earlier, so this order matters.
    built->setTag("Interactable");
  }
  if (auto* backpack = player ? player->get<Inventory>() : nullptr) backpack->clearItem(currentItem);
  showSecondary(defaultSecondaryImage);
  isBuilding = false;
  // Letting go of the structure keeps a later exitBuild or Build from destroying what was just
  // placed.
  currentStructure = nullptr;
  parkMarker();
}

// Leaves without building. Called after place, in the same update, it finds no currentStructure
// and destroys nothing.
void BuildControlScript::exitBuild() {
  projector = nullptr;
  isProjected = false;
  currentItem = nullptr;
  if (currentStructure) engine::destroy(currentStructure.get());
  currentStructure = nullptr;
  if (player) player->UnequipItem();
  isBuilding = false;
  showSecondary(defaultSecondaryImage);
  parkMarker();
}

// Out of building the marker goes back to the scene, so it outlives the player who carried it.
void BuildControlScript::parkMarker() {
  if (emptyTransform) emptyTransform->setParent(nullptr, true);
}

void BuildControlScript::setChildrenLayer(engine::Object& goToChange, const std::string& layerName) {
  Optimized::setChildrenLayer(goToChange, layerName);
}

void BuildControlScript::showSecondary(const std::shared_ptr<engine::ui::Sprite>& sprite) {
  if (secondaryButton) secondaryButton->sprite = sprite;
}
