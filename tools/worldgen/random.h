#pragma once
#include <cmath>
#include <cstdint>
#include <string_view>

namespace worldgen {

// A small counter-based generator: the same seed gives the same numbers on every compiler and
// library, which the standard distributions do not promise.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
  int below(int n) { return static_cast<int>(unit() * n); }

 private:
  std::uint64_t state_;
};

// Smooth value noise in about [-1, 1], from a hash of the lattice corners.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : seed_(seed) {}
  double at(double x, double z) const {
    double fx = std::floor(x), fz = std::floor(z);
    auto ix = static_cast<std::int64_t>(fx), iz = static_cast<std::int64_t>(fz);
    double tx = smooth(x - fx), tz = smooth(z - fz);
    double a = corner(ix, iz), b = corner(ix + 1, iz), c = corner(ix, iz + 1), d = corner(ix + 1, iz + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz;
  }
  // Octaves of `at`, each twice as fine and half as strong.
  double fractal(double x, double z, int octaves) const {
    double sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i, x *= 2, z *= 2, amp *= 0.5) {
      sum += amp * at(x + i * 17.3, z - i * 9.1);
      norm += amp;
    }
    return sum / norm;
  }

 private:
  static double smooth(double t) { return t * t * (3 - 2 * t); }
  double corner(std::int64_t x, std::int64_t z) const {
    Rng r(seed_ ^ (static_cast<std::uint64_t>(x) * 0x632BE59BD9B4E019ull) ^ (static_cast<std::uint64_t>(z) * 0x85157AF5ull));
    return r.unit() * 2 - 1;
  }
  std::uint64_t seed_;
};

// A stable hash of a name (FNV-1a), for choices that follow a name the same way on every run.
inline std::uint64_t hashOf(std::string_view text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace worldgen
