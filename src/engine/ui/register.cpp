/*
 * Enters the sprite asset and the UI behaviours into the global registry, each under the same name
 * as its class.
 */
#include "engine/ui/register.h"

#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/stat_bar.h"
#include "engine/ui/text.h"

namespace engine {

void registerUiTypes() {
  using namespace ui;
  Registry& r = Registry::global();
  // Data files know a type by its string, so renaming one affects existing data. Graphic has no
  // entry, since its pure virtual populate prevents creating one.
  r.add<Sprite>("Sprite");
  r.add<RectTransform>("RectTransform");
  r.add<Canvas>("Canvas");
  r.add<Image>("Image");
  r.add<Text>("Text");
  r.add<StatBar>("StatBar");
  r.add<Button>("Button");
  r.add<Slider>("Slider");
  r.add<Dropdown>("Dropdown");
  r.add<InputField>("InputField");
  r.add<ScrollRect>("ScrollRect");
  r.add<GridLayoutGroup>("GridLayoutGroup");
}

}  // namespace engine
