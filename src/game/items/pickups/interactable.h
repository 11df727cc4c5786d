#pragma once
#include <string>

#include "engine/core/behaviour.h"

// Base of everything the player can use by looking at it and pressing the interaction button.
class Interactable : public engine::Behaviour {
 public:
  float radius = 1;
  std::string interactName;

  template <class R>
  static void reflect(R& r) {
    r.field("radius", &Interactable::radius).field("interactName", &Interactable::interactName);
  }

  // The interaction ray only accepts roots tagged "Interactable".
  void start() override;
  virtual void Interact(engine::Object& interactor);
};
