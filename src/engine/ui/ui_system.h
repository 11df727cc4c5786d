#pragma once
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/geometry.h"
#include "engine/ui/pointer.h"

struct ImDrawData;

namespace engine {
class Behaviour;
class Object;
}  // namespace engine

namespace engine::ui {

class Graphic;
class InputField;
class Dropdown;

// Draws a frame's UI geometry; the window backend installs one, headless runs have none.
class UiPainter {
 public:
  virtual ~UiPainter() = default;
  virtual void paint(ImDrawData& data) = 0;
};

// The UI of a runtime: lays out every enabled root canvas, dispatches the mouse and the
// fingers to widgets (after input, before behaviours run), answers the pointer-over-UI
// test and draws after the 3D view.
class UiSystem : public System {
 public:
  // Pointer travel, in pixels, before a press turns into a drag.
  static constexpr float dragThreshold = 10;
  // The player's interface size, a factor on every canvas's own scale.
  float scale = 1;

  // After input (-100) and the 3D renderer (-60).
  int order() const override { return -50; }
  void beginFrame() override;
  void render() override;

  void layout();
  void buildDrawList();
  DrawList& drawList() { return drawList_; }
  std::size_t graphicCount() const { return entries_.size(); }

  // Is the pointer (-1: the mouse; otherwise a finger id) over a graphic that takes pointers?
  bool isPointerOverUi(int pointerId = -1) const;
  // The topmost graphic taking pointers at a screen point, as of the last layout.
  Graphic* raycast(Vec2 screenPoint) const;

  void setPainter(std::unique_ptr<UiPainter> painter) { painter_ = std::move(painter); }

  InputField* focus() const;
  void setFocus(InputField* field);
  Dropdown* openDropdown() const;
  void setOpenDropdown(Dropdown* dropdown);

  // Pointer events, as the frame's input produces them; public for scripted UI tests.
  void pointerDown(int pointerId, Vec2 position);
  void pointerMoved(int pointerId, Vec2 position);
  void pointerUp(int pointerId, Vec2 position, bool canceled = false);
  void scrolled(Vec2 position, float amount);

 private:
  struct Entry {
    Graphic* graphic;
    Affine2 toScreen;
    Rect rect;
    Rect clip;
  };
  struct Press {
    int pointerId;
    Ref<Behaviour> target;
    Ref<Behaviour> dragTarget;
    Vec2 pressPosition, last;
    bool dragging = false;
    bool clickCanceled = false;
  };
  void walk(Object& o, const Affine2& toScreen, const Rect& rect, Rect clip);
  Press* findPress(int pointerId);
  bool dropdownTakes(Vec2 position);

  std::vector<Entry> entries_;
  std::vector<Press> presses_;
  Ref<Behaviour> focus_;
  Ref<Behaviour> openDropdown_;
  DrawList drawList_;
  std::unique_ptr<UiPainter> painter_;
  Vec2 screen_;
};

}  // namespace engine::ui
