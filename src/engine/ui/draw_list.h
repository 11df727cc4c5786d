#pragma once
#include <memory>
#include <vector>

#include "common/color.h"
#include "engine/render/texture.h"
#include "engine/ui/geometry.h"

struct ImDrawList;
struct ImDrawListSharedData;
struct ImDrawData;

namespace engine::ui {

struct TextLayout;

// One frame of UI geometry in a Dear ImGui draw list. Callers work in screen pixels with y
// up; the list holds y down, as ImGui's renderers expect. Texture ids are engine Texture
// pointers, kept alive until the next clear.
class DrawList {
 public:
  DrawList();
  ~DrawList();
  DrawList(const DrawList&) = delete;
  DrawList& operator=(const DrawList&) = delete;

  void clear(Vec2 screenSize);
  void quad(const Quad& corners, Color color);
  void image(const Quad& corners, Color color, const std::shared_ptr<Texture>& texture, Vec2 uvMin = {0, 0},
             Vec2 uvMax = {1, 1});
  // Lines start at `topLeft` and go down; each line is placed by its x offset in `lineX`.
  void text(const TextLayout& layout, Vec2 topLeft, const std::vector<float>& lineX, float size);
  void pushClip(const Rect& screenRect);
  void popClip();

  ImDrawData& drawData();
  std::size_t vertexCount() const;

 private:
  Vec2 flip(Vec2 p) const { return {p.x, screen_.y - p.y}; }
  std::unique_ptr<ImDrawListSharedData> shared_;
  std::unique_ptr<ImDrawList> list_;
  std::unique_ptr<ImDrawData> data_;
  std::vector<ImDrawList*> lists_;
  std::vector<std::shared_ptr<Texture>> textures_;
  std::vector<Rect> clips_;
  Vec2 screen_;
};

}  // namespace engine::ui
