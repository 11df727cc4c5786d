#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/ref.h"
#include "game/net/messages.h"

class playerController;
class SaveData;

// The life of one client's player on the server: the items its record holds put back into it when it
// arrives, its inventory told to its client whenever it changes, and its death, reset and revival, each
// told to its client. The local spawn handler has no part in it: that serves this machine's player only.
class PlayerLife {
 public:
  using Tell = std::function<void(const EventMessage& event)>;
  // Makes the player afresh from its record, where the record puts it.
  using Spawn = std::function<engine::Ref<playerController>()>;

  PlayerLife(Tell tell, Spawn spawn) : tell_(std::move(tell)), spawn_(std::move(spawn)) {}

  // Right after the welcome: the client is told the inventory its record holds, which its player is given.
  void welcomed(const SaveData& record) { tellInventory(record); }
  // Once a tick. The first, once the new player has started (its backpack has its room then): the carried
  // items come back from its record, and a record that died is reset at once, as entering a world alone
  // does. Then a death is noticed and told, and the inventory whenever it changed.
  void update(engine::Ref<playerController>& player);
  // The client's ask after a death: a reset, or the revival its rewarded video earned. Anything else, or
  // asked of a living player, is refused with an information line and changes nothing.
  void ask(const EventMessage& event, engine::Ref<playerController>& player, const std::string& who);

  bool dead() const { return dead_; }

 private:
  void arrive(engine::Ref<playerController>& player);
  void die(playerController& player);
  void reset(engine::Ref<playerController>& player);
  void revive(playerController& player);
  void tell(EventKind kind);
  void tellInventory(const SaveData& record);

  Tell tell_;
  Spawn spawn_;
  bool arrived_ = false;
  bool dead_ = false;
  std::optional<NetInventory> told_;
};
