#pragma once
#include <memory>
#include <string>

#include "common/event.h"
#include "engine/core/ref.h"
#include "game/items/pickups/interactable.h"

class playerController;
class structureScript;
class SpawnerStructureData;

// A bed: the player claims it as the one spawn point, and gives it up by using it again.
class BedScript : public Interactable {
 public:
  static constexpr const char* ownedPrefix = "Owned ";

  engine::Ref<playerController> owner;
  bool taken = false;
  std::string title;
  engine::Ref<structureScript> structure;
  std::shared_ptr<SpawnerStructureData> data;

  template <class R>
  static void reflect(R& r) {
    Interactable::reflect(r);
    r.field("title", &BedScript::title);
  }

  void start() override;
  void onDestroy() override;
  void Interact(engine::Object& interactor) override;
  // `claimant` is none for a claim restored before anyone was spawned.
  void setOwner(playerController* claimant);
  void clearOwner();
  void unsubscribeFromDelegates();

 private:
  Event<>::Id claimSubscription_ = 0;
  Event<>::Id destructionSubscription_ = 0;

  void takeOwnRecord();
};
