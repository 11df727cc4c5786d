/*
 * Filters the candidates by region or distance, sorts light records that point at the survivors,
 * and copies the entities out only at the end.
 */
#include "game/net/interest.h"

#include <algorithm>

#include "game/net/quantisation.h"

std::vector<ReplicaEntity> selectInterest(Vec3 viewer, std::uint32_t self, std::span<const int> regions,
                                          std::span<const InterestCandidate> candidates, float radius) {
  struct Near {
    float distance;
    const InterestCandidate* candidate;
  };
  std::vector<Near> near;
  for (const InterestCandidate& c : candidates) {
    if (c.entity.id == self) continue;
    // Squared, and so compared with `radius * radius`: at a radius of 64 the limit is 4096.
    float distance = (poseOf(c.entity.state).position - viewer).sqrMagnitude();
    // A negative region matches nothing, so an entity outside the regions gets in by distance
    // alone.
    bool inRegion = c.region >= 0 && std::find(regions.begin(), regions.end(), c.region) != regions.end();
    if (inRegion || distance <= radius * radius) near.push_back({distance, &c});
  }
  // Ties by id, so a client's list does not shuffle between snapshots.
  std::sort(near.begin(), near.end(), [](const Near& a, const Near& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.candidate->entity.id < b.candidate->entity.id;
  });
  std::vector<ReplicaEntity> chosen;
  chosen.reserve(near.size());
  for (const Near& n : near) chosen.push_back(n.candidate->entity);
  return chosen;
}
