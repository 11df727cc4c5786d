#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "game/net/interest.h"
#include "game/net/quantisation.h"
#include "game/net/snapshot_receiver.h"
#include "game/net/snapshot_sender.h"

// The server's snapshots for 8 players among 50 zombies in a town, at 20 a second: interest, the deltas
// against each client's acknowledged view under the byte budget, and the encoding. The counters give what
// goes down to each client (with the datagram's headers), how many of what it could see it holds, and how
// far behind the server the positions it holds are on average (what the budget leaves stale).

namespace {

constexpr int players = 8, zombies = 50, snapshotsPerSecond = 20;
constexpr float tickSeconds = 1.0f / snapshotsPerSecond;

struct Walker {
  std::uint32_t id;
  EntityKind kind;
  Vec3 position, velocity;
  float yaw;
};

// Everyone walks the town's square (120 m across), turning now and then; zombies shamble, players run.
class Town {
 public:
  Town() {
    std::uniform_real_distribution<float> across(-60, 60);
    for (int i = 0; i < players + zombies; ++i) {
      EntityKind kind = i < players ? EntityKind::Player : EntityKind::Zombie;
      walkers_.push_back({static_cast<std::uint32_t>(i + 1), kind, {across(random_), 1, across(random_)}, {}, 0});
      turn(walkers_.back());
    }
  }
  void step() {
    for (Walker& w : walkers_) {
      if (std::uniform_int_distribution<>(0, 39)(random_) == 0) turn(w);
      w.position += w.velocity * tickSeconds;
      if (std::abs(w.position.x) > 60 || std::abs(w.position.z) > 60) {
        w.velocity = -w.velocity;
        w.yaw = std::fmod(w.yaw + 180, 360);
      }
    }
  }
  std::vector<InterestCandidate> candidates() const {
    std::vector<InterestCandidate> all;
    for (const Walker& w : walkers_) {
      InterestCandidate c{{w.id, {}}, 0};
      c.entity.state.kind = w.kind;
      c.entity.state.health = 255;
      c.entity.state.animationState = 1;
      setPose(c.entity.state, {w.position, w.yaw, 0, 0});
      c.entity.state.velocity = quantiseVelocity(w.velocity);
      all.push_back(c);
    }
    return all;
  }
  Vec3 playerPosition(int player) const { return walkers_[player].position; }

 private:
  void turn(Walker& w) {
    w.yaw = std::uniform_real_distribution<float>(0, 360)(random_);
    float speed = w.kind == EntityKind::Player ? 5.0f : 1.5f;
    w.velocity = Vec3{std::sin(w.yaw * mathf::deg2rad), 0, std::cos(w.yaw * mathf::deg2rad)} * speed;
  }
  std::mt19937 random_{7};
  std::vector<Walker> walkers_;
};

// Arg 0: the loopback, every snapshot acknowledged on the next tick. Arg 1: 100 ms of latency each way
// and 2% loss, so acknowledgements come four ticks late and some never.
void BM_SnapshotsFor8PlayersAnd50Zombies(benchmark::State& state) {
  const bool lossy = state.range(0) == 1;
  const std::uint32_t ackDelay = lossy ? 4 : 1;
  Town town;
  std::array<SnapshotSender, players> senders;
  std::array<SnapshotReceiver, players> receivers;
  std::array<std::vector<std::uint32_t>, players> acks;  // the tick each client's ack reaches the server
  std::mt19937 loss(11);
  const std::size_t budget = snapshotByteBudget(snapshotsPerSecond);
  const int awake[] = {0};
  std::uint32_t tick = 0;
  double bytes = 0, told = 0, visible = 0, error = 0;
  for (auto _ : state) {
    ++tick;
    town.step();
    auto candidates = town.candidates();
    for (int p = 0; p < players; ++p) {
      if (acks[p].size() >= ackDelay) {
        senders[p].acknowledge(acks[p].front());
        acks[p].erase(acks[p].begin());
      }
      auto interest = selectInterest(town.playerPosition(p), static_cast<std::uint32_t>(p + 1), awake, candidates);
      SnapshotMessage snapshot = senders[p].build(tick, interest, budget);
      snapshot.position = town.playerPosition(p);
      std::string encoded = encodeMessage(snapshot);
      benchmark::DoNotOptimize(encoded.data());
      bytes += static_cast<double>(encoded.size());
      visible += static_cast<double>(interest.size());
      bool lost = lossy && std::uniform_int_distribution<>(0, 99)(loss) < 2;
      if (!lost && !receivers[p].receive(snapshot)) state.SkipWithError("a client refused a snapshot");
      const ReplicaView& view = receivers[p].view();
      told += static_cast<double>(view.size());
      for (const ReplicaEntity& e : interest) {
        auto held = view.find(e.id);
        if (held != view.end())
          error += (poseOf(held->second).position - poseOf(e.state).position).magnitude() / interest.size();
      }
      bool ackLost = lossy && std::uniform_int_distribution<>(0, 99)(loss) < 2;
      acks[p].push_back(ackLost ? 0 : receivers[p].newestTick());
    }
  }
  const double snapshots = static_cast<double>(state.iterations()) * players;
  state.counters["bytes_per_snapshot"] = bytes / snapshots;
  state.counters["kbit_per_s_per_client"] = (bytes / snapshots + datagramOverheadBytes) * 8 * snapshotsPerSecond / 1000;
  state.counters["position_lag_cm"] = error / snapshots * 100;
  state.counters["entities_seen"] = visible / snapshots;
  state.counters["entities_held"] = told / snapshots;
}
BENCHMARK(BM_SnapshotsFor8PlayersAnd50Zombies)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
