/*
 * Lets a player claim a bed by using it and give it up by using it again. Interact picks setOwner
 * or clearOwner, and both write the outcome through recordClaim, either into the owner's own
 * record or into the bed's data. The subscriptions made in start clear the bed when a spawn point
 * claim is announced, and end the listening when the structure is destroyed.
 */
#include "game/building/bed_script.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/building/structure_script.h"
#include "game/persistence/save_data.h"
#include "game/player/player_controller.h"
#include "game/player/spawn_handler.h"

void BedScript::start() {
  Interactable::start();
  // A claim made before start has already put the owned prefix in the name, so only an unclaimed
  // bed takes the plain title.
  if (!taken) interactName = title;
  structure = get<structureScript>();
  if (structure) destructionSubscription_ = structure->onDestruction.add(lifetime(), [this] { unsubscribeFromDelegates(); });
  if (SpawnHandler::instance)
    claimSubscription_ = SpawnHandler::instance->onSpawnpointClaim.add(lifetime(), [this] { clearOwner(); });
}

// A bed that goes with its scene stops listening too.
void BedScript::onDestroy() { unsubscribeFromDelegates(); }

void BedScript::Interact(engine::Object& interactor) {
  Interactable::Interact(interactor);
  // A claim restored from the save was made before the player was spawned: it is this player's.
  bool mine = owner ? interactor.get<playerController>() == owner.get() : taken;
  if (!taken && !owner) setOwner(interactor.get<playerController>());
  else if (mine) clearOwner();
  else engine::Log::info("Bed is Owned");
}

void BedScript::setOwner(playerController* claimant) {
  // Comes before this bed's own state is set: a claim event clears every listening bed, and would
  // wipe a claim already written here.
  if (SpawnHandler::instance) SpawnHandler::instance->claimSpawnpoint(object());
  // One bed a player: the spawn handler makes this machine's player give up its other one, the server's
  // players do it here.
  if (claimant && claimant->input.remote())
    for (BedScript* other : runtime().findAll<BedScript>())
      if (other != this && other->owner.get() == claimant) other->clearOwner();
  engine::Log::info("this player claimed bed");
  interactName = ownedPrefix + title;
  taken = true;
  owner = claimant;
  takeOwnRecord();
  recordClaim(true);
}

void BedScript::clearOwner() {
  engine::Log::info("bed unclaimed");
  if (SpawnHandler::instance) SpawnHandler::instance->unclaimBed();
  // The record is written while owner is still set, because recordClaim reads owner to choose
  // where the claim goes.
  takeOwnRecord();
  recordClaim(false);
  owner = nullptr;
  interactName = title;
  taken = false;
}

void BedScript::recordClaim(bool claimed) {
  if (owner && owner->record && owner->record != SaveData::current()) {
    keepClaimIn(*owner->record, claimed ? std::optional(object().position()) : std::nullopt);
    return;
  }
  if (data) data->takenByPlayer = claimed;
}

std::optional<Vec3> BedScript::claimIn(const SaveData& ownRecord) {
  if (!ownRecord.builtStructures || ownRecord.builtStructures->empty() || !ownRecord.builtStructures->front())
    return std::nullopt;
  return ownRecord.builtStructures->front()->position;
}

// The old list is thrown away first, so the record holds one bed at most; without a place it stays
// empty and claimIn answers none.
void BedScript::keepClaimIn(SaveData& ownRecord, std::optional<Vec3> bedPlace) {
  auto& list = ownRecord.builtStructures.emplace();
  if (!bedPlace) return;
  auto claim = std::make_shared<SpawnerStructureData>();
  claim->position = *bedPlace;
  claim->takenByPlayer = true;
  list.push_back(claim);
}

void BedScript::takeOwnRecord() {
  if (!structure || !data) structure = get<structureScript>();
  // The cast gives null for a structure whose data is of another kind, and recordClaim then skips
  // the bed's record.
  data = structure ? std::dynamic_pointer_cast<SpawnerStructureData>(structure->data) : nullptr;
}

void BedScript::unsubscribeFromDelegates() {
  if (SpawnHandler::instance && claimSubscription_) SpawnHandler::instance->onSpawnpointClaim.remove(claimSubscription_);
  if (structure && destructionSubscription_) structure->onDestruction.remove(destructionSubscription_);
  // Zero marks no subscription, so a second call, from onDestroy after a destruction event,
  // removes nothing.
  claimSubscription_ = destructionSubscription_ = 0;
}
