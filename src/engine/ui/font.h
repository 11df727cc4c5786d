#pragma once
#include <memory>
#include <string>

#include "engine/render/texture.h"

struct ImFont;
struct ImFontAtlas;

namespace engine::ui {

// The UI's TrueType font, DejaVu Sans shipped in the content folder, rasterised once into a Dear ImGui
// font atlas with Latin (and its extensions), Greek and Cyrillic; any other letter shows as the
// replacement character U+FFFD, never as nothing or a plain "?". Metrics work without a GPU, so text
// measures the same headless and in a window.
class Font {
 public:
  // In the content folder (its licence beside it).
  static constexpr const char* contentPath = "Fonts/DejaVuSans.ttf";
  static constexpr float bakedSize = 40;

  static Font& standard();

  ImFont& imFont() const { return *font_; }
  ImFontAtlas& atlas() const { return *atlas_; }
  // The atlas pixels; the draw lists name it as their texture.
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  float lineHeight(float size) const;
  float advance(unsigned codepoint, float size) const;
  bool hasGlyph(unsigned codepoint) const;
  // What a letter without a glyph is drawn as.
  unsigned replacementCodepoint() const;

 private:
  explicit Font(const std::string& path);
  std::unique_ptr<ImFontAtlas> atlas_;
  ImFont* font_ = nullptr;
  std::shared_ptr<Texture> texture_;
};

}  // namespace engine::ui
