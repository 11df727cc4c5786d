#pragma once
#include "engine/core/behaviour.h"

// Marks the aiming point inside a sight model.
class sight : public engine::Behaviour {};
