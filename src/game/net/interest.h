#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "common/vec.h"
#include "game/net/replica_view.h"

constexpr float interestRadius = 64;

// A replicated object the server could tell a client of, with the region it lies in (-1 for none).
struct InterestCandidate {
  ReplicaEntity entity;
  int region = -1;
};

// What a client at `viewer` is told of: whatever lies in `regions` (the awake regions around its player)
// or within `radius` of it, nearest first, all but its own player `self`.
std::vector<ReplicaEntity> selectInterest(Vec3 viewer, std::uint32_t self, std::span<const int> regions,
                                          std::span<const InterestCandidate> candidates, float radius = interestRadius);
