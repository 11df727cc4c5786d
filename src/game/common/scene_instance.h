#pragma once
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/ref.h"

// What a scene-wide manager does when a live one of its kind is already registered in `instance`.
enum class SecondInstance {
  TakesOver,   // the newcomer replaces it
  StaysAside,  // the newcomer stays unregistered
};

// Registers a scene-wide manager in its static `instance`. When another live one is there, `report` (if
// any) is logged, as a warning when the newcomer stays aside and as an error when it takes over.
template <class T>
void claimInstance(engine::Ref<T>& instance, T* self, SecondInstance rule = SecondInstance::TakesOver,
                   std::string_view report = {}) {
  if (instance && instance.get() != self) {
    if (!report.empty()) {
      if (rule == SecondInstance::StaysAside)
        engine::Log::warning(report);
      else
        engine::Log::error(report);
    }
    if (rule == SecondInstance::StaysAside) return;
  }
  instance = self;
}
