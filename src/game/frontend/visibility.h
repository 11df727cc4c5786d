#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

// Shows or hides a screen object, or the object a widget sits on; nothing for none.
inline void setShown(const engine::Ref<engine::Object>& screen, bool shown) {
  if (screen) screen->setActive(shown);
}

template <class T>
void setShown(const engine::Ref<T>& widget, bool shown) {
  if (widget) widget->object().setActive(shown);
}
