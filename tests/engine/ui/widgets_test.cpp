/*
 * Drives the interface widgets with a simulated pointer and keyboard and checks the values, events
 * and geometry that come out. The interactive tests build a widget under the canvas, run a frame
 * so that it is ready, feed input and run further frames for the widget to act on it. Positions
 * are in pixels on a 1280 by 720 screen with y pointing up, so what is anchored at the middle has
 * its centre at (640, 360). Listeners append to local vectors, which show how often an event fired
 * as well as its value.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>

#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/stat_bar.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

TEST_F(UiTest, SliderFollowsThePointerWithinItsRange) {
  Image* track = image("slider", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 20});
  auto* slider = track->object().add<Slider>();
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  RectTransform* fill = rect("fill", &track->object(), {0, 0}, {1, 1});
  slider->fillRect = fill;
  std::vector<float> seen;
  slider->onValueChanged.add([&](float v) { seen.push_back(v); });
  frames(1);
  // The track is 400 wide and centred, so it runs from x 440 to 840. The click lands at 544, 0.26
  // of the way along, which is 2.6 on a range of 0 to 10 and rounds to 3.
  click({640 - 200 + 0.26f * 400, 360});
  EXPECT_EQ(slider->value(), 3);  // rounded to a whole number
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.3f);
  // The press at the middle already sets 5 before the drag begins, hence the 5 among the values
  // seen.
  input().mouseMovedTo({640, 360});
  input().mouseButtonChanged(0, true);
  frames(1);
  input().mouseMovedTo({2000, 360});  // dragging past the end stops at the maximum
  frames(1);
  input().mouseButtonChanged(0, false);
  frames(1);
  EXPECT_EQ(slider->value(), 10);
  EXPECT_EQ(seen, (std::vector<float>{3, 5, 10}));
  slider->setValue(10);
  EXPECT_EQ(seen.size(), 3u);  // no change, no event
  slider->setValue(-4);
  EXPECT_EQ(slider->value(), 0);
}

TEST_F(UiTest, DropdownOpensSelectsAndCloses) {
  Image* box = image("dropdown", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 40});
  auto* dd = box->object().add<Dropdown>();
  dd->options = {"Low", "Medium", "High"};
  dd->itemHeight = 30;
  auto* caption = runtime->create("caption", &box->object())->add<Text>();
  dd->captionText = caption;
  std::vector<int> seen;
  dd->onValueChanged.add([&](int v) { seen.push_back(v); });
  frames(1);
  EXPECT_EQ(caption->text, "Low");
  click({640, 360});
  EXPECT_TRUE(dd->expanded());
  EXPECT_TRUE(ui().isPointerOverUi());
  // The list hangs below the box: 340 down to 250; "High" is the third row.
  click({640, 340 - 75});
  // Rows are 30 high, so 75 below the box's lower edge falls in the third row, 60 to 90 down,
  // which is index 2.
  EXPECT_FALSE(dd->expanded());
  EXPECT_EQ(dd->value(), 2);
  EXPECT_EQ(caption->text, "High");
  EXPECT_EQ(seen, (std::vector<int>{2}));
  // A press elsewhere only closes it.
  click({640, 360});
  click({50, 50});
  EXPECT_FALSE(dd->expanded());
  EXPECT_EQ(dd->value(), 2);
  // Only indices 0 to 2 exist, so 9 cannot be selected and High stays chosen.
  dd->setValue(9);
  EXPECT_EQ(dd->value(), 2);
  dd->clearOptions();
  EXPECT_EQ(caption->text, "");
}

TEST_F(UiTest, InputFieldTypesAndSubmits) {
  Image* box = image("field", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 40});
  auto* field = box->object().add<InputField>();
  auto* shown = runtime->create("text", &box->object())->add<Text>();
  auto* hint = runtime->create("placeholder", &box->object())->add<Text>();
  field->textComponent = shown;
  field->placeholder = hint;
  // The limit counts characters, not bytes: the ö takes two bytes in UTF-8, so the accepted text
  // of 8 characters is 9 bytes long.
  field->characterLimit = 8;
  std::vector<std::string> submitted, ended;
  field->onSubmit.add([&](const std::string& s) { submitted.push_back(s); });
  field->onEndEdit.add([&](const std::string& s) { ended.push_back(s); });
  frames(1);
  EXPECT_TRUE(hint->enabled());
  input().textTyped("ignored");
  frames(1);
  EXPECT_EQ(field->text(), "");
  click({640, 360});
  EXPECT_TRUE(field->isFocused());
  EXPECT_FALSE(hint->enabled());
  input().textTyped("My wörld<b>");
  frames(1);
  EXPECT_EQ(field->text(), "My wörld");  // 8 characters
  input().keyChanged(Key::Backspace, true);
  frames(1);
  input().keyChanged(Key::Backspace, false);
  EXPECT_EQ(field->text(), "My wörl");
  EXPECT_EQ(shown->text, "My wörl");
  input().keyChanged(Key::Return, true);
  frames(1);
  input().keyChanged(Key::Return, false);
  EXPECT_EQ(submitted, (std::vector<std::string>{"My wörl"}));
  // Return raises both events with the same text, whereas losing focus raises only the end of the
  // edit.
  EXPECT_EQ(ended, submitted);
  EXPECT_FALSE(field->isFocused());
  // A press elsewhere ends an edit without submitting.
  click({640, 360});
  click({10, 10});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(submitted.size(), 1u);
  EXPECT_EQ(ended.size(), 2u);

  // A press on a second field ends the first one's edit: what is typed next goes to one field.
  Image* otherBox = image("other", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -100}, {300, 40});
  auto* other = otherBox->object().add<InputField>();
  frames(1);
  click({640, 360});
  click({640, 260});
  EXPECT_FALSE(field->isFocused());
  EXPECT_TRUE(other->isFocused());
  EXPECT_EQ(ended.size(), 3u);
  input().textTyped("Ada");
  frames(1);
  EXPECT_EQ(other->text(), "Ada");
  EXPECT_EQ(field->text(), "My wörl");
}

TEST_F(UiTest, StatBarKeepsItsValueWithinTheMaximum) {
  auto* bar = runtime->create("health", canvasObject)->add<StatBar>();
  bar->setMaxValue(100);
  bar->setValue(150);
  EXPECT_EQ(bar->value(), 100);
  bar->setValue(-3);
  EXPECT_EQ(bar->value(), 0);
  bar->setValue(25);
  EXPECT_FLOAT_EQ(bar->fraction(), 0.25f);
  bar->setMaxValue(10);
  EXPECT_EQ(bar->value(), 10);
  // A maximum of zero must give a fraction of 0 and not the undefined 0 / 0.
  bar->setMaxValue(0);
  EXPECT_EQ(bar->fraction(), 0);
}

TEST_F(UiTest, DrawListHoldsTheVisibleGeometry) {
  image("panel", canvasObject, {0, 0}, {1, 1});
  auto* label = runtime->create("label", canvasObject)->add<Text>();
  label->text = "Hello";
  ui().layout();
  ui().buildDrawList();
  std::size_t withText = ui().drawList().vertexCount();
  // Disabling the label leaves the panel alone, so the difference between the two counts is the
  // text's own vertices: at least 5 glyphs of 4, or 20.
  label->setEnabled(false);
  ui().buildDrawList();
  std::size_t panelOnly = ui().drawList().vertexCount();
  EXPECT_GT(panelOnly, 0u);
  EXPECT_GE(withText, panelOnly + 5 * 4u);  // a quad per glyph
}

}  // namespace

namespace {

TEST_F(UiTest, TextIsPlacedByItsAlignmentAndTruncatedToItsRectangle) {
  engine::Object* o = runtime->create("label", canvasObject);
  auto* r = o->add<RectTransform>();
  r->sizeDelta = {400, 100};  // centred: x 440..840, y 310..410
  auto* t = o->add<Text>();
  t->fontSize = 20;
  t->text = "Hi";
  // Lays out and draws afresh on each call, since the alignment, text and overflow change in
  // between, then returns the box around the vertices of the first draw list. That box is the
  // text's as long as nothing else is drawn.
  auto glyphBounds = [&] {
    ui().layout();
    ui().buildDrawList();
    ImDrawData& d = ui().drawList().drawData();
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const ImDrawVert& v : d.CmdLists[0]->VtxBuffer) {
      x0 = std::min(x0, v.pos.x);
      x1 = std::max(x1, v.pos.x);
      // ImGui measures y down from the top, the rectangles here up from the bottom, so y is
      // flipped against the height of 720.
      y0 = std::min(y0, 720 - v.pos.y);
      y1 = std::max(y1, 720 - v.pos.y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
  };
  Rect upperLeft = glyphBounds();
  EXPECT_NEAR(upperLeft.x, 440, 3);
  EXPECT_NEAR(upperLeft.y + upperLeft.height, 410, 8);
  t->alignment = TextAnchor::MiddleCenter;
  Rect centred = glyphBounds();
  EXPECT_NEAR(centred.center().x, 640, 3);
  EXPECT_NEAR(centred.center().y, 360, 5);
  t->alignment = TextAnchor::LowerRight;
  Rect lowerRight = glyphBounds();
  EXPECT_NEAR(lowerRight.x + lowerRight.width, 840, 3);
  EXPECT_NEAR(lowerRight.y, 310, 8);
  // Lines that do not fit the height are not drawn.
  t->text = "1\n2\n3\n4\n5\n6\n7\n8";
  t->alignment = TextAnchor::UpperLeft;
  // The comma runs glyphBounds for its rebuild and drops its result; the count is then read from
  // the fresh draw list.
  std::size_t truncated = (glyphBounds(), ui().drawList().vertexCount());
  t->verticalOverflow = VerticalWrap::Overflow;
  glyphBounds();
  EXPECT_GT(ui().drawList().vertexCount(), truncated);
}

}  // namespace
