#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/vec.h"
#include "game/persistence/save_data.h"

// What a save keeps of a player's base, for benchmarks that play beside one.
namespace bench_support {

// The record of the catalogue's build item of that title.
inline std::shared_ptr<itemData> buildItemRecord(const std::string& title) {
  auto r = std::make_shared<itemData>();
  r->type = "BuildItem";
  r->title = title;
  return r;
}

// The record of the catalogue item of that title (in `items`, a manager's `AllItems`); a bench whose
// catalogue lacks it stops at once.
template <class Items>
std::shared_ptr<itemData> catalogueRecord(const Items& items, const std::string& title) {
  for (const auto& item : items)
    if (item->title == title) {
      auto r = std::make_shared<itemData>();
      r->type = item->className();
      r->title = title;
      return r;
    }
  throw std::runtime_error("no " + title);
}

// A foundation at `at` with a wall on its north edge: two structures, sharing the two records.
inline void addWalledFoundation(std::vector<std::shared_ptr<StructureData>>& built, Vec3 at,
                                const std::shared_ptr<itemData>& foundation, const std::shared_ptr<itemData>& wall) {
  auto f = std::make_shared<StructureData>();
  f->buildItem = foundation;
  f->position = at;
  f->health = 800;
  f->occupiedConnectionPoints = {2};
  auto w = std::make_shared<StructureData>();
  w->buildItem = wall;
  w->position = at + Vec3{0, 0.4f, 1.5f};
  w->health = 500;
  built.push_back(f);
  built.push_back(w);
}

}  // namespace bench_support
