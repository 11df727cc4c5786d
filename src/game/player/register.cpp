/*
 * Fills the global registry with the player's behaviours, pairing each class with a string equal
 * to its class name. A new behaviour needs both its header among the includes and its own add call
 * in the one function here.
 */
#include "game/player/register.h"

#include "engine/core/registry.h"
#include "game/player/bar_readout.h"
#include "game/player/breath.h"
#include "game/player/build_refusal_label.h"
#include "game/player/camera_follow_script.h"
#include "game/player/camera_motion.h"
#include "game/player/chat_box.h"
#include "game/player/death_screen.h"
#include "game/player/desktop_controls.h"
#include "game/player/edge_flash.h"
#include "game/player/first_minutes_guide.h"
#include "game/player/fps_control.h"
#include "game/player/hit_button.h"
#include "game/player/hit_direction.h"
#include "game/player/hud_notice.h"
#include "game/player/interact_prompt.h"
#include "game/player/joystick_script.h"
#include "game/player/pause_menu.h"
#include "game/player/player_controller.h"
#include "game/player/player_list.h"
#include "game/player/player_movement_handler.h"
#include "game/player/save_indicator.h"
#include "game/player/spawn_handler.h"

// The strings are plain literals, separate from the C++ types: renaming a class leaves the name
// that data files use as it was, and editing a literal changes that name without any compile
// error.
void registerPlayerTypes() {
  auto& registry = engine::Registry::global();
  registry.add<playerController>("playerController");
  registry.add<playerMovementHandler>("playerMovementHandler");
  registry.add<SpawnHandler>("SpawnHandler");
  registry.add<HitButton>("HitButton");
  registry.add<JoystickScript>("JoystickScript");
  // HitJoystick has no header named after it among the includes, so its declaration arrives
  // through one of the others; removing an include that looks unrelated can break this line.
  registry.add<HitJoystick>("HitJoystick");
  registry.add<FPSControl>("FPSControl");
  registry.add<CameraFollowScript>("CameraFollowScript");
  registry.add<DesktopControls>("DesktopControls");
  registry.add<DeathScreen>("DeathScreen");
  registry.add<PauseMenu>("PauseMenu");
  registry.add<EdgeFlash>("EdgeFlash");
  registry.add<InteractPrompt>("InteractPrompt");
  registry.add<SaveIndicator>("SaveIndicator");
  registry.add<ChatBox>("ChatBox");
  registry.add<PlayerList>("PlayerList");
  registry.add<HitDirection>("HitDirection");
  registry.add<CameraMotion>("CameraMotion");
  registry.add<HudNotice>("HudNotice");
  registry.add<BarReadout>("BarReadout");
  registry.add<BuildRefusalLabel>("BuildRefusalLabel");
  registry.add<FirstMinutesGuide>("FirstMinutesGuide");
  registry.add<Breath>("Breath");
}
