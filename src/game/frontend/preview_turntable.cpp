#include "game/frontend/preview_turntable.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

void PreviewTurntable::update() {
  const engine::Input& in = runtime().service<engine::Input>();
  // A drag that starts on a menu control belongs to the menu.
  if (in.getMouseButtonDown(0)) dragging_ = !runtime().service<engine::ui::UiSystem>().isPointerOverUi();
  if (!in.getMouseButton(0)) dragging_ = false;
  if (dragging_ && in.mouseDelta().x != 0) object().rotate({0, -in.mouseDelta().x * degreesPerPixel, 0}, true);
}
