/*
 * Drives the per-client message limits with made-up clock times, so ten seconds of traffic run at
 * once and give the same result each time. The helper send feeds an evenly spaced stream to
 * ClientRateLimits::admit and tallies the verdicts, and the tests compare the tallies with what a
 * token bucket should let through. The bucket is also tried alone, and the last test looks at the
 * flood verdict, which stays once given.
 */
#include "game/net/rate_limits.h"

#include <gtest/gtest.h>

namespace {

struct Tally {
  int accepted = 0, dropped = 0;
  // Seconds from the start of the stream to the first Flooding verdict; -1 means there was none.
  // Flooding verdicts count neither as accepted nor as dropped.
  double floodingAt = -1;
};

// `perSecond` messages of `kind`, evenly spaced, for `seconds`.
Tally send(ClientRateLimits& limits, RatedKind kind, double perSecond, double seconds) {
  Tally t;
  for (int i = 0; i < perSecond * seconds; ++i) {
    double now = 100 + i / perSecond;
    switch (limits.admit(kind, now)) {
      case ClientRateLimits::Verdict::Accept: ++t.accepted; break;
      case ClientRateLimits::Verdict::Drop: ++t.dropped; break;
      case ClientRateLimits::Verdict::Flooding:
        if (t.floodingAt < 0) t.floodingAt = now - 100;
        break;
    }
  }
  return t;
}

}  // namespace

TEST(RateLimits, EachKindPassesItsRateAndDropsWhatIsAbove) {
  struct Case {
    const char* what;
    RatedKind kind;
    double perSecond;
    // A bucket starts full and refills at its rate. Inputs at 140 a second send 1400 in ten
    // seconds: 70 from the full bucket and 700 from the refill pass, and the other 630 are
    // dropped.
    int accepted, dropped;
  } cases[] = {
      {"inputs at 70 a second", RatedKind::Input, 70, 700, 0},
      {"inputs at 140 a second", RatedKind::Input, 140, 70 + 700, 700 - 70},
      {"events at 20 a second", RatedKind::Event, 20, 200, 0},
      {"events at 60 a second", RatedKind::Event, 60, 20 + 200, 400 - 20},
      {"chat at 1 a second", RatedKind::Chat, 1, 10, 0},
      {"chat at 5 a second", RatedKind::Chat, 5, 5 + 10, 50 - 15},
  };
  for (const Case& c : cases) {
    ClientRateLimits limits;
    Tally t = send(limits, c.kind, c.perSecond, 10);
    // Two messages of slack, because the last one is sent just before the ten seconds are up and
    // its refill is not quite whole.
    EXPECT_NEAR(t.accepted, c.accepted, 2) << c.what;
    EXPECT_NEAR(t.dropped, c.dropped, 2) << c.what;
    EXPECT_LT(t.floodingAt, 0) << c.what;
  }
}

TEST(RateLimits, ChatTakesABurstOfFiveThenOneASecond) {
  TokenBucket chat(1, 5);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(chat.take(10)) << i;
  EXPECT_FALSE(chat.take(10));
  // At 10.9 the bucket holds 0.9 of a token, and being refused costs nothing: at 11.1 it has 1.1,
  // gives one, and the 0.1 left is too little at 11.2.
  EXPECT_FALSE(chat.take(10.9));
  EXPECT_TRUE(chat.take(11.1));
  EXPECT_FALSE(chat.take(11.2));
}

TEST(RateLimits, TenTimesARateForTwoSecondsIsAFlood) {
  struct Case {
    const char* what;
    RatedKind kind;
    double perSecond, seconds;
    bool floods;
  } cases[] = {
      {"inputs at ten times their rate", RatedKind::Input, 700, 10, false},
      {"inputs at eleven times for 1.5 s", RatedKind::Input, 770, 1.5, false},
      {"inputs at eleven times for 3 s", RatedKind::Input, 770, 3, true},
      {"chat at twenty a second", RatedKind::Chat, 20, 3, true},
  };
  for (const Case& c : cases) {
    ClientRateLimits limits;
    Tally t = send(limits, c.kind, c.perSecond, c.seconds);
    EXPECT_EQ(t.floodingAt >= 0, c.floods) << c.what;
    if (c.floods) {
      EXPECT_LE(t.floodingAt, 2.1) << c.what;
      // Another kind, and hundreds of seconds later: the verdict belongs to the whole client and
      // does not wear off.
      EXPECT_EQ(limits.admit(RatedKind::Event, 1000), ClientRateLimits::Verdict::Flooding) << "for good";
    }
  }
}
