/*
 * Exercises the snapshot protocol in memory, with no network: SnapshotSender builds deltas against
 * the last acknowledged tick and SnapshotReceiver rebuilds the view from them. The tests play the
 * wire themselves, dropping snapshots and delaying acknowledgements, and compare the receiver's
 * view with the true list of entities. A baseline of 0 means that no earlier snapshot is assumed.
 * The last test covers the step before the sender, choosing which entities a client hears of and
 * in which order; the sender takes that order as its priority.
 */
#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "game/net/interest.h"
#include "game/net/quantisation.h"
#include "game/net/snapshot_receiver.h"
#include "game/net/snapshot_sender.h"

namespace {

EntityState zombieAt(Vec3 position) {
  EntityState s;
  s.kind = EntityKind::Zombie;
  s.health = 255;
  setPose(s, {position, 90, 0, 0});
  return s;
}

// Turns the ordered list into a view keyed by id, so that a comparison does not depend on the
// order in which entities were sent.
ReplicaView asView(const std::vector<ReplicaEntity>& entities) {
  ReplicaView view;
  for (const ReplicaEntity& e : entities) view.emplace(e.id, e.state);
  return view;
}

// The encoded size, not an estimate, is what gets held against the byte budget.
std::size_t bytesOf(const SnapshotMessage& m) { return encodeMessage(m).size(); }

// A crowd that walks, gets hurt, arrives and leaves, as the server's interest list for one client.
class Crowd {
 public:
  explicit Crowd(unsigned seed) : random_(seed) {
    for (int i = 0; i < 40; ++i) arrive();
  }
  void step() {
    for (ReplicaEntity& e : entities_) {
      // Positions are kept in whole steps, so this moves a walker by 0 to 49 hundredths along x.
      if (chance(0.6)) e.state.position[0] += static_cast<int>(random_() % 50);
      if (chance(0.05)) e.state.health = static_cast<std::uint8_t>(random_() % 256);
      if (chance(0.1)) e.state.animationState = static_cast<std::uint8_t>(random_() % 4);
    }
    if (chance(0.3)) arrive();
    // Arrivals and departures are equally likely, so the crowd stays around its first 40 while its
    // members change.
    if (chance(0.3) && !entities_.empty()) entities_.erase(entities_.begin() + random_() % entities_.size());
  }
  bool chance(double p) { return std::uniform_real_distribution<>(0, 1)(random_) < p; }
  const std::vector<ReplicaEntity>& entities() const { return entities_; }

 private:
  void arrive() {
    float x = static_cast<float>(random_() % 100);
    // Ids only count up, so a newcomer cannot be mistaken for someone who has left.
    entities_.push_back({nextId_++, zombieAt({x, 1, -x})});
  }
  std::mt19937 random_;
  std::uint32_t nextId_ = 1;
  std::vector<ReplicaEntity> entities_;
};

}  // namespace

TEST(Replication, LostSnapshotsAndLateOrLostAcksStillConvergeTheClientsView) {
  // Fixed seeds make a failure repeatable; the losses are drawn from the crowd's generator too.
  for (unsigned seed : {1u, 2u, 3u}) {
    Crowd crowd(seed);
    SnapshotSender sender;
    SnapshotReceiver receiver;
    std::deque<std::pair<std::uint32_t, std::uint32_t>> acksInFlight;  // (arrives at tick, acked tick)
    const std::size_t budget = 300;  // a crowd of 40 does not fit: the sender must choose
    bool lossy = true;
    std::uint32_t tick = 1;
    for (; tick <= 400; ++tick) {
      // From tick 300 the crowd stands still and nothing is lost, which leaves 101 snapshots for
      // the view to catch up in.
      if (tick == 300) lossy = false;
      if (tick < 300) crowd.step();
      // Acknowledgements due by now are handed over before the build, so they can already serve as
      // the baseline of this tick's snapshot.
      while (!acksInFlight.empty() && acksInFlight.front().first <= tick) {
        sender.acknowledge(acksInFlight.front().second);
        acksInFlight.pop_front();
      }
      SnapshotMessage snapshot = sender.build(tick, crowd.entities(), budget);
      ASSERT_LE(bytesOf(snapshot), budget) << "seed " << seed << " tick " << tick;
      if (lossy && crowd.chance(0.3)) continue;  // the snapshot is lost
      // Holds in spite of the losses because the sender builds on acknowledged ticks, and those
      // are ticks the receiver did get.
      ASSERT_TRUE(receiver.receive(snapshot))
          << "seed " << seed << " tick " << tick << ": baseline " << snapshot.baselineTick << " not held";
      if (lossy && crowd.chance(0.5)) continue;  // the ack is lost
      // Mixing 1 and 25 ticks puts acknowledgements out of order: one for tick 10 may arrive at
      // 35, long after the one for tick 11 arrived at 12.
      std::uint32_t delay = lossy ? static_cast<std::uint32_t>(crowd.chance(0.5) ? 1 : 25) : 1;
      acksInFlight.push_back({tick + delay, receiver.newestTick()});
      // Keeps the earliest arrival in front, where the delivery loop above looks.
      std::stable_sort(acksInFlight.begin(), acksInFlight.end());
    }
    EXPECT_EQ(receiver.view(), asView(crowd.entities())) << "seed " << seed;
    EXPECT_NE(sender.baselineTick(), 0u) << "a quiet crowd is sent against what the client has";
  }
}

TEST(Replication, AStillWorldCostsNothingOnceAcknowledged) {
  std::vector<ReplicaEntity> world = {{1, zombieAt({1, 0, 0})}, {2, zombieAt({2, 0, 0})}};
  SnapshotSender sender;
  SnapshotReceiver receiver;
  ASSERT_TRUE(receiver.receive(sender.build(1, world, 1000)));
  sender.acknowledge(1);
  SnapshotMessage quiet = sender.build(2, world, 1000);
  EXPECT_EQ(quiet.baselineTick, 1u);
  EXPECT_TRUE(quiet.changed.empty());

  world[1].state.health = 10;
  // Entity 1 leaves and entity 2, just hurt, is what remains, so a single snapshot has to carry
  // one change and one removal.
  world.erase(world.begin());
  SnapshotMessage changed = sender.build(3, world, 1000);
  ASSERT_EQ(changed.changed.size(), 1u);
  EXPECT_EQ(changed.changed[0].fields, FieldHealth) << "only what changed";
  EXPECT_EQ(changed.removed, std::vector<std::uint32_t>{1}) << "what left the client's interest";
  // The receiver was not given tick 2. It can still take tick 3, as that one is built on tick 1,
  // the last tick acknowledged.
  ASSERT_TRUE(receiver.receive(changed));
  EXPECT_EQ(receiver.view(), asView(world));
}

TEST(Replication, AcknowledgementsTheSenderCannotUseAreIgnored) {
  std::vector<ReplicaEntity> world = {{1, zombieAt({1, 0, 0})}};
  // A history of two snapshots, so that a baseline can be outlived within a few builds.
  SnapshotSender sender(2);
  sender.build(1, world, 1000);
  sender.build(2, world, 1000);
  sender.acknowledge(9);
  EXPECT_EQ(sender.baselineTick(), 0u) << "never sent";
  sender.acknowledge(2);
  // Arrives late: going back to 1 would throw away the better baseline, so 2 stays.
  sender.acknowledge(1);
  EXPECT_EQ(sender.baselineTick(), 2u) << "older than the newest";
  sender.build(3, world, 1000);
  // Ticks 3 and 4 now fill the history, which leaves nothing to compute a difference from tick 2
  // with.
  sender.build(4, world, 1000);
  SnapshotMessage afterForgetting = sender.build(5, world, 1000);
  EXPECT_EQ(afterForgetting.baselineTick, 0u) << "tick 2 fell out of the history";
  EXPECT_EQ(afterForgetting.changed.size(), 1u) << "so everything is sent again";

  SnapshotReceiver receiver;
  EXPECT_FALSE(receiver.receive(SnapshotMessage{5, 4, 0, {}, {}, {}, {}})) << "a baseline it never had";
  EXPECT_TRUE(receiver.receive(afterForgetting));
  EXPECT_FALSE(receiver.receive(SnapshotMessage{5, 0, 0, {}, {}, {}, {}})) << "not newer";
}

TEST(Replication, OverBudgetTheNearestGoFirstAndTheRestFollow) {
  std::vector<ReplicaEntity> crowd;
  // Listed in order of distance, with id and x the same number, so the index in the list tells
  // which should go first.
  for (std::uint32_t id = 1; id <= 100; ++id) crowd.push_back({id, zombieAt({static_cast<float>(id), 0, 0})});
  SnapshotSender sender;
  SnapshotReceiver receiver;
  const std::size_t budget = snapshotByteBudget(20);
  // 128000 bits are 16000 bytes a second, or 800 for each of 20 snapshots, datagram overhead
  // included.
  EXPECT_LE((budget + datagramOverheadBytes) * 8 * 20, 128000u) << "20 a second stay under 128 kbit/s";
  SnapshotMessage first = sender.build(1, crowd, budget);
  EXPECT_LE(bytesOf(first), budget);
  ASSERT_LT(first.changed.size(), crowd.size());
  // What fits is the front of the list without gaps: the sender does not skip ahead to fill its
  // budget with farther ones.
  for (std::size_t i = 0; i < first.changed.size(); ++i) EXPECT_EQ(first.changed[i].id, crowd[i].id);
  std::uint32_t tick = 1;
  for (receiver.receive(first); receiver.view().size() < crowd.size() && tick < 10;) {
    // Acknowledging first is what lets the rest follow: entities the client holds unchanged cost
    // nothing more, and the budget goes to those still waiting.
    sender.acknowledge(tick);
    receiver.receive(sender.build(++tick, crowd, budget));
  }
  EXPECT_EQ(receiver.view(), asView(crowd)) << "after " << tick << " snapshots";
}

TEST(Interest, AwakeRegionsAndTheNearCircleNearestFirst) {
  auto at = [](std::uint32_t id, Vec3 p, int region) { return InterestCandidate{{id, zombieAt(p)}, region}; };
  const std::vector<InterestCandidate> candidates = {
      at(1, {0, 0, 0}, 0),                              // the client's own player
      at(2, {300, 0, 0}, 7),                            // far, in an awake region
      at(3, {300, 0, 0}, 8),                            // far, in a sleeping region
      at(4, {0, 0, 63.9f}, -1),                         // near, in no region
      at(5, {10, 0, 0}, 8),     at(6, {-10, 0, 0}, 8),  // as near as 5
      at(7, {0, 64.1f, 0}, 8),
  };
  const int awake[] = {0, 7};
  std::vector<std::uint32_t> ids;
  for (const ReplicaEntity& e : selectInterest({0, 0, 0}, 1, awake, candidates)) ids.push_back(e.id);
  // 1 is the client itself, and 3 is far away in a sleeping region. 7 is straight overhead at
  // 64.1, so height counts and the limit lies between 63.9 and 64.1. 5 and 6 are equally near and
  // keep the order they came in; 2 is far, but its region is awake.
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{5, 6, 4, 2}));
}
