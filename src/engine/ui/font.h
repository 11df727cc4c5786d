#pragma once
#include <memory>
#include <string>

#include "engine/render/texture.h"

struct ImFont;
struct ImFontAtlas;

namespace engine::ui {

// The UI's TrueType font (DejaVu Sans), rasterised once into a Dear ImGui font atlas.
// Metrics work without a GPU, so text measures the same headless and in a window.
class Font {
 public:
  static constexpr const char* defaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr float bakedSize = 40;

  static Font& standard();

  ImFont& imFont() const { return *font_; }
  ImFontAtlas& atlas() const { return *atlas_; }
  // The atlas pixels; the draw lists name it as their texture.
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  float lineHeight(float size) const;
  float advance(unsigned codepoint, float size) const;

 private:
  explicit Font(const std::string& path);
  std::unique_ptr<ImFontAtlas> atlas_;
  ImFont* font_ = nullptr;
  std::shared_ptr<Texture> texture_;
};

}  // namespace engine::ui
