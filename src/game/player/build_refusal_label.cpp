/*
 * Late in each frame, copies the build script's refusal into the label, or hides the label without
 * one.
 */
#include "game/player/build_refusal_label.h"

#include "game/building/build_control_script.h"

void BuildRefusalLabel::lateUpdate() {
  if (!text) return;
  const BuildControlScript* build = BuildControlScript::instance.get();
  bool refused = build && build->isBuilding && !build->refusal.empty();
  text->setEnabled(refused);
  if (refused) text->text = build->refusal;
}
