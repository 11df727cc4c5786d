#pragma once
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/render/material.h"

// Puts the hair and skin colours stored by the character screen on the materials the player shares, in a
// scene that may be entered without passing that screen (the game scene, through --world). A colour never
// chosen leaves the material as authored.
class CharacterColours : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Material> hairColorMat;
  std::shared_ptr<engine::Material> skinColorMat;
  std::string hairColorName;
  std::string skinColorName;

  template <class R>
  static void reflect(R& r) {
    r.field("hairColorMat", &CharacterColours::hairColorMat)
        .field("skinColorMat", &CharacterColours::skinColorMat)
        .field("hairColorName", &CharacterColours::hairColorName)
        .field("skinColorName", &CharacterColours::skinColorName);
  }

  void awake() override;
};
