#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine::nrbf {

// Object ids to indices. BinaryFormatter numbers objects densely (structs negatively), so small ids go
// into flat tables and only stray ones into a hash map.
class IdTable {
 public:
  // Room for the ids -(expected - 1) to expected - 1 up front spares the tables their regrowth (structs
  // are numbered from the same counter as the other objects, so either table may reach that far).
  IdTable(std::uint64_t denseLimit, std::uint64_t expected)
      : denseLimit_(denseLimit),
        positive_(std::min(denseLimit, expected), empty),
        negative_(std::min(denseLimit, expected), empty) {}

  // False when the id is already taken.
  bool insert(std::int32_t id, std::uint32_t index) {
    std::uint64_t key = keyOf(id);
    if (key >= denseLimit_) return sparse_.emplace(id, index).second;
    std::vector<std::uint32_t>& table = id >= 0 ? positive_ : negative_;
    if (key >= table.size()) table.resize(std::min(denseLimit_, std::max<std::uint64_t>(key + 1, table.size() * 2)), empty);
    if (table[key] != empty) return false;
    table[key] = index;
    return true;
  }

  std::optional<std::uint32_t> find(std::int32_t id) const {
    std::uint64_t key = keyOf(id);
    if (key >= denseLimit_) {
      auto it = sparse_.find(id);
      return it == sparse_.end() ? std::nullopt : std::optional(it->second);
    }
    const std::vector<std::uint32_t>& table = id >= 0 ? positive_ : negative_;
    if (key >= table.size() || table[key] == empty) return std::nullopt;
    return table[key];
  }

 private:
  static constexpr std::uint32_t empty = UINT32_MAX;

  static std::uint64_t keyOf(std::int32_t id) {
    return static_cast<std::uint64_t>(id >= 0 ? static_cast<std::int64_t>(id) : -static_cast<std::int64_t>(id));
  }

  std::uint64_t denseLimit_;
  std::vector<std::uint32_t> positive_, negative_;
  std::unordered_map<std::int32_t, std::uint32_t> sparse_;
};

}  // namespace engine::nrbf
