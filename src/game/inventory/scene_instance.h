#pragma once
#include <string>

#include "engine/core/log.h"
#include "engine/core/ref.h"

// Registers a scene-wide manager in its static `instance`, unless a live one is already there.
template <class T>
void registerInstance(engine::Ref<T>& instance, T* self, const std::string& className) {
  if (instance && instance.get() != self) {
    engine::Log::warning("More than one instance of " + className + " found!");
    return;
  }
  instance = self;
}
