/*
 * Turns a player's input into walking, jumping, swimming, crouching and looking. In normal play
 * the player's look and movement events drive it, while update() keeps the ground check and
 * stamina timer going; predictFrame() instead runs the same walk() for one given input frame from
 * a given state. Both paths read their input through controls(), which picks the source. Each step
 * computes `velocity` as a displacement for the frame and `horizontalVelocity_` as a speed, and
 * moves the character controller by both.
 */
#include "game/player/player_movement_handler.h"

#include <algorithm>

#include "common/mathf.h"
#include "engine/app/preferences.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "game/player/control_scheme.h"
#include "game/player/input_manager.h"
#include "game/player/player_controller.h"
#include "game/world/envoirnment_controller.h"

void playerMovementHandler::readLookPreferences() {
  // The revision is remembered so that processLooking() reads the preferences again only after one
  // has changed.
  preferencesRead_ = engine::Preferences::revision();
  float stored = engine::Preferences::getFloat(sensitivityPref);
  // A stored 0 counts as not set. For the pad, negative values do too, and fall back to a factor
  // of 1.
  sensitivity = stored == 0 ? defaultSensitivity : stored;
  float pad = engine::Preferences::getFloat(padSensitivityPref);
  padSensitivity = pad <= 0 ? 1 : pad;
  invertLook = engine::Preferences::getInt(invertLookPref) != 0;
}

// During prediction the replayed frame must win over the live input; otherwise the player's input
// is used, or the handler's own when it has no player.
NetPlayerInput& playerMovementHandler::controls() {
  if (predicting_) return predictedControls_;
  return player ? player->input : ownControls_;
}

void playerMovementHandler::awake() {
  ownControls_.attach(nullptr, this);
  predictedControls_.attach(nullptr, this);
  readLookPreferences();
  // Either source can turn touch controls on: the value already set on the component or the
  // player's choice.
  androidControls = androidControls || touchControlsChosen();
}

void playerMovementHandler::start() {
  if (!player) player = get<playerController>();
  if (player) {
    cameraAnim = player->cameraAnim;
    legsAnim = player->legsAnim;
    // The player names its pitch node on its own first frame, which may come after this one.
    upperTorso = player->upperTorso ? player->upperTorso
                 : player->firstPersonCamera ? engine::Ref<engine::Object>(player->firstPersonCamera->parent())
                                             : nullptr;
    gfx = player->gfx;
  }
  rb = m_Controller = get<engine::CharacterController>();
  speed = defaultSpeed;
  if (player) {
    player->onLookProcess.add(lifetime(), [this] { processLooking(); });
    player->onMovementProcess.add(lifetime(), [this] { handleMovement(); });
  }
  if (androidControls) {
    if (!onAndroidControls.empty()) onAndroidControls.raise();
    else onPcControls.raise();
  }
  if (EnvoirnmentController::instance)
    EnvoirnmentController::instance->onUnderwater.add(lifetime(), [this](bool state) { onUnderwater(state); });
}

void playerMovementHandler::update() {
  // Taken before GroundCheck() overwrites it; a change from false to true is a landing.
  bool wasGrounded = IsGrounded;
  bool driving = player && player->isDriving;
  if (!driving) GroundCheck();
  // Layered over the footstep loop, so the next idle frame's stop of the loop does not cut it off.
  if (!wasGrounded && !driving && IsGrounded && feetAudio) feetAudio->playOneShot(landSound);
  staminaTimer += engine::Time::deltaTime();
}

void playerMovementHandler::GroundCheck() {
  IsGrounded = false;
  // Just after a jump the ground is still within reach of the rays. Counting it would keep
  // IsGrounded true, and processMovement() would not apply the second half of the jump.
  if (engine::Time::time() - m_LastTimeJumped < k_JumpGroundingPreventionTime) return;
  // Under water the player always has footing, so a jump can be asked for at any moment once the
  // short wait after the last one is over.
  if (isUnderwater) {
    IsGrounded = true;
    return;
  }
  Vec3 soles = feet ? feet->position() : object().position();
  // The four outer rays start above the soles and end level with them, catching an edge that the
  // middle of the body overhangs. With a distance of 0.4 they cover 0.4 down to 0 above the soles,
  // and the last ray, from the soles, covers the next 0.4 below.
  Vec3 base = soles + Vec3{0, GroundCheckDistance, 0};
  for (Vec3 offset : {Vec3{0.5f, 0, 0}, Vec3{-0.5f, 0, 0}, Vec3{0, 0, 0.5f}, Vec3{0, 0, -0.5f}})
    if (engine::Physics::raycast(base + offset, Vec3::down(), GroundCheckDistance, jumpMask)) {
      IsGrounded = true;
      return;
    }
  IsGrounded = engine::Physics::raycast(soles, Vec3::down(), GroundCheckDistance, jumpMask);
}

void playerMovementHandler::handleMovement() {
  // With `predicted` set the movement event does nothing, so a frame is not walked twice when
  // predictFrame() does the moving.
  if (predicted || (player && player->isDriving)) return;
  walk(engine::Time::deltaTime());
}

void playerMovementHandler::walk(float dt) {
  processMovement(dt);
  // processMovement() has just updated `swimming`; a swimmer stays upright, so crouch requests are
  // left alone.
  if (!swimming) processPose();
}

// Replays one input frame from a known state and returns the state it leads to. It moves the real
// object and really spends stamina and changes pose, so it is not a dry run.
MovementState playerMovementHandler::predictFrame(const MovementState& from, const InputFrame& frame) {
  engine::Object& self = object();
  if (player && player->isDriving) return {self.position(), {}};  // the seat carries the player
  self.setPosition(from.position);
  // Only the vertical speed carries over between frames; sideways movement is worked out anew from
  // the input.
  horizontalVelocity_ = {0, from.velocity.y, 0};
  self.setLocalRotation(Quat::angleAxis(frame.yaw, Vec3::up()));
  predictedControls_.receive(frame);
  // Set only around the check and the walk, since controls() returns the predicted input for as
  // long as it is true.
  predicting_ = true;
  GroundCheck();
  walk(frame.frameTime);
  predicting_ = false;
  float dt = frame.frameTime;
  // `velocity` is the distance covered this frame, so it is divided back into a speed: 0.1 in 0.02
  // seconds is 5 per second. A zero frame time gives zero instead of a division by zero.
  Vec3 walked = dt > 0 ? velocity / dt : Vec3{};
  return {self.position(), {walked.x, horizontalVelocity_.y, walked.z}};
}

bool playerMovementHandler::inDeepWater() const {
  const EnvoirnmentController* environment = EnvoirnmentController::instance.get();
  // The frame after leaving a vehicle never counts as swimming, so processMovement() gets as far
  // as the branch that clears the flag.
  if (!environment || !environment->waterTransform || stoppedDrivingLastFrame) return false;
  return environment->waterTransform->position().y - object().position().y > swimDepth;
}

// The water carries the player back to floating with the head out; C held dives. Gravity and the
// jump are left to the ground: under the surface they keep the values the water event gave them.
void playerMovementHandler::swim(Vec3 stroke, float dt) {
  if (pose != poseMode::stand) switchPoseMode(poseMode::stand);
  // Needs no null test because swim() is only called once inDeepWater() has found the environment
  // and its water.
  float surface = EnvoirnmentController::instance->waterTransform->position().y;
  // The pull grows with the distance from the floating height: 0.2 too low rises at 0.6 per
  // second, 0.2 too high sinks as fast, and diveSpeed limits both.
  float rise = std::clamp((surface - floatDepth - object().position().y) * 3, -diveSpeed, diveSpeed);
  bool diving = controls().diving();
  horizontalVelocity_ = {0, diving ? -diveSpeed : rise, 0};
  engine::Object& self = object();
  velocity = self.rotation() * Vec3::scale(stroke, self.lossyScale()) * swimSpeedFactor;
  // `stroke` already includes the frame time, so only the vertical speed is multiplied by dt.
  if (rb) rb->move(horizontalVelocity_ * dt + velocity);
  playFootsteps(nullptr);
  recoilMultiplier = 1;
  setWalkAnimation(false, false);
}

// Returns false only on the frame in which a running player is found out of stamina;
// processMovement() then stops before moving.
bool playerMovementHandler::processStamina() {
  if (!player) return true;
  using Request = NetPlayerInput::Request;
  NetPlayerInput& input = controls();
  // A start asked with no stamina left is not spent here, so the request stays pending.
  if (input.asked(Request::sprintStart) && player->stamina > 0) {
    running = true;
    speed = runningSpeed;
    input.spend(Request::sprintStart);
  }
  if (input.asked(Request::sprintStop)) {
    running = false;
    speed = defaultSpeed;
    input.spend(Request::sprintStop);
    restoreStamina();
  } else if (running) {
    if (player->stamina <= 0) {
      running = false;
      speed = defaultSpeed;
      input.spend(Request::sprintStop);
      return false;
    }
    // The timer is shared by draining and recovery, and either one resets it. A rate of 1 gives
    // one point every 0.2 seconds.
    if (staminaTimer > staminaFatigueRate * 0.2f) {
      staminaTimer = 0;
      player->modifyStamina(-1);
    }
  } else {
    restoreStamina();
  }
  return true;
}

void playerMovementHandler::restoreStamina() {
  if (staminaTimer > staminaRegenRate * 0.2f) {
    staminaTimer = 0;
    if (player) player->modifyStamina(1);
  }
}

void playerMovementHandler::processMovement(float dt) {
  NetPlayerInput& input = controls();
  auto s = static_cast<float>(speed);
  Vec2 axes = input.move(androidControls);
  if (androidControls) {
    velocity = {axes.x * s * dt, 0, axes.y * s * dt};
  } else {
    // The desktop formula equals the touch one when deltaMultiplier is 50, since 50 * 0.02 = 1;
    // another value scales walking speed in proportion.
    velocity = {deltaMultiplier * dt * (axes.x * s * 0.02f), 0, deltaMultiplier * dt * (axes.y * s * 0.02f)};
  }

  // Sprinting and recovery belong to standing: while crouched, stamina neither drains nor returns.
  if (pose == poseMode::stand && !processStamina()) return;

  bool wasSwimming = swimming;
  swimming = inDeepWater();
  if (swimming) return swim(velocity, dt);
  if (wasSwimming) horizontalVelocity_ = {};  // out on the bottom: the water's lift ends here

  const Vec3 up = Vec3::up(), down = Vec3::down();
  bool jumpAsked = input.asked(NetPlayerInput::Request::jump);
  if (!IsGrounded) {
    // A jump is applied in two halves, one on the frame it is asked for and one on the first frame
    // in the air. With a JumpForce of 8 the upward speed is about 4, then about 8, less gravity.
    if (hasJumpedThisFrame_) {
      hasJumpedThisFrame_ = false;
      horizontalVelocity_ += up * JumpForce * 0.5f;
    }
    // Despite its name, this vector carries the vertical speed, which builds up frame by frame in
    // the air.
    horizontalVelocity_ += down * gravity * 0.5f * dt;
  } else if (jumpAsked) {
    input.spend(NetPlayerInput::Request::jump);
    if (pose != poseMode::stand) switchPoseMode(poseMode::stand);
    // Assigned, not added, so any leftover falling speed does not weaken the jump.
    horizontalVelocity_ = down * gravity * 0.5f * dt + up * JumpForce * 0.5f;
    m_LastTimeJumped = engine::Time::time();
    hasJumpedThisFrame_ = true;
    IsGrounded = false;
  }

  // The first frame out of a vehicle drops all motion and makes an empty move, so nothing built up
  // earlier shifts the player from the exit point.
  if (stoppedDrivingLastFrame) {
    velocity = {};
    horizontalVelocity_ = {};
    stoppedDrivingLastFrame = false;
    if (rb) rb->move({});
  } else {
    engine::Object& self = object();
    // Turns the input from the player's own axes into world axes, so forward follows the current
    // heading.
    velocity = self.rotation() * Vec3::scale(velocity, self.lossyScale());
  }
  if (rb) rb->move(horizontalVelocity_ * dt + velocity);

  if (velocity.x == 0 && velocity.z == 0) {
    playFootsteps(nullptr);
    recoilMultiplier = 1;
    setWalkAnimation(false, false);
  } else if (!IsGrounded) {
    // In the air only the footsteps stop; the walk animation and recoil keep their last values
    // until landing.
    playFootsteps(nullptr);
  } else if (running) {
    playFootsteps(runningSound);
    recoilMultiplier = 1.5f;
    setWalkAnimation(true, true);
  } else {
    playFootsteps(walkingSound);
    recoilMultiplier = 1.2f;
    setWalkAnimation(true, false);
  }
}

// A gait's loop starts when the gait changes and is left to run while it stays.
void playerMovementHandler::playFootsteps(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!feetAudio) return;
  // A null clip means silence. Clearing the stored clip lets the same gait start its loop again
  // later.
  if (!clip) {
    if (!feetAudio->clip) return;
    feetAudio->stop();
    feetAudio->clip = nullptr;
  } else if (feetAudio->clip != clip) {
    feetAudio->clip = clip;
    feetAudio->play();
  }
}

void playerMovementHandler::setWalkAnimation(bool walking, bool runningNow) {
  if (cameraAnim) {
    cameraAnim->setBool("isRunning", runningNow);
    cameraAnim->setBool("isWalking", walking && !runningNow);
  }
  if (legsAnim) legsAnim->setBool("isWalking", walking);
}

void playerMovementHandler::processPose() {
  NetPlayerInput& input = controls();
  if (!input.asked(NetPlayerInput::Request::crouch)) return;
  input.spend(NetPlayerInput::Request::crouch);
  switchPoseMode(pose != poseMode::crouch ? poseMode::crouch : poseMode::stand);
}

void playerMovementHandler::switchPoseMode(poseMode _pose) {
  bool crouching = _pose == poseMode::crouch;
  // Poses other than standing and crouching are ignored, leaving everything unchanged.
  if (!crouching && _pose != poseMode::stand) return;
  if (legsAnim) legsAnim->setBool("isCrounching", crouching);
  if (player) player->detectableDist = crouching ? crouchDetectableDist : standDetectableDist;
  if (rb) {
    // Crouching divides the present height, so asking for it twice in a row would shrink the body
    // twice. processPose() avoids this by asking for a crouch only when not already crouched.
    // Standing sets a fixed height.
    rb->setHeight(crouching ? rb->height() / crouchDivisor : standingHeight);
    rb->setCenter(crouching ? crouchingCenter : standingCenter);
  }
  speed = crouching ? crouchSpeed : defaultSpeed;
  pose = _pose;
  placeGfx();
}

void playerMovementHandler::setDrawnOffset(Vec3 offset) {
  drawnOffset_ = offset;
  placeGfx();
}

void playerMovementHandler::placeGfx() {
  if (!gfx) return;
  // The offset is given in world axes but the model's position is local, so the body's rotation is
  // undone first.
  Vec3 local = drawnOffset_ == Vec3{} ? Vec3{} : object().rotation().inverse() * drawnOffset_;
  gfx->setLocalPosition((pose == poseMode::crouch ? crouchingGfx : Vec3{}) + local);
}

void playerMovementHandler::processLooking() {
  NetPlayerInput& input = controls();
  // A client turns its own view and sends where it looks.
  if (std::optional<Vec2> angles = input.angles()) {
    appliedMouseDelta = {};
    // The offset is taken off because it is added back when the body is turned: a yaw of 90 with
    // an offset of 30 is stored as 60 and applied as 90.
    currentMouseLook = {angles->x - currentMouseLookOffset, std::clamp(angles->y, -90.0f, 90.0f)};
  } else {
    Vec2 look;
    if (androidControls) {
      look = input.look(true, 0);
    } else {
      if (preferencesRead_ != engine::Preferences::revision()) readLookPreferences();
      look = input.look(false, stickLookSpeed * padSensitivity * engine::Time::deltaTime());
      if (invertLook) look.y = -look.y;
    }
    Vec2 wanted = look * sensitivity * smoothing;
    // Spreads a movement over several frames. With a smoothing of 4 and a single frame of input
    // worth 1, the target is 4 and a quarter of the gap is closed each time, so the view turns by
    // 1, then 0.75, then 0.5625. Smoothing below 1 closes the gap at once.
    float t = mathf::clamp01(1 / smoothing);
    appliedMouseDelta += (wanted - appliedMouseDelta) * t;
    currentMouseLook += appliedMouseDelta;
    currentMouseLook.y = std::clamp(currentMouseLook.y, -90.0f, 90.0f);
  }
  // Pitch tilts only the torso node while yaw turns the whole body, so walking direction is
  // unaffected by looking up or down.
  if (upperTorso) upperTorso->setLocalRotation(Quat::angleAxis(-currentMouseLook.y, Vec3::right()));
  object().setLocalRotation(Quat::angleAxis(currentMouseLook.x + currentMouseLookOffset, Vec3::up()));
}

// Only raises a flag; the next processMovement() acts on it and clears it.
void playerMovementHandler::stopDriving() { stoppedDrivingLastFrame = true; }

void playerMovementHandler::onUnderwater(bool state) {
  if (state) {
    // The factors undo each other, 0.2 * 5 = 1 and 0.4 * 2.5 = 1, so entering and leaving must
    // alternate. Two entries in a row would shrink gravity to 0.04 of its value, and one exit
    // would not restore it.
    gravity *= 0.2f;
    JumpForce *= 0.4f;
  } else {
    gravity *= 5;
    JumpForce *= 2.5f;
  }
  isUnderwater = state;
}
