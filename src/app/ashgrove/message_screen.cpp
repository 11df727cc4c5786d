/*
 * Builds a modal notice out of nested UI objects: a canvas at the root, a backdrop that fills it,
 * and a centred panel holding the stripe, title, message and buttons. show() puts it all together
 * and keeps a reference to the message text alone, which setMessage() later rewrites in place.
 * While the screen lives, lateUpdate() frees the pointer again each frame.
 */
#include "app/ashgrove/message_screen.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace {

using namespace engine::ui;

// Above the game's own screens.
constexpr int sortOrder = 1000;
constexpr Vec2 panelSize{820, 420};
constexpr Vec2 buttonSize{260, 60};
constexpr float buttonGap = 40;

// Both anchors sit on one point, so sizeDelta is the full size and position is an offset from that
// point of the parent. The callers' offsets place centres: the stripe, 8 high at y -4, ends flush
// with the panel's top edge.
RectTransform* place(engine::Object* o, Vec2 anchor, Vec2 position, Vec2 size) {
  auto* r = o->add<RectTransform>();
  r->anchorMin = r->anchorMax = anchor;
  r->anchoredPosition = position;
  r->sizeDelta = size;
  return r;
}

// The anchors span the parent's corners and sizeDelta adds no margin, so the object follows its
// parent's size.
void fill(engine::Object* o) {
  auto* r = o->add<RectTransform>();
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 1};
  r->sizeDelta = {0, 0};
}

Text* text(engine::Object* o, const std::string& content, float size, TextAnchor alignment, Color color) {
  auto* t = o->add<Text>();
  t->text = content;
  t->fontSize = size;
  t->alignment = alignment;
  t->color = color;
  t->richText = false;  // paths and reasons may hold anything
  return t;
}

Image* image(engine::Object* o, Color color) {
  auto* i = o->add<Image>();
  i->color = color;
  return i;
}

}  // namespace

engine::Ref<MessageScreen> MessageScreen::show(const std::string& title, const std::string& message,
                                               std::vector<MessageChoice> choices) {
  engine::Runtime& rt = engine::Runtime::current();
  engine::Object* root = rt.create("Message Screen");
  auto* canvas = root->add<Canvas>();
  canvas->sortOrder = sortOrder;
  canvas->scaleMode = ScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 0.5f;
  fill(root);

  engine::Object* backdrop = rt.create("Backdrop", root);
  fill(backdrop);
  image(backdrop, {0.02f, 0.03f, 0.05f, 0.88f});  // takes the clicks meant for what lies below

  engine::Object* panel = rt.create("Panel", root);
  place(panel, {0.5f, 0.5f}, {0, 0}, panelSize);
  image(panel, {0.12f, 0.13f, 0.16f, 1});
  engine::Object* stripe = rt.create("Stripe", panel);
  place(stripe, {0.5f, 1}, {0, -4}, {panelSize.x, 8});
  image(stripe, {0.85f, 0.3f, 0.2f, 1});

  engine::Object* heading = rt.create("Title", panel);
  place(heading, {0.5f, 1}, {0, -60}, {panelSize.x - 80, 50});
  text(heading, title, 32, TextAnchor::MiddleLeft, {1, 0.85f, 0.75f, 1});

  engine::Object* body = rt.create("Message", panel);
  place(body, {0.5f, 1}, {0, -200}, {panelSize.x - 80, 210});
  auto* screen = root->add<MessageScreen>();
  screen->message_ = text(body, message, 22, TextAnchor::UpperLeft, {0.92f, 0.92f, 0.92f, 1});

  // The row is centred on the panel. Two buttons make 2 * 260 + 40 = 560, so their centres land at
  // -280 + 130 = -150 and, 300 further on, at 150. With no choices the gap count must be set to 0
  // by hand, because size() - 1 is unsigned and would wrap.
  float rowWidth = static_cast<float>(choices.size()) * buttonSize.x +
                   static_cast<float>(choices.empty() ? 0 : choices.size() - 1) * buttonGap;
  float x = -rowWidth / 2 + buttonSize.x / 2;
  bool first = true;
  for (MessageChoice& choice : choices) {
    engine::Object* o = rt.create(choice.label, panel);
    place(o, {0.5f, 0}, {x, 60}, buttonSize);
    // The first choice alone is green, so the order of the list decides which button stands out.
    image(o, first ? Color{0.25f, 0.55f, 0.3f, 1} : Color{0.35f, 0.36f, 0.4f, 1});
    // Only the callback is moved out of the choice; its label is still read below.
    o->add<Button>()->onClick.add(std::move(choice.chosen));
    engine::Object* label = rt.create("Label", o);
    fill(label);
    text(label, choice.label, 24, TextAnchor::MiddleCenter, Color::white());
    x += buttonSize.x + buttonGap;
    first = false;
  }
  return screen;
}

void MessageScreen::setMessage(const std::string& message) {
  if (message_) message_->text = message;
}

void MessageScreen::lateUpdate() {
  // After the player's own step, which may lock the pointer for looking around.
  engine::Input& input = engine::Runtime::current().service<engine::Input>();
  input.cursorLock = engine::CursorLockMode::None;
  input.cursorVisible = true;
}
