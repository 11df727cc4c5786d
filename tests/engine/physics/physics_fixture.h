/*
 * Gives each test its own runtime, a way to advance it by exactly one fixed time step per frame,
 * and helpers that build boxes.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shapes.h"

// A headless runtime with helpers to build small physics scenes.
class PhysicsTest : public ::testing::Test {
 protected:
  engine::Runtime runtime;

  void steps(int n) {
    for (int i = 0; i < n; ++i) runtime.frame(engine::Time::fixedDeltaTime);
  }

  engine::Object* box(const char* name, Vec3 position, Vec3 size, engine::Object* parent = nullptr) {
    engine::Object* o = runtime.create(name, parent);
    o->setPosition(position);
    // No Rigidbody is added, so the box is a fixed shape until the caller adds one.
    o->add<engine::BoxCollider>()->setSize(size);
    return o;
  }

  // The y given is the top surface: the box is 1 thick, so ground(2) spans 1 to 2.
  engine::Object* ground(float y = 0) { return box("Ground", {0, y - 0.5f, 0}, {100, 1, 100}); }

  static int layer(const char* name) {
    return engine::Layers::nameToLayer(name);
  }
};
