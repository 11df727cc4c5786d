#pragma once
#include <string>

#include "engine/core/behaviour.h"

class Optimized {
 public:
  // Puts the object and its descendants down to four levels below it on the named layer; item models
  // are never deeper, and deeper nodes keep their layer.
  static void setChildrenLayer(engine::Object& goToChange, const std::string& layerName);
};
