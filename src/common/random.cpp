/*
 * Draws all its numbers from one shared Mersenne Twister, so the same seed and the same order of
 * calls repeat the same results. An extra draw anywhere shifts the ones after it.
 */
#include "common/random.h"

#include <cmath>
#include <random>

#include "common/mathf.h"

namespace {

constexpr std::uint32_t kDefaultSeed = 5489u;

struct Source {
  std::mt19937 engine{kDefaultSeed};
  std::uint32_t seed = kDefaultSeed;
};

Source& source() {
  static Source s;
  return s;
}

}  // namespace

void Random::seed(std::uint32_t seed) {
  source().engine.seed(seed);
  source().seed = seed;
}

std::uint32_t Random::currentSeed() { return source().seed; }

std::uint32_t Random::next() { return static_cast<std::uint32_t>(source().engine()); }

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, as the distance between two ints can overflow an int. With a span of 100, the
  // top 96 raw values are drawn again.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t r;
  do r = next();
  while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float Random::value() {
  constexpr std::uint32_t kSteps = (1u << 24) - 1;
  // 24 bits fit a float exactly, so the largest draw gives exactly 1.
  return static_cast<float>(next() >> 8) / static_cast<float>(kSteps);
}

float Random::range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

bool percentChance(float c) { return c >= static_cast<float>(Random::range(0, 100)); }

int roundedRandomIndex(int n) {
  if (n < 1) return -1;
  return mathf::roundHalfEven(Random::range(0.0f, static_cast<float>(n - 1)));
}
