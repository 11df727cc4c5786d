/*
 * Tags the object at start and gives interaction an empty default for subclasses to override.
 */
#include "game/items/pickups/interactable.h"

void Interactable::start() { object().setTag("Interactable"); }

void Interactable::Interact(engine::Object&) {}
