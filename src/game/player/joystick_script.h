#pragma once
#include "common/vec.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

// The floating move joystick: a finger that lands in its zone becomes its centre, and the direction
// from there (any distance gives full speed) drives the move axes. Dragging into the sprint zone sprints.
class JoystickScript : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::RectTransform> joystick;
  engine::Ref<engine::ui::RectTransform> joystickHandle;
  engine::Ref<engine::ui::RectTransform> thisRect;
  engine::Ref<engine::ui::RectTransform> sprintRect;
  engine::Ref<engine::ui::Image> sprintImage;
  engine::Ref<engine::ui::Canvas> joystickGfx;
  int screenWidth = 0;
  int screenHeight = 0;
  int thisFingerId = -1;
  Vec2 origin;

  template <class R>
  static void reflect(R& r) {
    r.field("joystick", &JoystickScript::joystick)
        .field("joystickHandle", &JoystickScript::joystickHandle)
        .field("thisRect", &JoystickScript::thisRect)
        .field("sprintRect", &JoystickScript::sprintRect)
        .field("sprintImage", &JoystickScript::sprintImage)
        .field("joystickGfx", &JoystickScript::joystickGfx);
  }

  void start() override;
  void update() override;

 private:
  void showGraphics(bool visible);
};

class HitJoystick : public JoystickScript {};

// Whether a screen point lies in a rectangle's anchor box stretched over the screen.
bool inAnchorZone(const engine::ui::RectTransform& zone, Vec2 point, int screenWidth, int screenHeight);
