#pragma once
#include "engine/ui/ui_system.h"

namespace engine {

class GlDevice;

// Draws the UI's ImGui draw data over the 3D frame, in the device's offscreen target.
class GlUiPainter : public ui::UiPainter {
 public:
  explicit GlUiPainter(GlDevice& device);
  ~GlUiPainter() override;
  void paint(ImDrawData& data) override;

 private:
  GlDevice& device_;
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0;
};

}  // namespace engine
