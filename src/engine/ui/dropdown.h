#pragma once
#include <string>
#include <vector>

#include "common/color.h"
#include "common/event.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/pointer.h"

namespace engine::ui {

class Text;

// A drop-down list: pressing it opens the list of options below it; pressing an option
// selects it and closes the list, pressing anywhere else just closes it. `captionText`
// shows the selected option.
class Dropdown : public Behaviour, public PointerHandler {
 public:
  std::vector<std::string> options;
  bool interactable = true;
  Ref<Text> captionText;
  float itemHeight = 32;
  float itemFontSize = 18;
  Color listColor{0.95f, 0.95f, 0.95f, 1};
  Color selectedColor{0.75f, 0.85f, 1, 1};
  Color itemTextColor{0.1f, 0.1f, 0.1f, 1};
  Event<int> onValueChanged;

  template <class R>
  static void reflect(R& r) {
    r.field("options", &Dropdown::options)
        .field("value", &Dropdown::value_)
        .field("interactable", &Dropdown::interactable)
        .field("captionText", &Dropdown::captionText)
        .field("itemHeight", &Dropdown::itemHeight)
        .field("itemFontSize", &Dropdown::itemFontSize);
  }

  int value() const { return value_; }
  // Kept within the options; raises onValueChanged when it changes.
  void setValue(int index);
  void setValueWithoutNotify(int index);
  void addOptions(const std::vector<std::string>& more);
  void clearOptions();
  void refreshShownValue();

  bool expanded() const { return expanded_; }
  void show();
  void hide();

  void start() override { refreshShownValue(); }
  void onDisable() override { hide(); }
  bool pointerDown(const PointerEvent& e) override;

  // The open list, in screen pixels, and what a press at a point of it selects (-1: none).
  Rect listRect() const;
  int optionAt(Vec2 screenPoint) const;
  void populateList(DrawList& list) const;

 private:
  float screenScale() const;
  int value_ = 0;
  bool expanded_ = false;
};

}  // namespace engine::ui
