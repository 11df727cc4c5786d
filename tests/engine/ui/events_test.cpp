/*
 * Drives buttons and scroll views with simulated mouse, finger and wheel input and checks which of
 * them reacts. A test changes the input state, runs a frame so that the UI handles it, and then
 * reads a scroll position or a log that the button's handlers append to, which shows the order of
 * events as well as their number. The later tests cover overlapping canvases and the wheel.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A 200x100 button centred on the screen that counts its events.
class ButtonTest : public UiTest {
 protected:
  // With both anchors at the centre the image covers x 540..740 and y 310..410. The handlers share
  // one log, and the trailing space in each entry lets a whole sequence be compared as one string.
  ButtonTest() {
    Image* img = image("button", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100});
    button = img->object().add<Button>();
    button->onPress.add([this] { log += "press "; });
    button->onRelease.add([this] { log += "release "; });
    button->onClick.add([this] { log += "click "; });
  }
  Button* button;
  std::string log;
};

TEST_F(ButtonTest, MouseClickRaisesPressReleaseAndClick) {
  input().mouseMovedTo({640, 360});
  input().mouseButtonChanged(0, true);
  frames(1);
  EXPECT_EQ(log, "press ");
  EXPECT_TRUE(button->pressed());
  input().mouseButtonChanged(0, false);
  frames(1);
  EXPECT_EQ(log, "press release click ");
}

// The release goes to the button that took the press, wherever the pointer now is; a click also
// needs the pointer to be over it on release.
TEST_F(ButtonTest, ReleasingElsewhereIsNoClick) {
  input().mouseMovedTo({640, 360});
  input().mouseButtonChanged(0, true);
  frames(1);
  input().mouseMovedTo({10, 10});
  input().mouseButtonChanged(0, false);
  frames(1);
  EXPECT_EQ(log, "press release ");
}

TEST_F(ButtonTest, FingersPressAndReleaseLikeTouchButtons) {
  input().touchBegan(11, {600, 350});
  frames(1);
  EXPECT_EQ(log, "press ");
  // A second finger on a held button is taken but raises nothing.
  input().touchBegan(12, {680, 370});
  frames(1);
  input().touchEnded(12);
  frames(1);
  EXPECT_EQ(log, "press ");
  // With the second argument true the held button gets its release but no click.
  input().touchEnded(11, true);
  frames(1);
  EXPECT_EQ(log, "press release ");
}

TEST_F(ButtonTest, NotInteractableOrHiddenButtonsStayQuiet) {
  button->interactable = false;
  click({640, 360});
  EXPECT_EQ(log, "");
  button->interactable = true;
  canvas->setEnabled(false);
  click({640, 360});
  EXPECT_EQ(log, "");
  canvas->setEnabled(true);
  button->object().setActive(false);
  click({640, 360});
  EXPECT_EQ(log, "");
}

TEST_F(ButtonTest, TopmostGraphicTakesThePress) {
  // The cover is a later sibling stretched over the whole canvas, so it lies above the button and
  // takes the press although it has no handler.
  Image* cover = image("cover", canvasObject, {0, 0}, {1, 1});
  click({640, 360});
  EXPECT_EQ(log, "");
  cover->raycastTarget = false;
  click({640, 360});
  EXPECT_EQ(log, "press release click ");
}

TEST_F(ButtonTest, PressOnAChildImageReachesTheButton) {
  // The negative size shrinks the stretched icon to 180x80 inside the button. The icon is hit
  // first, and the press passes up to the parent that holds the Button.
  image("icon", &button->object(), {0, 0}, {1, 1}, {}, {-20, -20});
  click({640, 360});
  EXPECT_EQ(log, "press release click ");
}

TEST_F(ButtonTest, PointerOverUiFollowsRaycastTargets) {
  input().mouseMovedTo({640, 360});
  input().touchBegan(3, {5, 5});
  frames(1);
  EXPECT_TRUE(ui().isPointerOverUi());
  EXPECT_FALSE(ui().isPointerOverUi(0));
  EXPECT_FALSE(ui().isPointerOverUi(42));  // no such finger
  input().mouseMovedTo({5, 5});
  frames(1);
  EXPECT_FALSE(ui().isPointerOverUi());
  // A text label is not a target by default.
  canvasObject->get<RectTransform>();
  input().mouseMovedTo({640, 360});
  button->object().get<Image>()->raycastTarget = false;
  frames(1);
  EXPECT_FALSE(ui().isPointerOverUi());
}

TEST_F(ButtonTest, DraggingInsideAScrollViewScrollsInsteadOfClicking) {
  // Put the button into a 300x300 view over a 1000-high content.
  RectTransform* view = rect("view", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 300});
  view->object().add<Image>();
  auto* scroll = view->object().add<ScrollRect>();
  // Anchored and pivoted at the top edge, the content has y = 0 when its top meets the view's top;
  // a larger y moves it up and shows what is further down.
  RectTransform* content = rect("content", &view->object(), {0, 1}, {1, 1}, {}, {0, 1000});
  content->pivot = {0.5f, 1};
  scroll->content = content;
  button->object().setParent(&content->object(), false);
  button->get<RectTransform>()->anchorMin = button->get<RectTransform>()->anchorMax = {0.5f, 1};
  button->get<RectTransform>()->anchoredPosition = {0, -100};
  // The view's top is at 360 + 150 = 510 and the button's centre is 100 below it, at 410.
  Vec2 onButton{640, 360 + 150 - 100};
  input().mouseMovedTo(onButton);
  input().mouseButtonChanged(0, true);
  frames(1);
  // Moving 60 up while held becomes a scroll, so the button is released without a click.
  input().mouseMovedTo(onButton + Vec2{0, 60});
  frames(1);
  input().mouseButtonChanged(0, false);
  frames(1);
  EXPECT_EQ(log, "press release ");
  EXPECT_NEAR(content->anchoredPosition.y, 60, 1e-3f);
  // Content cannot leave the view.
  scroll->scrollBy({0, 5000});
  // The range is 1000 - 300 = 700, so 5000 is cut to that; the normalized position runs from 1 at
  // the top to 0 here at the bottom.
  EXPECT_NEAR(content->anchoredPosition.y, 700, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
  scroll->setVerticalNormalizedPosition(1);
  EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
  // Clipped parts of the content take no press.
  input().mouseMovedTo({640, 360 + 200});
  frames(1);
  EXPECT_FALSE(ui().isPointerOverUi());
}

}  // namespace

namespace {

TEST_F(ButtonTest, HigherSortOrderCanvasIsOnTop) {
  Object* overlay = runtime->create("Overlay");
  auto* top = overlay->add<Canvas>();
  image("blocker", overlay, {0, 0}, {1, 1});
  top->sortOrder = -1;
  click({640, 360});
  EXPECT_EQ(log, "press release click ");
  top->sortOrder = 1;
  click({640, 360});
  EXPECT_EQ(log, "press release click ");  // the blocker now takes it
}

// A menu that pops out of an earlier element covers the later ones only when it sorts on its own.
TEST_F(ButtonTest, AnOverrideSortingCanvasPopsOverLaterSiblings) {
  Image* host = image("host", canvasObject, {0, 0}, {0, 0}, {40, 40}, {20, 20});
  host->object().setSiblingIndex(0);
  // The host's centre is at (40, 40), so the offset puts the menu's centre at (640, 360), right
  // over the button.
  Image* menu = image("menu", &host->object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 320}, {100, 100});
  auto* popup = menu->object().add<Canvas>();
  std::string menuLog;
  menu->object().add<Button>()->onClick.add([&] { menuLog += "click "; });
  click({640, 360});
  EXPECT_EQ(log, "press release click ") << "drawn as part of its canvas, under the later button";
  // Until now the popup was ordered with its host, the first sibling; from here it sorts on its
  // own and takes the press.
  popup->overrideSorting = true;
  click({640, 360});
  EXPECT_EQ(menuLog, "click ");
  EXPECT_EQ(log, "press release click ");
  canvas->setEnabled(false);
  click({640, 360});
  EXPECT_EQ(menuLog, "click ") << "hidden with the canvas it sits in";
}

TEST_F(UiTest, MouseWheelScrollsTheViewUnderThePointer) {
  RectTransform* view = rect("view", canvasObject, {0, 0}, {1, 1});
  view->object().add<Image>();
  auto* scroll = view->object().add<ScrollRect>();
  scroll->scrollSensitivity = 10;
  RectTransform* content = rect("content", &view->object(), {0, 1}, {1, 1}, {}, {0, 2000});
  content->pivot = {0.5f, 1};
  scroll->content = content;
  input().mouseMovedTo({640, 360});
  input().mouseScrolled(-3);  // towards the user: further down the content
  frames(1);
  EXPECT_NEAR(content->anchoredPosition.y, 30, 1e-3f);
  // Ten steps the other way would give 30 - 10 * 10 = -70, which is held at 0.
  input().mouseScrolled(10);
  frames(1);
  EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);  // not past the top
}

}  // namespace
