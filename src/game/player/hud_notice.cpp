/*
 * Counts a notice down and hides it once: show() sets text, icon and remaining together, and
 * update() does nothing while remaining is zero or less.
 */
#include "game/player/hud_notice.h"

#include "engine/core/time.h"

void HudNotice::start() {
  // A notice shown before start() keeps its time, hence the check.
  if (remaining <= 0) setVisible(false, false);
}

void HudNotice::update() {
  if (remaining <= 0) return;
  // Unscaled: a notice shown as a menu pauses the game still goes.
  remaining -= engine::Time::unscaledDeltaTime();
  if (remaining <= 0) setVisible(false, false);
}

void HudNotice::show(const std::string& message, std::shared_ptr<engine::ui::Sprite> sprite) {
  if (label) label->text = message;
  if (icon) icon->sprite = sprite;
  remaining = showSeconds;
  setVisible(true, sprite != nullptr);
}

void HudNotice::setVisible(bool visible, bool withIcon) {
  if (label) label->setEnabled(visible);
  if (icon) icon->setEnabled(visible && withIcon);
}
