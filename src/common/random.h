#pragma once
#include <cstdint>
#include <vector>

#include "common/vec.h"

// The one seedable source of randomness for the whole game. Integer ranges exclude
// their upper end, real ranges include both ends.
class Random {
 public:
  static void seed(std::uint32_t seed);
  static std::uint32_t currentSeed();

  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int range(int minInclusive, int maxExclusive);
  // Uniform real in [minInclusive, maxInclusive].
  static float range(float minInclusive, float maxInclusive);
  // Uniform real in [0, 1].
  static float value();

  // Raw 32 random bits.
  static std::uint32_t next();
};

// A chance of c percent: met when c is at least a uniform integer from 0 to 99,
// so a chance of 0 still succeeds on a roll of 0. Authored chances may have fractions.
bool percentChance(float c);

// One of n elements: a uniform real in [0, n-1] rounded to the nearest integer,
// ties to the even one, so the first and last elements are half as likely as the
// others. Returns -1 when there is no element to pick (n < 1).
int roundedRandomIndex(int n);

// The element of the list at roundedRandomIndex, or null when the list is empty.
template <class T>
const T* roundedRandomElement(const std::vector<T>& list) {
  int i = roundedRandomIndex(static_cast<int>(list.size()));
  return i < 0 ? nullptr : &list[static_cast<std::size_t>(i)];
}
