#include "engine/ui/font.h"

#include <imgui.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/content.h"
#include "engine/core/log.h"

namespace engine::ui {
namespace {

// Latin with its extensions, Greek, Cyrillic, the usual punctuation and signs, and the replacement
// character that stands in for anything else.
constexpr ImWchar glyphRanges[] = {
    0x0020, 0x024F,  // Basic Latin, Latin-1, Latin Extended-A and B
    0x0370, 0x03FF,  // Greek
    0x0400, 0x052F,  // Cyrillic and its supplement
    0x1E00, 0x1EFF,  // Latin Extended Additional (Vietnamese, Welsh)
    0x2000, 0x206F,  // general punctuation: dashes, quotes, the ellipsis
    0x20AC, 0x20AC,  // the euro sign
    0x2190, 0x2193,  // arrows
    0x2713, 0x2717,  // ticks and crosses
    0xFFFD, 0xFFFD,
    0,
};

}  // namespace

Font& Font::standard() {
  static Font font(Content::resolve(contentPath));
  return font;
}

Font::Font(const std::string& path) : atlas_(std::make_unique<ImFontAtlas>()) {
  ImFontConfig config;
  config.OversampleH = 2;
  if (std::filesystem::exists(path)) font_ = atlas_->AddFontFromFileTTF(path.c_str(), bakedSize, &config, glyphRanges);
  if (!font_) {
    Log::warning("UI font " + path + " not found; using the built-in bitmap font, which shows Latin letters only");
    config.SizePixels = bakedSize;
    font_ = atlas_->AddFontDefault(&config);
  }
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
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

bool Font::hasGlyph(unsigned codepoint) const {
  return codepoint <= 0xFFFF && font_->FindGlyphNoFallback(static_cast<ImWchar>(codepoint)) != nullptr;
}

unsigned Font::replacementCodepoint() const { return font_->FallbackChar; }

}  // namespace engine::ui
