#pragma once
#include <memory>

#include "common/event.h"
#include "common/vec.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/physics/character_controller.h"
#include "game/net/prediction.h"
#include "game/player/net_player_input.h"

// Declared only, since this header holds no more than a Ref to it; code that uses the player's
// members has to include player_controller.h itself.
class playerController;

// Walks, sprints, crouches and jumps the player's capsule and turns the view. Looking and moving run
// inside the player's frame dispatch (through its two callbacks); the ground check, the landing sound
// and the stamina clock run in this behaviour's own frame step.
class playerMovementHandler : public engine::Behaviour {
 public:
  // EnumNames at the end of this header lists the names in this order, so a pose added or moved
  // here needs the same change there.
  enum class poseMode { stand = 0, crouch = 1, crawl = 2 };

  static constexpr float k_JumpGroundingPreventionTime = 0.2f;
  static constexpr float standingHeight = 2.2f;
  static constexpr float crouchDivisor = 1.3103448f;
  static constexpr Vec3 standingCenter{0, 1.1f, 0};
  static constexpr Vec3 crouchingCenter{0, 0.7f, 0};
  static constexpr Vec3 crouchingGfx{0, -0.27f, 0};
  static constexpr const char* sensitivityPref = "sensivity";
  static constexpr float defaultSensitivity = 2;
  // The pad's look speed as a multiple of its default (0 or missing: 1), and looking up and down reversed.
  static constexpr const char* padSensitivityPref = "padSensitivity";
  static constexpr const char* invertLookPref = "invertLook";

  Vec2 currentMouseLook;
  float currentMouseLookOffset = 0;
  Vec2 appliedMouseDelta;
  float sensitivity = 1;
  float padSensitivity = 1;
  bool invertLook = false;
  float smoothing = 2;
  bool running = false;
  engine::Ref<engine::CharacterController> rb;
  poseMode pose = poseMode::stand;
  float standDetectableDist = 20;
  float crouchDetectableDist = 8;
  int jumpMask = -1;
  Vec3 velocity;
  engine::Ref<playerController> player;
  bool stoppedDrivingLastFrame = false;
  float deltaMultiplier = 50;
  int speed = 0;
  int defaultSpeed = 4;
  int crouchSpeed = 2;
  int runningSpeed = 7;
  float staminaFatigueRate = 0.5f;
  float staminaRegenRate = 1;
  float staminaTimer = 0;
  engine::Ref<engine::Animator> cameraAnim;
  engine::Ref<engine::Animator> legsAnim;
  engine::Ref<engine::Object> upperTorso;
  engine::Ref<engine::Object> gfx;
  engine::Ref<engine::Object> feet;
  bool IsGrounded = false;
  engine::Ref<engine::AudioSource> feetAudio;
  std::shared_ptr<engine::AudioClip> walkingSound;
  std::shared_ptr<engine::AudioClip> runningSound;
  std::shared_ptr<engine::AudioClip> landSound;
  float recoilMultiplier = 1;
  bool androidControls = false;
  Event<> onAndroidControls;
  Event<> onPcControls;
  bool isUnderwater = false;
  float JumpForce = 5;
  float gravity = 19.6f;
  float GroundCheckDistance = 0.3f;
  engine::Ref<engine::CharacterController> m_Controller;
  float m_LastTimeJumped = 0;
  bool justJumped = false;
  // Gamepad look: "Mouse X"/"Mouse Y" units per second with the right stick pushed fully.
  float stickLookSpeed = 60;
  // Deep water: deeper than `swimDepth` below the surface at the player's origin, they swim with the
  // origin `floatDepth` under it (the head above), strokes `swimSpeedFactor` of walking, diving at `diveSpeed`.
  float swimDepth = 1.2f;
  float floatDepth = 1.3f;
  float swimSpeedFactor = 0.55f;
  float diveSpeed = 1.5f;
  bool swimming = false;
  // A co-op client's own player walks only by its prediction (`predictFrame`), never by the frame's
  // dispatch; its view still turns by the local devices.
  bool predicted = false;

  template <class R>
  static void reflect(R& r) {
    r.field("smoothing", &playerMovementHandler::smoothing)
        .field("standDetectableDist", &playerMovementHandler::standDetectableDist)
        .field("crouchDetectableDist", &playerMovementHandler::crouchDetectableDist)
        .field("jumpMask", &playerMovementHandler::jumpMask)
        .field("player", &playerMovementHandler::player)
        .field("deltaMultiplier", &playerMovementHandler::deltaMultiplier)
        .field("defaultSpeed", &playerMovementHandler::defaultSpeed)
        .field("crouchSpeed", &playerMovementHandler::crouchSpeed)
        .field("runningSpeed", &playerMovementHandler::runningSpeed)
        .field("staminaFatigueRate", &playerMovementHandler::staminaFatigueRate)
        .field("staminaRegenRate", &playerMovementHandler::staminaRegenRate)
        .field("feet", &playerMovementHandler::feet)
        .field("feetAudio", &playerMovementHandler::feetAudio)
        .field("walkingSound", &playerMovementHandler::walkingSound)
        .field("runningSound", &playerMovementHandler::runningSound)
        .field("landSound", &playerMovementHandler::landSound)
        .field("androidControls", &playerMovementHandler::androidControls)
        .field("JumpForce", &playerMovementHandler::JumpForce)
        .field("gravity", &playerMovementHandler::gravity)
        .field("GroundCheckDistance", &playerMovementHandler::GroundCheckDistance)
        .field("stickLookSpeed", &playerMovementHandler::stickLookSpeed)
        .field("swimDepth", &playerMovementHandler::swimDepth)
        .field("floatDepth", &playerMovementHandler::floatDepth)
        .field("swimSpeedFactor", &playerMovementHandler::swimSpeedFactor)
        .field("diveSpeed", &playerMovementHandler::diveSpeed);
  }

  // The world-space velocity of jumping and gravity, in units per second.
  Vec3 horizontalVelocity() const { return horizontalVelocity_; }
  // Replaces the whole vector; to change one axis, read horizontalVelocity(), alter it and write
  // it back.
  void setHorizontalVelocity(Vec3 v) { horizontalVelocity_ = v; }
  bool HasJumpedThisFrame() const { return hasJumpedThisFrame_; }

  void awake() override;
  void start() override;
  void update() override;

  void handleMovement();
  // One input frame of walking, as a co-op client predicts its own player: from `from` (the position,
  // and the vertical velocity of jumping and gravity), facing the frame's yaw, moved by its controls for
  // its frame time. The state it leaves: the position, and the walk's velocity with that vertical one.
  MovementState predictFrame(const MovementState& from, const InputFrame& frame);
  void processLooking();
  // Draws the body and the view `offset` (world space) away from the capsule: what is left of a small
  // correction of a prediction, eased out.
  void setDrawnOffset(Vec3 offset);
  void stopDriving();
  void onUnderwater(bool state);

 private:
  void GroundCheck();
  // The move and the pose, `dt` seconds of them.
  void walk(float dt);
  void processMovement(float dt);
  // True when the player is in deep water this frame.
  bool inDeepWater() const;
  void swim(Vec3 stroke, float dt);
  void processPose();
  void switchPoseMode(poseMode _pose);
  void placeGfx();
  // Returns false when sprinting ran out of stamina this frame, which skips the rest of the move.
  bool processStamina();
  void restoreStamina();
  void playFootsteps(const std::shared_ptr<engine::AudioClip>& clip);
  void setWalkAnimation(bool walking, bool runningNow);
  // The player's controls; a handler without a player reads the local devices.
  NetPlayerInput& controls();
  // The look settings, taken up again whenever a preference changes (the settings screen over the pause panel).
  void readLookPreferences();

  NetPlayerInput ownControls_;
  NetPlayerInput predictedControls_;  // the frame a prediction steps by
  bool predicting_ = false;
  Vec3 drawnOffset_;
  Vec3 horizontalVelocity_;
  unsigned preferencesRead_ = ~0u;
  // Has no setter, so other classes can read it through HasJumpedThisFrame() but not change it.
  bool hasJumpedThisFrame_ = false;
};

// Comes after the class because a nested enum can be named from outside only once its class is
// complete. Position equals enum value: names[1] is "crouch".
template <>
struct engine::EnumNames<playerMovementHandler::poseMode> {
  static constexpr std::array<std::string_view, 3> names{"stand", "crouch", "crawl"};
};
