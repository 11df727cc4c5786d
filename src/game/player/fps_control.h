#pragma once
#include <string>

#include "common/vec.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

// The look zone: one finger at a time turns the view by how far it moved since the last frame.
class FPSControl : public engine::Behaviour {
 public:
  static constexpr float pixelScale = 0.005f;

  float cameraSensitivity = 1;
  int rightFingerId = -1;
  Vec2 lookInput;
  engine::Ref<engine::ui::RectTransform> thisRect;
  int screenWidth = 0;
  int screenHeight = 0;
  std::string sensitivityPrefName;

  template <class R>
  static void reflect(R& r) {
    r.field("cameraSensitivity", &FPSControl::cameraSensitivity)
        .field("thisRect", &FPSControl::thisRect)
        .field("sensitivityPrefName", &FPSControl::sensitivityPrefName);
  }

  void start() override;
  void update() override;

 private:
  void publish();
};
