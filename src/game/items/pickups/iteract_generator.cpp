/*
 * Places a pickup of a fresh copy on start, and throws when no item is set.
 */
#include "game/items/pickups/iteract_generator.h"

#include <stdexcept>

#include "game/items/item.h"

void IteractGenerator::start() {
  if (!item) throw std::invalid_argument("the generator has no item to place");
  item->copyItem()->generateInteract(object().position());
}
