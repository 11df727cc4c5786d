/*
 * Turns UI quads, images and text into a single ImGui draw list and wraps it as draw data for a
 * renderer. clear() must come first in a frame: it records the screen height that flip() needs and
 * pushes the base clip rectangle and font texture. Drawing calls then append in call order, and
 * drawData() points into the list without copying it, so its result holds only until the list
 * changes.
 */
#include "engine/ui/draw_list.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {
namespace {

ImU32 pack(Color c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

}  // namespace

// Fills in by hand the shared data that an ImGui context would otherwise supply. The white pixel
// lets plain quads use the font texture, so they can share a draw command with text. list_ keeps a
// pointer to shared_, which is declared first and therefore destroyed after it.
DrawList::DrawList()
    : shared_(std::make_unique<ImDrawListSharedData>()),
      list_(std::make_unique<ImDrawList>(shared_.get())),
      data_(std::make_unique<ImDrawData>()) {
  const Font& font = Font::standard();
  shared_->Font = &font.imFont();
  shared_->FontSize = Font::bakedSize;
  shared_->TexUvWhitePixel = font.atlas().TexUvWhitePixel;
  shared_->TexUvLines = font.atlas().TexUvLines;
  shared_->InitialFlags = ImDrawListFlags_AntiAliasedFill | ImDrawListFlags_AllowVtxOffset;
  shared_->SetCircleTessellationMaxError(0.3f);
}

// Defined here because unique_ptr needs the complete ImGui types to delete them, and the header
// only declares them.
DrawList::~DrawList() = default;

void DrawList::clear(Vec2 screenSize) {
  screen_ = screenSize;
  shared_->ClipRectFullscreen = ImVec4(0, 0, screenSize.x, screenSize.y);
  list_->_ResetForNewFrame();
  list_->PushClipRectFullScreen();
  list_->PushTextureID(Font::standard().texture().get());
  textures_.clear();
  clips_.clear();
}

void DrawList::quad(const Quad& q, Color color) {
  if (color.a <= 0) return;
  Vec2 a = flip(q[0]), b = flip(q[1]), c = flip(q[2]), d = flip(q[3]);
  list_->AddQuadFilled({a.x, a.y}, {b.x, b.y}, {c.x, c.y}, {d.x, d.y}, pack(color));
}

void DrawList::image(const Quad& q, Color color, const std::shared_ptr<Texture>& texture, Vec2 uvMin, Vec2 uvMax) {
  if (!texture) return quad(q, color);
  if (color.a <= 0) return;
  textures_.push_back(texture);
  Vec2 a = flip(q[0]), b = flip(q[1]), c = flip(q[2]), d = flip(q[3]);
  // Texture rows run top first, so the bottom corners take the bottom of the image (v = max).
  list_->AddImageQuad(texture.get(), {a.x, a.y}, {b.x, b.y}, {c.x, c.y}, {d.x, d.y}, {uvMin.x, uvMax.y},
                      {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, pack(color));
}

void DrawList::text(const TextLayout& layout, Vec2 topLeft, const std::vector<float>& lineX, float size) {
  ImFont& font = Font::standard().imFont();
  // RenderText uses this rectangle to skip glyphs outside it. The stack has an entry only after
  // clear().
  ImVec4 clip = list_->_ClipRectStack.back();
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    Vec2 p = flip({topLeft.x + lineX[i], topLeft.y - layout.lineHeight * static_cast<float>(i)});
    for (const TextSegment& s : layout.lines[i].segments) {
      if (s.color.a <= 0) continue;
      font.RenderText(list_.get(), size, {p.x + s.x, p.y}, pack(s.color), clip, s.text.c_str(),
                      s.text.c_str() + s.text.size(), 0, false);
    }
  }
}

void DrawList::pushClip(const Rect& r) {
  // A nested clip never reaches outside its parent. The intersection is done here, so ImGui is
  // told not to repeat it.
  Rect clipped = clips_.empty() ? r : clips_.back().intersect(r);
  clips_.push_back(clipped);
  Vec2 lo = flip({clipped.x, clipped.y + clipped.height}), hi = flip({clipped.x + clipped.width, clipped.y});
  list_->PushClipRect({lo.x, lo.y}, {hi.x, hi.y}, false);
}

void DrawList::popClip() {
  // An extra pop is ignored, which protects the full-screen clip pushed by clear().
  if (clips_.empty()) return;
  clips_.pop_back();
  list_->PopClipRect();
}

ImDrawData& DrawList::drawData() {
  // A member rather than a local, since CmdLists keeps pointing at its storage after the return.
  lists_ = {list_.get()};
  ImDrawData& d = *data_;
  d.Valid = true;
  d.CmdLists = lists_.data();
  d.CmdListsCount = 1;
  d.TotalVtxCount = list_->VtxBuffer.Size;
  d.TotalIdxCount = list_->IdxBuffer.Size;
  d.DisplayPos = ImVec2(0, 0);
  d.DisplaySize = ImVec2(screen_.x, screen_.y);
  d.FramebufferScale = ImVec2(1, 1);
  return d;
}

std::size_t DrawList::vertexCount() const { return static_cast<std::size_t>(list_->VtxBuffer.Size); }

}  // namespace engine::ui
