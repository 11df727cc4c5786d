#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/vec.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/net/prediction.h"
#include "game/player/net_player_input.h"

class ClientSession;
class playerController;
class playerMovementHandler;

// The server's world as a co-op client plays it: the game scene of the content without what only the
// server decides (zombies, loot, pickups and vehicles appearing; the world's save), and this client's own
// player, predicted from its inputs and put right by the server's snapshots.
class ClientWorld : public engine::Behaviour {
 public:
  static engine::Ref<ClientWorld> instance;

  // Enters the world the session was welcomed into: the game scene over a fresh record at the welcome's
  // time of day. The record has no name, so nothing of it is written here and no world is locked: the
  // server keeps the world.
  static void enter(const ClientSession& session);

  const std::string& worldName() const { return worldName_; }
  // The predicted position of this client's player; none before the first snapshot placed it.
  std::optional<Vec3> ownPosition() const;
  // How far the last snapshot moved the prediction, in metres.
  float lastCorrection() const { return lastCorrection_; }

  void awake() override;
  void lateUpdate() override;
  void onDestroy() override;

 private:
  void onSnapshot(const SnapshotMessage& snapshot);
  // The local player once it is there, set up to walk by the prediction.
  playerMovementHandler* ownMovement();

  std::string worldName_;
  std::uint64_t join_ = 0;  // the session this world was entered with
  std::optional<MovementState> server_;  // the newest the server said
  std::unique_ptr<PredictionBuffer> prediction_;
  engine::Ref<playerController> player_;
  NetPlayerInput devices_;
  float lastCorrection_ = 0;
};
