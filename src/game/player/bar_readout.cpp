/*
 * Shows the bar's value rounded to the nearest whole number, so 49.6 reads 50.
 */
#include "game/player/bar_readout.h"

#include <cmath>
#include <string>

void BarReadout::lateUpdate() {
  if (!bar || !text) return;
  text->text = std::to_string(static_cast<int>(std::lround(bar->value())));
}
