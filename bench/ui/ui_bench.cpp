/*
 * Measures two stages of the UI on a tree of 2,000 widgets: the layout pass and the building of
 * the draw list. Each benchmark makes its own runtime and fills it through buildWidgets before the
 * timed loop, so creating objects is left out of the figures. The tree is not changed between
 * iterations, and the draw list benchmark lays it out once beforehand.
 */
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

using namespace engine;
using namespace engine::ui;

namespace {

// 2,000 widgets: 200 panels of a background, an icon, a label, a button and five cells.
void buildWidgets(Runtime& rt) {
  Object* canvas = rt.create("Canvas");
  canvas->add<Canvas>()->scaleMode = ScaleMode::ScaleWithScreenSize;
  for (int p = 0; p < 200; ++p) {
    Object* panel = rt.create("Panel", canvas);
    auto* r = panel->add<RectTransform>();
    // The panels tile the canvas in 10 columns and 20 rows; the integer division picks the row.
    // Panel 37 is in column 7 and row 3, so its anchors run from (0.7, 0.15) to (0.8, 0.2).
    r->anchorMin = {static_cast<float>(p % 10) / 10, static_cast<float>(p / 10) / 20};
    r->anchorMax = {r->anchorMin.x + 0.1f, r->anchorMin.y + 0.05f};
    panel->add<Image>();
    for (int c = 0; c < 9; ++c) {
      Object* child = rt.create("Widget", panel);
      auto* cr = child->add<RectTransform>();
      cr->anchorMin = {static_cast<float>(c) / 9, 0};
      cr->anchorMax = {static_cast<float>(c + 1) / 9, 1};
      cr->sizeDelta = {-2, -2};
      if (c == 0) child->add<Text>()->text = "Slot";
      else child->add<Image>();
      if (c == 1) child->add<Button>();
    }
  }
}

void BM_LayoutTwoThousandWidgets(benchmark::State& state) {
  Log::setEchoToStderr(false);
  Runtime rt;
  buildWidgets(rt);
  UiSystem& ui = rt.service<UiSystem>();
  for (auto _ : state) {
    ui.layout();
    benchmark::DoNotOptimize(ui.graphicCount());
  }
  // The canvas is taken off: 200 panels with 9 children each leave 2,000.
  state.counters["widgets"] = static_cast<double>(rt.objectCount() - 1);
}
BENCHMARK(BM_LayoutTwoThousandWidgets)->Unit(benchmark::kMicrosecond);

void BM_BuildDrawListTwoThousandWidgets(benchmark::State& state) {
  Log::setEchoToStderr(false);
  Runtime rt;
  buildWidgets(rt);
  UiSystem& ui = rt.service<UiSystem>();
  ui.layout();
  for (auto _ : state) {
    ui.buildDrawList();
    benchmark::DoNotOptimize(ui.drawList().vertexCount());
  }
}
BENCHMARK(BM_BuildDrawListTwoThousandWidgets)->Unit(benchmark::kMicrosecond);

}  // namespace
