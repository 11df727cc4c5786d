/*
 * Moves an axis value towards what its keys ask for, by a rate times the step's length.
 */
#include "engine/input/axis.h"

#include "common/mathf.h"

namespace engine {

void KeyAxis::step(float wanted, float dt) {
  if (wanted == 0) {
    value = mathf::moveTowards(value, 0, gravity * dt);
    return;
  }
  if (snap && value * wanted < 0) value = 0;
  value = mathf::moveTowards(value, wanted, sensitivity * dt);
}

}  // namespace engine
