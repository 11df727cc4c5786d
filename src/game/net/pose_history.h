#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>

#include "game/net/quantisation.h"

// The server's memory of where each target (players, zombies) was over the last 200 ms, recorded at each
// physics step, so that a shot is judged against the targets where its shooter saw them.
class PoseHistory {
 public:
  static constexpr double kept = 0.2;  // seconds, also the most a shot rewinds

  void record(double time, std::uint32_t id, const EntityPose& pose);
  void forget(std::uint32_t id) { targets_.erase(id); }

  // How far back a shot fired now reaches: the shooter's round trip plus the delay its client draws
  // others with, at most `kept`.
  static double rewoundTime(double now, double roundTrip);
  // `id`'s pose at `time`, between the two records around it; the oldest or newest record's outside
  // them, none for a target never recorded.
  std::optional<EntityPose> poseAt(std::uint32_t id, double time) const;

 private:
  struct Record {
    double time;
    EntityPose pose;
  };
  std::unordered_map<std::uint32_t, std::deque<Record>> targets_;
};
