/*
 * Answers the same questions about a player's controls from two sources. Once receive() has run,
 * answers come from frame_, the latest state, and pending_, one bit per press waiting for spend();
 * until then they come from the input service, InputManager's flags and the attached player's.
 * Held states such as firing() follow the buttons, while asked() and spend() handle one-shot
 * requests. On a client, sample() packs the local answers into an InputFrame, which receive() on
 * the server turns back into presses and releases.
 */
#include "game/player/net_player_input.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "game/player/bindings.h"
#include "game/player/input_manager.h"
#include "game/player/player_controller.h"
#include "game/player/player_movement_handler.h"

namespace {

bool keyDown(Action action) { return engine::Runtime::current().service<engine::Input>().getControlDown(Bindings::key(action)); }

}  // namespace

void NetPlayerInput::attach(playerController* owner, playerMovementHandler* movement) {
  owner_ = owner;
  movement_ = movement;
}

// Requests come from changes between frames, so a held button asks once. With Fire and Sprint in
// the last frame and Sprint and Jump in this one, pressed is Jump and released is Fire: a jump is
// queued and an unspent shot dropped.
void NetPlayerInput::receive(const InputFrame& frame) {
  auto pressed = static_cast<std::uint16_t>(frame.buttons & ~frame_.buttons);
  auto released = static_cast<std::uint16_t>(frame_.buttons & ~frame.buttons);
  // Bits stay until spent, so a jump survives later frames that no longer hold the button, and two
  // presses before a spend count as one.
  if (pressed & ButtonJump) pending_ |= bit(Request::jump);
  if (pressed & ButtonCrouch) pending_ |= bit(Request::crouch);
  if (pressed & ButtonSprint) pending_ |= bit(Request::sprintStart);
  if (released & ButtonSprint) pending_ |= bit(Request::sprintStop);
  // One button serves both requests; each has its own bit, so spending one leaves the other asked.
  if (pressed & ButtonInteract) pending_ |= bit(Request::interact) | bit(Request::leaveVehicle);
  if (pressed & ButtonFire) pending_ |= bit(Request::fire);
  if (released & ButtonFire) pending_ &= static_cast<std::uint16_t>(~bit(Request::fire));
  if (pressed & ButtonAim) pending_ |= bit(Request::aim);
  if (pressed & ButtonReload) pending_ |= bit(Request::reload);
  if (pressed & ButtonHotbar1) pending_ |= bit(Request::hotbar1);
  if (pressed & ButtonHotbar2) pending_ |= bit(Request::hotbar2);
  // The fire button drives the player as the touch and mouse fire buttons drive the local one.
  if (owner_ && (pressed & ButtonFire)) owner_->isFiring1 = true;
  if (owner_ && (released & ButtonFire)) owner_->isFiring1 = false;
  // Stored only now, since the edges above compare against the previous frame.
  frame_ = frame;
  remote_ = true;
}

Vec2 NetPlayerInput::move(bool touch) const {
  if (remote_) return {frame_.moveX, frame_.moveY};
  if (touch) return {InputManager::axis_horizontal(), InputManager::axis_vertical()};
  const engine::Input& input = engine::Runtime::current().service<engine::Input>();
  return {input.getAxis("Horizontal"), input.getAxis("Vertical")};
}

Vec2 NetPlayerInput::look(bool touch, float stickScale) const {
  // A client sends absolute angles, read through angles(), so a turn reported here as well would
  // count twice.
  if (remote_) return {};
  if (touch) return {InputManager::axis_cameraHorizontal(), InputManager::axis_cameraVertical()};
  const engine::Input& input = engine::Runtime::current().service<engine::Input>();
  // A free pointer is for pointing at buttons: only the locked one looks.
  float mouse = input.cursorLock == engine::CursorLockMode::Locked ? 1.0f : 0.0f;
  return {input.getAxisRaw("Mouse X") * mouse + input.gamepadAxis(engine::GamepadAxis::RightX) * stickScale,
          input.getAxisRaw("Mouse Y") * mouse + input.gamepadAxis(engine::GamepadAxis::RightY) * stickScale};
}

std::optional<Vec2> NetPlayerInput::angles() const {
  if (!remote_) return std::nullopt;
  return Vec2{frame_.yaw, frame_.pitch};
}

// Reading changes nothing, so a request can be asked about repeatedly; spend() is what clears it.
bool NetPlayerInput::asked(Request request) const {
  if (remote_) return (pending_ & bit(request)) != 0;
  switch (request) {
    case Request::jump: return (movement_ && movement_->justJumped) || keyDown(Action::jump);
    case Request::crouch: return keyDown(Action::crouch) || InputManager::justCrouched;
    case Request::sprintStart: return keyDown(Action::sprint) || InputManager::justStartedRunning;
    case Request::sprintStop:
      return engine::Runtime::current().service<engine::Input>().getControlUp(Bindings::key(Action::sprint)) || InputManager::justStoppedRunning;
    case Request::interact: return (owner_ && owner_->justInteracted) || keyDown(Action::interact);
    case Request::leaveVehicle: return keyDown(Action::interact) || InputManager::justLeftCar;
    case Request::fire: return InputManager::justFired1;
    case Request::aim: return InputManager::justFired2;
    case Request::reload: return keyDown(Action::reload) || InputManager::justReloaded;
    // This machine's hotbar keys and cells act through the desktop controls and the HUD.
    case Request::hotbar1:
    case Request::hotbar2: return false;
  }
  return false;
}

// For local controls only the flags can be cleared; a key press read through keyDown() is the
// input service's state and stays asked for as long as that reports it.
void NetPlayerInput::spend(Request request) {
  if (remote_) {
    pending_ &= static_cast<std::uint16_t>(~bit(request));
    return;
  }
  switch (request) {
    case Request::jump:
      if (movement_) movement_->justJumped = false;
      break;
    case Request::crouch: InputManager::justCrouched = false; break;
    case Request::sprintStart: InputManager::justStartedRunning = false; break;
    case Request::sprintStop: InputManager::justStoppedRunning = false; break;
    case Request::interact:
      if (owner_) owner_->justInteracted = false;
      break;
    case Request::leaveVehicle: InputManager::justLeftCar = false; break;
    case Request::fire: InputManager::justFired1 = false; break;
    case Request::aim: InputManager::justFired2 = false; break;
    case Request::reload: InputManager::justReloaded = false; break;
    case Request::hotbar1:
    case Request::hotbar2: break;
  }
}

bool NetPlayerInput::firing() const { return remote_ ? (frame_.buttons & ButtonFire) != 0 : InputManager::firing1; }

// sample() sets the crouch button while the local player swims and dives, and the remote side
// reads that here as a held state.
bool NetPlayerInput::diving() const {
  return remote_ ? (frame_.buttons & ButtonCrouch) != 0 : engine::Runtime::current().service<engine::Input>().getKey(engine::Key::C);
}

InputFrame NetPlayerInput::sample(bool touch, Vec2 angles, float frameTime) {
  InputFrame frame;
  frame.frameTime = frameTime;
  Vec2 axes = move(touch);
  frame.moveX = axes.x;
  frame.moveY = axes.y;
  frame.yaw = angles.x;
  frame.pitch = angles.y;
  // Spends the flag as it reads it, so the next sample does not repeat it.
  auto take = [&](Request request) {
    bool was = asked(request);
    if (was) spend(request);
    return was;
  };
  // Start before stop: if both arrive in one frame, sprint ends up off rather than stuck on. The
  // latch turns two one-shot requests into a held button, whose edges receive() splits again.
  if (take(Request::sprintStart)) sprintHeld_ = true;
  if (take(Request::sprintStop)) sprintHeld_ = false;
  const engine::Input& input = engine::Runtime::current().service<engine::Input>();
  auto set = [&](std::uint16_t button, bool on) {
    if (on) frame.buttons = static_cast<std::uint16_t>(frame.buttons | button);
  };
  set(ButtonJump, take(Request::jump));
  // held in deep water, the crouch button dives
  set(ButtonCrouch, take(Request::crouch) || (movement_ && movement_->swimming && diving()));
  set(ButtonSprint, sprintHeld_);
  set(ButtonFire, firing());
  // the player's own behaviours spend these presses: the frame only carries them
  set(ButtonAim, input.getControl(Bindings::key(Action::aim)) || asked(Request::aim));
  set(ButtonReload, asked(Request::reload));
  set(ButtonInteract, asked(Request::interact));
  set(ButtonHotbar1, keyDown(Action::hotbar1));
  set(ButtonHotbar2, keyDown(Action::hotbar2));
  return frame;
}
