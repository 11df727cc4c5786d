/*
 * Spawns a pickup of a fresh copy of its item at its own position on start.
 */
#include "game/items/iteract_generator.h"

#include "game/items/item.h"

void IteractGenerator::start() { item->copyItem()->generateInteract(object().position()); }
