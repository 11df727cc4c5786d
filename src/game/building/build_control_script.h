#pragma once
#include <string>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "game/items/build_item.h"

class playerController;
class structureScript;
class connectionScript;

// The placement controller of the game scene: equipping a build item shows its structure as a
// projection in front of the player that follows the aim, snaps onto matching connection points,
// shows green while it may be placed and red while not, and becomes a real structure on the primary
// action.
class BuildControlScript : public engine::Behaviour {
 public:
  static constexpr float projectionHeight = 10;
  static constexpr float aimReach = 10;
  static constexpr float snapSlack = 5;  // beyond the item's offset, how far the aim may leave a snapped point
  static constexpr float effectSeconds = 5;
  static constexpr float stillDistanceSqr = 9.99999944e-11f;
  static constexpr const char* anchorName = "PlayerBuilder";

  static engine::Ref<BuildControlScript> instance;
  engine::RaycastHit hitObject;
  engine::Ref<engine::Object> PlayerBuilder;
  engine::Ref<engine::Object> emptyTransform;
  engine::Ref<playerController> player;
  std::shared_ptr<BuildItem> currentItem;
  engine::Ref<engine::Object> currentStructure;
  engine::Ref<engine::Rigidbody> currentStructureRb;
  engine::Ref<structureScript> structScript;
  std::shared_ptr<engine::Material> badMat;
  std::shared_ptr<engine::Material> goodMat;
  int layerMask = 0;
  int groundLayerMask = 0;
  int wallLayerMask = 0;
  int newLayerMask = 0;
  std::vector<std::vector<std::shared_ptr<engine::Material>>> originals;
  BuildItem::structureType inclusion = BuildItem::structureType::Foundation;
  int inclusionCount = 0;
  std::vector<BuildItem::structureType> exclusions;
  bool mustBeProjected = false;
  bool isProjected = false;
  engine::Ref<engine::Object> projector;
  bool canProject = false;
  bool isBuilding = false;
  bool wasBuilding = false;
  // Why the projection may not be placed, in the player's words; empty while it may.
  std::string refusal;
  engine::Ref<engine::Object> destination;
  std::shared_ptr<engine::ui::Sprite> defaultSecondaryImage;
  std::shared_ptr<engine::ui::Sprite> secondaryImage;
  engine::Ref<engine::ui::Image> secondaryButton;
  engine::Ref<engine::Object> buildEffect;
  engine::Ref<engine::Object> buildDestroyEffect;
  float snapPreventionTime = 0;
  float snapPreventionTimer = 0;
  // The turn (R on the keyboard) given to a free-standing projection, in steps of `rotationStep` degrees.
  float rotationStep = 0;
  float turn = 0;

  template <class R>
  static void reflect(R& r) {
    r.field("PlayerBuilder", &BuildControlScript::PlayerBuilder)
        .field("emptyTransform", &BuildControlScript::emptyTransform)
        .field("player", &BuildControlScript::player)
        .field("badMat", &BuildControlScript::badMat)
        .field("goodMat", &BuildControlScript::goodMat)
        .field("layerMask", &BuildControlScript::layerMask)
        .field("groundLayerMask", &BuildControlScript::groundLayerMask)
        .field("wallLayerMask", &BuildControlScript::wallLayerMask)
        .field("defaultSecondaryImage", &BuildControlScript::defaultSecondaryImage)
        .field("secondaryImage", &BuildControlScript::secondaryImage)
        .field("secondaryButton", &BuildControlScript::secondaryButton)
        .field("buildEffect", &BuildControlScript::buildEffect)
        .field("buildDestroyEffect", &BuildControlScript::buildDestroyEffect)
        .field("snapPreventionTime", &BuildControlScript::snapPreventionTime)
        .field("rotationStep", &BuildControlScript::rotationStep);
  }

  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;

  void Build(std::shared_ptr<BuildItem> buildItem, playerController& builder);
  void exitBuild();
  void setChildrenLayer(engine::Object& goToChange, const std::string& layerName);

  // The steps of one frame's placement, public for tests and benchmarks.
  void clearDestination();
  void projectPosition(int layer);
  bool checkIfCanBuild();

 private:
  void orient();
  void Project(connectionScript& cp);
  void breakProjection();
  void makeRed() { paint(badMat); }
  void makeGreen() { paint(goodMat); }
  void paint(const std::shared_ptr<engine::Material>& material);
  void setAllColliders(bool state);
  void place();
  void parkMarker();
  void showSecondary(const std::shared_ptr<engine::ui::Sprite>& sprite);
  bool firstPassSnaps(std::vector<engine::Ref<engine::Collider>>& list);
  bool judgeOverlaps(std::vector<engine::Ref<engine::Collider>>& list);
  // Records the reason and answers invalid.
  bool refuse(const char* reason);
  static constexpr const char* tooClose = "too close";
  static constexpr const char* nothingToSnapTo = "nothing to snap to";
  static constexpr const char* blocked = "blocked";
};
