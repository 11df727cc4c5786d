/*
 * Hands the source's materials out to the body parts by slot whenever that list changes, weaving
 * cloth first.
 */
#include "game/zombies/zombie_outfit.h"

#include "game/zombies/cloth_material.h"

void ZombieOutfit::apply() {
  // Pointers are compared, so a swapped material is noticed but one edited in place is not.
  if (!source || source->materials == applied_) return;
  applied_ = source->materials;
  for (const auto& m : applied_)
    if (auto* cloth = dynamic_cast<ClothMaterial*>(m.get())) cloth->weave();
  for (std::size_t i = 0; i < parts.size() && i < slots.size(); ++i) {
    auto slot = static_cast<std::size_t>(slots[i]);
    if (parts[i] && slot < applied_.size()) parts[i]->materials = {applied_[slot]};
  }
}
