#include "game/net/input_queue.h"

#include <gtest/gtest.h>

namespace {

constexpr float frameTime = 1 / 60.0f;

// The client's newest four frames up to `newest`, as its `Input` message carries them.
InputMessage upTo(std::uint32_t newest) {
  InputMessage m;
  for (std::uint32_t s = newest > 3 ? newest - 3 : 1; s <= newest; ++s) m.frames.push_back({s, frameTime});
  return m;
}

// Everything the queue hands out at `now`.
std::vector<std::uint32_t> drain(InputQueue& queue, double now) {
  std::vector<std::uint32_t> sequences;
  while (auto frame = queue.next(now)) sequences.push_back(frame->sequence);
  return sequences;
}

}  // namespace

TEST(InputQueue, EachFrameIsPlayedOnceInOrderThroughRepeatsAndLosses) {
  InputQueue queue;
  queue.receive(upTo(2));
  queue.receive(upTo(3));  // repeats 1 and 2
  queue.receive(upTo(2));  // late and old
  EXPECT_EQ(drain(queue, 1.0), (std::vector<std::uint32_t>{1, 2, 3}));
  // Messages up to 4, 5 and 6 lost: the one up to 7 still carries 4 to 7.
  queue.receive(upTo(7));
  EXPECT_EQ(drain(queue, 1.1), (std::vector<std::uint32_t>{4, 5, 6, 7}));
  EXPECT_EQ(queue.lastApplied(), 7u);
  EXPECT_FALSE(queue.next(1.2)) << "nothing new";
}

TEST(InputQueue, AClientSendingFramesFasterThanTimeMovesNoFaster) {
  // Four fresh frames 60 times a second: four times what it has time for.
  InputQueue queue;
  std::uint32_t sent = 0, played = 0;
  double playedSeconds = 0;
  for (int tick = 0; tick < 600; ++tick) {
    double now = tick / 60.0;
    sent += 4;
    queue.receive(upTo(sent));
    while (auto frame = queue.next(now)) {
      ++played;
      playedSeconds += frame->frameTime;
    }
  }
  EXPECT_NEAR(playedSeconds, 599 / 60.0 + InputQueue::mostAhead, 2 * frameTime) << played << " frames played";
  EXPECT_GT(queue.lastApplied(), played) << "what could not be played in time was dropped, not queued for ever";
}
