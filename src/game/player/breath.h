#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/stat_bar.h"

class playerMovementHandler;
class playerController;

// Held breath under water: it lasts `breathSeconds`, then the player drowns slowly, `drownDamage`
// every `drownInterval`; above the surface it comes back `recoverRate` times as fast. Its bar shows
// only while the head is under.
class Breath : public engine::Behaviour {
 public:
  float breathSeconds = 20;
  float drownInterval = 2;
  int drownDamage = 10;
  float recoverRate = 4;
  engine::Ref<engine::ui::StatBar> breathBar;
  float breath = 20;
  float drownTimer = 0;

  template <class R>
  static void reflect(R& r) {
    r.field("breathSeconds", &Breath::breathSeconds)
        .field("drownInterval", &Breath::drownInterval)
        .field("drownDamage", &Breath::drownDamage)
        .field("recoverRate", &Breath::recoverRate)
        .field("breathBar", &Breath::breathBar);
  }

  void start() override;
  void update() override;

 private:
  void showBar(bool underwater);
};
