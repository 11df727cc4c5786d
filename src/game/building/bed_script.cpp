#include "game/building/bed_script.h"

#include "engine/core/log.h"
#include "game/building/structure_script.h"
#include "game/persistence/save_data.h"
#include "game/player/player_controller.h"
#include "game/player/spawn_handler.h"

void BedScript::start() {
  Interactable::start();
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
  if (SpawnHandler::instance) SpawnHandler::instance->claimSpawnpoint(object());
  engine::Log::info("this player claimed bed");
  interactName = ownedPrefix + title;
  taken = true;
  owner = claimant;
  takeOwnRecord();
  if (data) data->takenByPlayer = true;
}

void BedScript::clearOwner() {
  engine::Log::info("bed unclaimed");
  if (SpawnHandler::instance) SpawnHandler::instance->unclaimBed();
  owner = nullptr;
  interactName = title;
  taken = false;
  takeOwnRecord();
  if (data) data->takenByPlayer = false;
}

void BedScript::takeOwnRecord() {
  if (!structure || !data) structure = get<structureScript>();
  data = structure ? std::dynamic_pointer_cast<SpawnerStructureData>(structure->data) : nullptr;
}

void BedScript::unsubscribeFromDelegates() {
  if (SpawnHandler::instance && claimSubscription_) SpawnHandler::instance->onSpawnpointClaim.remove(claimSubscription_);
  if (structure && destructionSubscription_) structure->onDestruction.remove(destructionSubscription_);
  claimSubscription_ = destructionSubscription_ = 0;
}
