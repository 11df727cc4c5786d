/*
 * Generates a small cloth texture from a material's colours: the pattern first, then grime, then
 * tears that show skin. Both random steps draw from one generator in a fixed order, so adding or
 * moving a draw changes the look of every later pixel.
 */
#include "game/zombies/cloth_material.h"

#include <cmath>
#include <functional>
#include <random>

namespace {

constexpr int textureSize = 64;

Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

}  // namespace

void ClothMaterial::weave() {
  // Runs once: the surface colour is replaced by white below, so a second pass would lose the
  // cloth colour.
  if (woven_) return;
  woven_ = true;
  // Seeded by name, not by the game's random source, so dressing never shifts a seeded game.
  std::minstd_rand rng(static_cast<unsigned>(std::hash<std::string>{}(assetPath) | 1u));
  std::uniform_real_distribution<float> unit(0, 1);
  auto texture = std::make_shared<engine::Texture>(textureSize, textureSize);
  // The cloth colour comes from the texture; the surface colour would tint it twice.
  Color base = color;
  color = Color::white();
  for (int y = 0; y < textureSize; ++y)
    for (int x = 0; x < textureSize; ++x) {
      Color c = base;
      switch (pattern) {
        case Pattern::Plain: break;
        case Pattern::Stripes:
          if ((y / 6) % 2 == 0) c = patternColor;
          break;
        case Pattern::Plaid: {
          // Bands 8 pixels wide cross each other: crossings take the full pattern colour, single
          // bands a half mix, and the rest stays base.
          bool across = (y / 8) % 2 == 0, down = (x / 8) % 2 == 0;
          if (across && down) c = patternColor;
          else if (across || down) c = mix(base, patternColor, 0.5f);
          break;
        }
        case Pattern::Denim:
          c = mix(base, patternColor, ((x + y) % 4 == 0) ? 0.35f : 0.0f);
          break;
      }
      c = mix(c, {0.2f, 0.17f, 0.1f, 1}, unit(rng) * 0.25f);  // grime
      texture->setPixel(x, y, c);
    }
  for (int t = 0; t < tears; ++t) {
    float cx = unit(rng) * textureSize, cy = unit(rng) * textureSize;
    float rx = 3 + unit(rng) * 6, ry = 2 + unit(rng) * 4;
    for (int y = 0; y < textureSize; ++y)
      for (int x = 0; x < textureSize; ++x) {
        float dx = (static_cast<float>(x) - cx) / rx, dy = (static_cast<float>(y) - cy) / ry;
        // The noise shifts the ellipse's edge by up to 0.25 to fray it; skin shows below 0.7, with
        // a dark rim from there to 1.
        float d = dx * dx + dy * dy + (unit(rng) - 0.5f) * 0.5f;
        if (d < 1) texture->setPixel(x, y, d < 0.7f ? skinColor : mix(base, {0.3f, 0.05f, 0.05f, 1}, 0.6f));
      }
  }
  texture->touch();
  setTexture(std::move(texture));
}
