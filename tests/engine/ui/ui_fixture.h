/*
 * Gives UI tests a running engine with a set screen size, a root canvas and short helpers for
 * building rectangles and faking mouse clicks.
 */
#pragma once
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "support/runtime_fixture.h"

// A 1280x720 screen with one root canvas, and helpers to add rectangles to it.
class UiTest : public testing_support::RuntimeTest {
 protected:
  UiTest() {
    input().setScreenSize(1280, 720);
    canvasObject = runtime->create("Canvas");
    canvas = canvasObject->add<engine::ui::Canvas>();
  }

  engine::Input& input() { return runtime->service<engine::Input>(); }
  engine::ui::UiSystem& ui() { return runtime->service<engine::ui::UiSystem>(); }

  // With the default position and size the element fills exactly the box between its anchors;
  // equal anchors then give it no area.
  engine::ui::RectTransform* rect(const char* name, engine::Object* parent, Vec2 anchorMin, Vec2 anchorMax,
                                  Vec2 anchoredPosition = {}, Vec2 sizeDelta = {}) {
    engine::Object* o = runtime->create(name, parent);
    auto* r = o->add<engine::ui::RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->anchoredPosition = anchoredPosition;
    r->sizeDelta = sizeDelta;
    return r;
  }

  engine::ui::Image* image(const char* name, engine::Object* parent, Vec2 anchorMin, Vec2 anchorMax,
                           Vec2 anchoredPosition = {}, Vec2 sizeDelta = {}) {
    engine::ui::RectTransform* r = rect(name, parent, anchorMin, anchorMax, anchoredPosition, sizeDelta);
    return r->object().add<engine::ui::Image>();
  }

  // A frame runs between down and up, so the UI sees the press before the release. The mouse is
  // left at p with the button up, and later frames still use that position.
  void click(Vec2 p) {
    input().mouseMovedTo(p);
    input().mouseButtonChanged(0, true);
    frames(1);
    input().mouseButtonChanged(0, false);
    frames(1);
  }

  engine::Object* canvasObject;
  engine::ui::Canvas* canvas;
};
