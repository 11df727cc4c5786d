/*
 * Finds a collider pair's contact index by hashing both addresses; lookups and inserts share one
 * probe, which ends because growth keeps empty slots.
 */
#include "engine/physics/pair_index.h"

#include <algorithm>

namespace engine {

void PairIndex::clear() {
  if (used_ == 0) return;
  std::fill(slots_.begin(), slots_.end(), Slot{});
  used_ = 0;
}

// Linear probing from the pair's hash; an empty slot ends the run.
std::size_t PairIndex::slotOf(PairKey key) const {
  auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key.a)) * 0x9e3779b97f4a7c15ull ^
           static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key.b)) * 0xc2b2ae3d27d4eb4full;
  std::size_t mask = slots_.size() - 1;
  for (auto i = static_cast<std::size_t>(h ^ (h >> 31)) & mask;; i = (i + 1) & mask)
    if (slots_[i].key == key || !slots_[i].key.a) return i;
}

std::size_t PairIndex::find(PairKey key) const {
  // Also covers the table before its first growth, when there is no slot to probe.
  if (used_ == 0) return none;
  return slots_[slotOf(key)].index;
}

std::size_t PairIndex::findOrAdd(PairKey key, std::size_t index) {
  // Before probing, as growth moves slots: with 32 pairs in 64 slots, the next call doubles the
  // table.
  if ((used_ + 1) * 2 > slots_.size()) grow();
  Slot& s = slots_[slotOf(key)];
  if (s.key.a) return s.index;
  s = {key, index};
  ++used_;
  return index;
}

void PairIndex::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
  used_ = 0;
  // Pairs are hashed again, because the wider mask changes where they land.
  for (const Slot& s : old)
    if (s.key.a) findOrAdd(s.key, s.index);
}

}  // namespace engine
