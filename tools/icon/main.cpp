// Draws the Ashgrove application icon, an ash tree against a dusk sky on a rounded tile, as a
// PNG of a given size. Usage: icon SIZE FILE. Each pixel is 4x4 supersampled, so small sizes
// stay clean without hand-drawn variants.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

// Components run from 0 to 1, and the colour is not multiplied by its alpha.
struct Rgba {
  float r, g, b, a;
};

Rgba mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The tile spans 0 to 1 both ways, y downwards. dx and dy measure how far the point lies outside
// the inner square, so both are above zero only near a corner. With radius 0.18, the point (0, 0)
// gives 0.0648 against 0.0324 and is cut off.
bool inRoundedSquare(float x, float y, float radius) {
  float dx = std::max({radius - x, x - (1 - radius), 0.0f});
  float dy = std::max({radius - y, y - (1 - radius), 0.0f});
  return dx * dx + dy * dy <= radius * radius;
}

bool inCircle(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }

// The tree: a tapering trunk with two limbs, under a canopy of overlapping crowns.
bool inTree(float x, float y) {
  // Half the trunk's width grows from 0.035 at y 0.5 to 0.065 at y 0.8.
  float trunkHalf = 0.035f + 0.03f * std::clamp((y - 0.5f) / 0.3f, 0.0f, 1.0f);
  if (y > 0.45f && y < 0.82f && std::fabs(x - 0.5f) < trunkHalf) return true;
  auto limb = [&](float x0, float y0, float x1, float y1, float w) {
    float vx = x1 - x0, vy = y1 - y0;
    // The nearest point on the limb's axis; clamping t to its ends rounds them off.
    float t = std::clamp(((x - x0) * vx + (y - y0) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    float px = x0 + vx * t - x, py = y0 + vy * t - y;
    return px * px + py * py <= w * w;
  };
  if (limb(0.5f, 0.6f, 0.33f, 0.42f, 0.022f) || limb(0.5f, 0.56f, 0.67f, 0.40f, 0.022f)) return true;
  const float crowns[][3] = {{0.5f, 0.3f, 0.17f}, {0.33f, 0.38f, 0.13f}, {0.67f, 0.37f, 0.13f}, {0.42f, 0.24f, 0.12f},
                             {0.6f, 0.25f, 0.11f}};
  for (const auto& c : crowns)
    if (inCircle(x, y, c[0], c[1], c[2])) return true;
  return false;
}

Rgba sample(float x, float y) {
  const Rgba clear{0, 0, 0, 0};
  if (!inRoundedSquare(x, y, 0.18f)) return clear;
  const Rgba night{0.10f, 0.13f, 0.26f, 1}, dusk{0.93f, 0.52f, 0.25f, 1}, ground{0.14f, 0.17f, 0.12f, 1},
      tree{0.06f, 0.07f, 0.06f, 1}, sun{1.0f, 0.82f, 0.45f, 1};
  // The order is the stacking: ground hides the trunk's foot and the sun's lower half, and the
  // tree stands before the sun.
  if (y > 0.8f) return ground;
  if (inTree(x, y)) return tree;
  if (inCircle(x, y, 0.5f, 0.8f, 0.16f)) return sun;
  // The exponent holds the night colour longer: halfway down, t is about 0.33.
  return mix(night, dusk, std::pow(y / 0.8f, 1.6f));
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong argument count or a non-number becomes 0 and gets the usage.
  int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < 8 || size > 1024) {
    std::fprintf(stderr, "usage: icon SIZE FILE (SIZE from 8 to 1024)\n");
    return 2;
  }
  constexpr int samples = 4;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      Rgba sum{0, 0, 0, 0};
      for (int sy = 0; sy < samples; ++sy)
        for (int sx = 0; sx < samples; ++sx) {
          Rgba c = sample((px + (sx + 0.5f) / samples) / size, (py + (sy + 0.5f) / samples) / size);
          // Weighted by alpha, so clear samples do not darken the tile's edge.
          sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
        }
      unsigned char* out = &pixels[(static_cast<std::size_t>(py) * size + px) * 4];
      float alpha = sum.a / (samples * samples);
      auto channel = [&](float premultiplied) {
        // Undoes that weighting, as PNG stores unmultiplied colour. Four ground samples of 16 keep
        // red at 0.14, with alpha 64. A wholly clear pixel would divide by zero, hence the test.
        return static_cast<unsigned char>(std::lround(std::clamp(sum.a > 0 ? premultiplied / sum.a : 0.0f, 0.0f, 1.0f) * 255));
      };
      out[0] = channel(sum.r);
      out[1] = channel(sum.g);
      out[2] = channel(sum.b);
      out[3] = static_cast<unsigned char>(std::lround(alpha * 255));
    }
  if (!stbi_write_png(argv[2], size, size, 4, pixels.data(), size * 4)) {
    std::fprintf(stderr, "icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
