/*
 * Checks where UI rectangles land on a 1280x720 screen whose origin is the lower left and whose y
 * grows upwards. Rectangles are built from anchors, position and size under the fixture's canvas,
 * and their corners are reduced to screen bounds and compared within a small tolerance. Besides
 * plain anchors, the cases cover parent transforms, canvas scaling, placement by screen point and
 * a grid of cells.
 */
#include <gtest/gtest.h>

#include "engine/ui/grid_layout_group.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// This is the enclosing upright box, so a rotated rectangle gives its bounds and not its own size.
Rect screenRect(const RectTransform& r) { return bounds(r.screenCorners()); }

void expectRect(const Rect& got, Rect want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.width, want.width, 1e-3f);
  EXPECT_NEAR(got.height, want.height, 1e-3f);
}

TEST_F(UiTest, AnchorCasesLayOutOnTheScreen) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta;
    Rect expected;
  };
  // Top centre, for example: the anchor is (640, 720), the offset moves the centre to (640, 640),
  // and taking off half the size gives the corner (515, 595).
  const Case cases[] = {
      {"left half", {0, 0}, {0.5f, 1}, {}, {}, {0, 0, 640, 720}},
      {"right half", {0.5f, 0}, {1, 1}, {}, {}, {640, 0, 640, 720}},
      {"top centre with an offset", {0.5f, 1}, {0.5f, 1}, {0, -80}, {250, 90}, {515, 595, 250, 90}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0, 0}, {-40, -20}, {20, 10, 1240, 700}},
      {"point anchor in the middle", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {600, 355, 100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform* r = rect(c.what, canvasObject, c.anchorMin, c.anchorMax, c.anchoredPosition, c.sizeDelta);
    expectRect(screenRect(*r), c.expected);
  }
}

TEST_F(UiTest, OffsetsMoveTheCornersAndKeepEachOther) {
  RectTransform* r = rect("panel", canvasObject, {0, 0}, {1, 1});
  r->setOffsetMin({0, 605 - 400});
  r->setOffsetMax({-10, 0});
  expectRect(screenRect(*r), {0, 205, 1270, 515});
  EXPECT_EQ(r->offsetMin(), (Vec2{0, 205}));
  EXPECT_EQ(r->offsetMax(), (Vec2{-10, 0}));
}

TEST_F(UiTest, ChildrenFollowParentPivotScaleAndRotation) {
  RectTransform* panel = rect("panel", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100});
  RectTransform* child = rect("child", &panel->object(), {0, 0}, {0, 0}, {0, 0}, {20, 20});
  expectRect(screenRect(*child), {530, 300, 20, 20});
  panel->object().setLocalScale({2, 2, 1});
  // Scaling is about the panel's centre: the child's centre offset doubles to (-200, -100) and its
  // size to 40, so its corner is (440 - 20, 260 - 20).
  expectRect(screenRect(*child), {420, 240, 40, 40});
  panel->object().setLocalScale({1, 1, 1});
  panel->object().setLocalEulerAngles({0, 0, 90});
  // The child's centre (-100, -50 from the panel's centre) turns a quarter about it.
  Rect turned = screenRect(*child);
  EXPECT_NEAR(turned.center().x, 640 + 50, 1e-3f);
  EXPECT_NEAR(turned.center().y, 360 - 100, 1e-3f);
}

TEST_F(UiTest, ScalerFitsTheReferenceResolution) {
  canvas->scaleMode = ScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {640, 360};
  RectTransform* r = rect("corner", canvasObject, {0, 1}, {0, 1}, {50, -50}, {100, 100});
  // The scale is 1280 / 640 = 2, so the centre (50, 310) in canvas units is pixel (100, 620), and
  // 100 units span 200 pixels.
  expectRect(screenRect(*r), {0, 520, 200, 200});
  EXPECT_FLOAT_EQ(canvasObject->get<RectTransform>()->rect().width, 640);
  EXPECT_TRUE(r->containsScreenPoint({150, 620}));
  EXPECT_FALSE(r->containsScreenPoint({250, 620}));
}

TEST_F(UiTest, ElementsCanBeMovedToAScreenPoint) {
  canvas->scaleMode = ScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {640, 360};
  RectTransform* zone = rect("zone", canvasObject, {0, 0}, {0.5f, 1});
  RectTransform* knob = rect("knob", &zone->object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {40, 40});
  knob->setScreenPosition({100, 200});
  EXPECT_NEAR(knob->screenPosition().x, 100, 1e-3f);
  EXPECT_NEAR(knob->screenPosition().y, 200, 1e-3f);
  expectRect(screenRect(*knob), {60, 160, 80, 80});
}

TEST_F(UiTest, SetSizeIgnoresTheAnchorsBox) {
  RectTransform* r = rect("bar", canvasObject, {0, 0}, {1, 0});
  // The anchors already span 1280 across, so sizeDelta.x has to become 300 - 1280 = -980 for a
  // width of 300.
  r->setSize({300, 40});
  EXPECT_EQ(r->rect().size(), (Vec2{300, 40}));
}

TEST_F(UiTest, GridPlacesCellsRowByRowFromTheTopLeft) {
  RectTransform* area = rect("grid", canvasObject, {0, 1}, {0, 1}, {150, -100}, {300, 200});
  auto* grid = area->object().add<GridLayoutGroup>();
  grid->cellSize = {90, 40};
  grid->spacing = {10, 5};
  grid->paddingLeft = 5;
  grid->paddingTop = 5;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(rect("cell", &area->object(), {}, {}));
  // No frame has run, so the layout pass is called by hand to place the cells.
  ui().layout();
  EXPECT_EQ(grid->columnCount(300, 5), 3);  // (300 - 5 + 10) / 100
  expectRect(screenRect(*cells[0]), {5, 675, 90, 40});
  expectRect(screenRect(*cells[2]), {205, 675, 90, 40});
  // The fourth cell starts the second row, one cell height and one spacing lower: 675 - 40 - 5 =
  // 630.
  expectRect(screenRect(*cells[3]), {5, 630, 90, 40});
  EXPECT_FLOAT_EQ(grid->preferredHeight(300, 5), 5 + 40 + 5 + 40);
}

}  // namespace
