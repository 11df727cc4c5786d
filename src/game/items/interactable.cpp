/*
 * Tags its object on start and gives Interact an empty default.
 */
#include "game/items/interactable.h"

void Interactable::start() { object().setTag("Interactable"); }

void Interactable::Interact(engine::Object&) {}
