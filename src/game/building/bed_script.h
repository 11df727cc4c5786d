#pragma once
#include <memory>
#include <optional>
#include <string>

#include "common/event.h"
#include "common/vec.h"
#include "engine/core/ref.h"
#include "game/items/pickups/interactable.h"

class playerController;
class structureScript;
class SaveData;
class SpawnerStructureData;

// A bed: the player claims it as the one spawn point, and gives it up by using it again. The world's
// record keeps the claim of its own player on the bed's record (`takenByPlayer`); a client's player on the
// server keeps its claim in its own record instead, so each player has its bed.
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

  // The claim a player's own record keeps: the place of its bed, as that record's one structure.
  static std::optional<Vec3> claimIn(const SaveData& ownRecord);
  static void keepClaimIn(SaveData& ownRecord, std::optional<Vec3> bedPlace);

 private:
  Event<>::Id claimSubscription_ = 0;
  Event<>::Id destructionSubscription_ = 0;

  void takeOwnRecord();
  // Into the owner's own record when it has one, else into the bed's record in the world.
  void recordClaim(bool claimed);
};
