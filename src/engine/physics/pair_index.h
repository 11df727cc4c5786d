#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Collider;

// Two colliders in touch, the lower address first, so that either order names the same pair.
struct PairKey {
  const Collider* a = nullptr;
  const Collider* b = nullptr;
  static PairKey of(const Collider* x, const Collider* y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }
  bool operator==(const PairKey&) const = default;
};

// Pairs to the index of their contact in one step's list. Open addressing in a table that keeps its
// room from step to step: once the table has grown to a step's pairs, filling and asking it allocate
// nothing (a node map allocates for every pair, every step).
class PairIndex {
 public:
  static constexpr std::size_t none = static_cast<std::size_t>(-1);

  void clear();
  std::size_t find(PairKey key) const;
  // The index stored for the pair; when it has none, `index` is stored and returned.
  std::size_t findOrAdd(PairKey key, std::size_t index);

 private:
  struct Slot {
    PairKey key;
    std::size_t index = none;
  };
  std::size_t slotOf(PairKey key) const;
  void grow();

  std::vector<Slot> slots_;  // a power of two, at most half of them used
  std::size_t used_ = 0;
};

}  // namespace engine
