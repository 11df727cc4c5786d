/*
 * Runs the life of one client's player through update, called each tick, and ask, called when the
 * client wants to come back. The first update with a player goes to arrive; later ones compare
 * health and inventory with what is known. die only switches the body off, and it waits so until
 * ask leads to reset, which destroys it and spawns another, or to revive, which switches it on
 * again. dead_ joins these steps: die sets it, reset and revive clear it, and ask refuses while it
 * is clear.
 */
#include "game/net/player_life.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/building/bed_script.h"
#include "game/net/item_records.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/persistence/serialization_manager.h"
#include "game/player/after_death.h"
#include "game/player/player_controller.h"
#include "game/world/regions/region_manager.h"

namespace {

// The bed the player claimed, if it still stands.
BedScript* claimedBed(const playerController& player) {
  for (BedScript* bed : engine::Runtime::current().findAll<BedScript>())
    if (bed->owner.get() == &player) return bed;
  return nullptr;
}

// The claim its record keeps given back to the player: a client's own record names its bed's place, the
// world's record marks the bed of the host's player. A bed no longer there is no longer claimed.
void restoreBedClaim(playerController& player) {
  // The place is compared with a tolerance, not for equality: a claim kept at x = 10 matches a bed
  // at 10.3 but not one at 10.6.
  constexpr float samePlace = 0.5f;
  SaveData& record = player.ownRecord();
  const bool ownRecord = &record != SaveData::current().get();
  std::optional<Vec3> place = ownRecord ? BedScript::claimIn(record) : std::nullopt;
  for (BedScript* bed : engine::Runtime::current().findAll<BedScript>()) {
    // A client's own record finds its bed by place. The world's record finds it by the taken mark,
    // and only while the bed has no owner yet.
    bool mine = ownRecord ? place && Vec3::distance(bed->object().position(), *place) < samePlace : bed->taken && !bed->owner;
    if (!mine) continue;
    bed->setOwner(&player);
    return;
  }
  // Reached only when no bed matched. place is empty for the world's record, so only a client's
  // own record has its claim cleared here.
  if (place) BedScript::keepClaimIn(record, std::nullopt);
}

}  // namespace

void PlayerLife::arrive(engine::Ref<playerController>& player) {
  arrived_ = true;
  // Items and bed come back before the health check, because a reset drops what the player carries
  // and puts it at the bed it claims.
  if (SaveLoadManager::instance) SaveLoadManager::instance->items.loadInventoryItems(*player);
  restoreBedClaim(*player);
  if (player->ownRecord().health <= 0) {
    die(*player);
    reset(player);
  }
  // After a reset, player is whatever spawn_ returned, which may be empty.
  if (player) tellInventory(player->ownRecord());
}

void PlayerLife::update(engine::Ref<playerController>& player) {
  if (!player) return;
  if (!arrived_) return arrive(player);
  // Without the test of dead_, a body waiting at zero health would die and be told again every
  // tick.
  if (!dead_ && player->health <= 0) die(*player);
  tellInventory(player->ownRecord());
}

void PlayerLife::ask(const EventMessage& event, engine::Ref<playerController>& player, const std::string& who) {
  const char* refusal = nullptr;
  if (event.kind != EventKind::Reset && event.kind != EventKind::Revived) refusal = "not handled";
  else if (!player) refusal = "the player is not in the world";
  else if (!dead_) refusal = "the player is alive";
  // An ask sent twice is refused the second time, since the first has already cleared dead_; one
  // death gives at most one reset or revival.
  if (refusal) {
    engine::Log::info("Ignored the ask of " + SerializationManager::printableName(who) + " (event " +
                      std::to_string(static_cast<int>(event.kind)) + "): " + refusal);
    return;
  }
  if (event.kind == EventKind::Reset) reset(player);
  else revive(*player);
}

void PlayerLife::die(playerController& player) {
  dead_ = true;
  engine::Object& body = player.object();
  if (RegionManager::instance) RegionManager::instance->removePlayer(body);
  // The body is kept, so that revive can wake it where it fell and reset can still drop its items.
  body.setActive(false);
  tell(EventKind::Died);
}

void PlayerLife::reset(engine::Ref<playerController>& player) {
  engine::Object& body = player->object();
  SaveData& record = player->ownRecord();
  // Looked up while the old body exists, because a claim is matched by the address of its player;
  // the bed is handed to the new player after the spawn.
  BedScript* bed = claimedBed(*player);
  // The drop comes before the record is emptied and the body destroyed, while there is still
  // something to drop.
  after_death::dropCarriedItems(body);
  if (SaveLoadManager::instance) SaveLoadManager::instance->items.resetPlayerData(record);
  record.equippedItem = nullptr;
  record.health = record.hunger = record.thirst = record.infection = after_death::freshStat;
  // Made again at its bed, or where the spawn puts a player never placed.
  record.playerPosition = bed ? bed->object().position() : SaveData::neverPlaced;
  record.playerRotation = {};
  engine::destroy(&body);
  // player refers to the caller's own reference, so the caller goes on with the new object. The
  // record must be complete by now, as the spawn reads it. arrived_ stays set, so the new player
  // does not pass through arrive.
  player = spawn_();
  if (bed && player) bed->owner = player;
  dead_ = false;
  tell(EventKind::Reset);
}

void PlayerLife::revive(playerController& player) {
  engine::Object& body = player.object();
  after_death::clearZombiesAround(body.position());
  player.ownRecord().health = after_death::revivedHealth;
  // Health is set in the record and in the live player alike; if the live one stayed at zero, the
  // next update would count a second death.
  player.health = after_death::revivedHealth;
  player.heal(0);
  body.setActive(true);
  if (RegionManager::instance) RegionManager::instance->addPlayer(body);
  dead_ = false;
  tell(EventKind::Revived);
}

void PlayerLife::tell(EventKind kind) {
  EventMessage event{kind};
  tell_(event);
}

void PlayerLife::tellInventory(const SaveData& record) {
  NetInventory now = netInventoryOf(record);
  // told_ is empty at first, so the first inventory is sent even when it holds nothing.
  if (told_ && *told_ == now) return;
  EventMessage event{EventKind::Inventory};
  event.inventory = now;
  told_ = std::move(now);
  tell_(event);
}
