#include "game/zombies/zombie_outfit.h"

#include "game/zombies/cloth_material.h"

void ZombieOutfit::apply() {
  if (!source || source->materials == applied_) return;
  applied_ = source->materials;
  for (const auto& m : applied_)
    if (auto* cloth = dynamic_cast<ClothMaterial*>(m.get())) cloth->weave();
  for (std::size_t i = 0; i < parts.size() && i < slots.size(); ++i) {
    auto slot = static_cast<std::size_t>(slots[i]);
    if (!parts[i] || slot >= applied_.size()) continue;
    // The outfit dresses a part's first material; the rest (a face on a head model) stay.
    if (parts[i]->materials.empty()) parts[i]->materials = {applied_[slot]};
    else parts[i]->materials[0] = applied_[slot];
  }
}
