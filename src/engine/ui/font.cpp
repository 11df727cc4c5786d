/*
 * Bakes one font atlas at a fixed size, copies it into an engine texture for drawing, and scales
 * measurements from the baked size to the one asked for.
 */
#include "engine/ui/font.h"

#include <imgui.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"

namespace engine::ui {

Font& Font::standard() {
  static Font font(defaultPath);
  return font;
}

Font::Font(const std::string& path) : atlas_(std::make_unique<ImFontAtlas>()) {
  ImFontConfig config;
  config.OversampleH = 2;
  if (std::filesystem::exists(path)) font_ = atlas_->AddFontFromFileTTF(path.c_str(), bakedSize, &config);
  if (!font_) {
    Log::warning("UI font " + path + " not found (install fonts-dejavu-core); using the built-in bitmap font");
    config.SizePixels = bakedSize;
    font_ = atlas_->AddFontDefault(&config);
  }
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  // The pixels come as four bytes each and stay owned by the atlas, so they are copied into the
  // texture.
  atlas_->GetTexDataAsRGBA32(&pixels, &w, &h);
  texture_ = std::make_shared<Texture>(w, h);
  auto& dst = const_cast<std::vector<std::uint8_t>&>(texture_->pixels());
  std::copy(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, dst.begin());
  atlas_->SetTexID(texture_.get());
}

// Descent is negative below the baseline, so subtracting it adds: ascent 15 and descent -5 at font
// size 20 give 10 for size 10.
float Font::lineHeight(float size) const { return (font_->Ascent - font_->Descent) / font_->FontSize * size; }

float Font::advance(unsigned codepoint, float size) const {
  return font_->GetCharAdvance(static_cast<ImWchar>(codepoint)) / font_->FontSize * size;
}

}  // namespace engine::ui
