/*
 * Checks the random helpers and the event type. The chance and index helpers are compared with
 * their definitions by seeding twice: the first pass records their results, the second repeats the
 * same draws by hand. This works only while each helper call takes exactly one draw from the
 * shared generator.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "common/event.h"
#include "common/random.h"

namespace {

TEST(Random, SameSeedSameSequence) {
  Random::seed(42);
  std::array<int, 5> a{};
  for (int& v : a) v = Random::range(0, 1000);
  Random::seed(42);
  for (int v : a) EXPECT_EQ(v, Random::range(0, 1000));
}

// The upper end is excluded for integers but allowed for floats. An empty integer range such as 5
// to 5 returns its lower end.
TEST(Random, RangeEnds) {
  Random::seed(7);
  bool sawMin = false, sawMaxMinusOne = false;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    sawMin |= v == 3;
    sawMaxMinusOne |= v == 5;
    float f = Random::range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  EXPECT_EQ(Random::range(5, 5), 5);
}

TEST(PercentChance, MetWhenChanceIsAtLeastTheRoll) {
  for (int c : {0, 1, 50, 99, 100}) {
    Random::seed(99);
    std::array<bool, 200> got{};
    for (bool& g : got) g = percentChance(c);
    Random::seed(99);
    // Rolls run from 0 to 99 and equality counts, so a chance of 50 succeeds on 51 rolls out of
    // 100, and 99 already succeeds on all of them.
    for (bool g : got) EXPECT_EQ(g, c >= Random::range(0, 100)) << "chance " << c;
  }
  // Even a chance of 0 succeeds now and then: on a roll of 0.
  Random::seed(3);
  int zeroHits = 0;
  for (int i = 0; i < 5000; ++i) zeroHits += percentChance(0);
  // One roll in 100 is a 0, so about 50 hits are expected in 5000 tries.
  EXPECT_GT(zeroHits, 20);
  EXPECT_LT(zeroHits, 90);
}

TEST(RoundedRandomIndex, FollowsTheDefinition) {
  Random::seed(11);
  std::array<int, 300> got{};
  for (int& g : got) g = roundedRandomIndex(5);
  Random::seed(11);
  for (int g : got) EXPECT_EQ(g, static_cast<int>(std::nearbyint(Random::range(0.0f, 4.0f))));
  EXPECT_EQ(roundedRandomIndex(1), 0);
  // With no elements the result is -1, which must not be used as an index.
  EXPECT_EQ(roundedRandomIndex(0), -1);
}

TEST(RoundedRandomIndex, EndsAreHalfAsLikely) {
  Random::seed(5);
  std::array<int, 4> counts{};
  const int n = 60000;
  for (int i = 0; i < n; ++i) ++counts[static_cast<std::size_t>(roundedRandomIndex(4))];
  // Four elements draw from 0 to 3. Index 0 gets only 0 to 0.5, a sixth of the span, while index 1
  // gets 0.5 to 1.5, a third.
  const double expected[] = {1.0 / 6, 1.0 / 3, 1.0 / 3, 1.0 / 6};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(counts[i] / double(n), expected[i], 0.01) << "index " << i;
}

TEST(Event, RaisesInOrderAndToleratesChangesWhileRaising) {
  Event<int> e;
  e.raise(1);  // no subscribers: nothing happens
  std::vector<std::string> calls;
  // Captured by reference, because the first handler is added before this id is known.
  Event<int>::Id second = 0;
  e.add([&](int v) {
    calls.push_back("a" + std::to_string(v));
    e.remove(second);
  });
  second = e.add([&](int v) { calls.push_back("b" + std::to_string(v)); });
  e.add([&](int v) { calls.push_back("c" + std::to_string(v)); });
  e.raise(1);
  e.raise(2);
  // A handler removed during a raise is still called in that raise, hence b1, and is gone from the
  // next one.
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
}

TEST(Event, OwnedSubscriptionsLapseWithTheirOwner) {
  Event<> e;
  int calls = 0;
  auto owner = std::make_shared<int>(0);
  e.add(owner, [&] { ++calls; });
  e.raise();
  owner.reset();
  e.raise();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(e.empty());
}

}  // namespace
