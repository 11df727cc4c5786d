#pragma once
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "common/quat.h"
#include "common/vec.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

// Short-lived hit effects (bullet holes, debris, blood): copies of a template handed out and taken back
// after their time, so steady fire reuses the same objects instead of making new ones. A template has at
// most `maxPerTemplate` copies; when all are out, the one handed out first is taken back early.
class effectPool : public engine::Behaviour {
 public:
  static constexpr std::size_t maxPerTemplate = 128;
  static engine::Ref<effectPool> instance;

  // A copy of `effect` at the pose for `lifetime` seconds, under `parent` (keeping its world pose and
  // size) when one is given. The scene's pool is made on first use.
  static engine::Object* spawn(const engine::Object& effect, Vec3 position, Quat rotation, float lifetime,
                               engine::Object* parent = nullptr);
  // Copies made of the template, out or resting.
  std::size_t copiesOf(const engine::Object& effect) const;

  void awake() override;
  void update() override;

 private:
  struct Copy {
    engine::Ref<engine::Object> object;
    float until = 0;
    bool out = false;
  };
  Copy& take(const engine::Object& effect, Vec3 position, Quat rotation);
  void putBack(Copy& copy);

  std::unordered_map<const engine::Object*, std::vector<Copy>> copies_;
};
