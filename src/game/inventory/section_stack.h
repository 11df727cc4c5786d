#pragma once
#include "engine/core/behaviour.h"

// Lays the active child sections of a scrolling content out top to bottom, each as wide as the content
// and as high as it says, with `spacing` between them.
class SectionStack : public engine::Behaviour {
 public:
  float spacing = 0;

  template <class R>
  static void reflect(R& r) {
    r.field("spacing", &SectionStack::spacing);
  }

  void lateUpdate() override { arrange(); }
  void arrange();
};
