/*
 * Sets a recipe label's wording and tint together; without a label nothing happens.
 */
#include "game/inventory/craftable_mark.h"

void craftableMark::show(bool craftable) {
  if (!label) return;
  label->text = craftable ? ready : missing;
  label->color = craftable ? Color{0.55f, 0.9f, 0.55f, 1} : Color{1, 0.6f, 0.55f, 1};
}
