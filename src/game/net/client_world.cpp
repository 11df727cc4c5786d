/*
 * Takes a welcomed session into the game scene and keeps the local player in step with the server.
 * `enter` prepares the save record and loads the scene, and a ClientWorld is added to it once it
 * is built. From then on `lateUpdate` samples the devices, predicts the player's movement and
 * sends the inputs, while `onSnapshot` corrects that prediction with the server's state. Both work
 * on `prediction_`, which exists only once there is a player and a first snapshot.
 */
#include "game/net/client_world.h"

#include <algorithm>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "game/common/scene_instance.h"
#include "game/items/pickups/iteract_generator.h"
#include "game/net/client_connection.h"
#include "game/persistence/save_data.h"
#include "game/persistence/scene/enter_world.h"
#include "game/persistence/serialization_manager.h"
#include "game/player/player_controller.h"
#include "game/player/player_movement_handler.h"
#include "game/vehicles/vehicle_spawn_point.h"
#include "game/world/loot/loot_zone_script.h"
#include "game/zombies/zombie_spawn_zone_scritp.h"

engine::Ref<ClientWorld> ClientWorld::instance;

namespace {

// What makes things appear in the world: on a client the server's snapshots do that.
template <class... Spawners>
void removeSpawners(engine::Runtime& runtime) {
  (..., [&] {
    // Repeated for each type in the list by the fold around it.
    for (Spawners* spawner : runtime.findAll<Spawners>(true)) engine::destroy(spawner);
  }());
}

}  // namespace

// Call it on a welcomed session. The record has to be current before the scene loads, as the first
// snapshots write the player's position into it.
void ClientWorld::enter(const ClientSession& session) {
  const WelcomeMessage& welcome = session.welcome();
  auto record = std::make_shared<SaveData>();
  record->timeOfDay = welcome.timeOfDay;
  SaveData::setCurrent(record);
  engine::Log::info("Entering the world " + SerializationManager::printableName(welcome.world) + " of " +
                    session.server().text());

  auto& scenes = engine::Runtime::current().service<engine::SceneManager>();
  // Once the scene is built, before anything in it starts.
  auto subscription = std::make_shared<Event<const std::string&>::Id>();
  *subscription = scenes.sceneLoaded.add([&scenes, subscription, world = welcome.world](const std::string& name) {
    // The handler takes itself off, so it answers one load only, whatever scene that was. Its id
    // sits in a shared pointer because `add` returns it after the lambda has been made.
    scenes.sceneLoaded.remove(*subscription);
    if (name != gameSceneName) return;
    engine::Runtime& runtime = engine::Runtime::current();
    removeSpawners<ZombieSpawnZoneScritp, LootZoneScript, IteractGenerator, vehicleSpawnPoint>(runtime);
    runtime.create("Client world")->add<ClientWorld>()->worldName_ = world;
  });
  // Comes after the subscription, so that the load cannot finish unheard.
  scenes.loadScene(gameSceneName);
}

void ClientWorld::awake() {
  claimInstance(instance, this);
  ClientConnection& connection = ClientConnection::get();
  // Remembered so that `onDestroy` can tell whether the session is still the one this world was
  // made for.
  join_ = connection.joinCount();
  if (ClientSession* session = connection.session())
    session->onSnapshot = [this](const SnapshotMessage& snapshot) { onSnapshot(snapshot); };
}

void ClientWorld::onDestroy() {
  ClientConnection& connection = ClientConnection::get();
  ClientSession* session = connection.session();
  // If the world was made at join 1 and the count is now 2, the session belongs to a later world
  // and must be neither unhooked nor left.
  if (!session || connection.joinCount() != join_) return;
  // The callback holds `this`, so it must be gone before this object is.
  session->onSnapshot = nullptr;
  session->leave();  // leaving the world is leaving the server
}

std::optional<Vec3> ClientWorld::ownPosition() const {
  if (!prediction_) return std::nullopt;
  return prediction_->predicted().position;
}

// Brings player and prediction together, and is called each frame since either may come late. It
// gives null until there is a player with a movement handler and a state from the server.
// `server_` outlives a player, so one made again gets a new prediction at once from the last known
// state.
playerMovementHandler* ClientWorld::ownMovement() {
  playerController* player = playerController::instance.get();
  if (!player || !player->movementHandler) return nullptr;
  playerMovementHandler& movement = *player->movementHandler;
  if (player_.get() != player) {
    // a player made again (after a death) starts where the server has it
    player_ = player;
    prediction_.reset();
    movement.predicted = true;
    devices_.attach(player, &movement);
  }
  if (!prediction_ && server_) {
    movement.object().setPosition(server_->position);
    // A weak hold on the handler: if the player is gone when a frame is replayed, the state passes
    // through unchanged.
    engine::Ref<playerMovementHandler> walker = &movement;
    prediction_ = std::make_unique<PredictionBuffer>(
        [walker](const MovementState& from, const InputFrame& frame) {
          return walker ? walker->predictFrame(from, frame) : from;
        },
        *server_);
  }
  return prediction_ ? &movement : nullptr;
}

void ClientWorld::lateUpdate() {
  ClientSession* session = ClientConnection::get().session();
  if (!session || session->state() != ClientSession::State::Connected) return;
  playerMovementHandler* movement = ownMovement();
  if (!movement) return;
  Vec2 view{movement->currentMouseLook.x + movement->currentMouseLookOffset, movement->currentMouseLook.y};
  // A frame longer than the limit is cut down to it, so one input never covers more time than
  // that.
  float seconds = std::clamp(engine::Time::deltaTime(), 0.0f, maxInputFrameSeconds);
  prediction_->predict(devices_.sample(movement->androidControls, view, seconds));
  // The object stands at the predicted position and only the picture is shifted. Drawn at x 4.8
  // with 5.0 predicted, the offset is -0.2.
  movement->setDrawnOffset(prediction_->drawnPosition() - prediction_->predicted().position);
  // After `predict`, so that this frame's input is already in the buffer.
  session->sendInput(*prediction_);
}

// Called from the session's update, which runs at the start of a frame, so `lateUpdate` then
// predicts from the corrected state.
void ClientWorld::onSnapshot(const SnapshotMessage& snapshot) {
  server_ = MovementState{snapshot.position, snapshot.velocity};
  if (!prediction_) {
    // the player not made yet is made there
    SaveData::current()->playerPosition = snapshot.position;
    return;
  }
  // Read before reconciling to measure the jump: from x 5.0 to 5.3, `lastCorrection_` becomes 0.3.
  Vec3 before = prediction_->predicted().position;
  prediction_->reconcile(snapshot.lastInputApplied, *server_);
  const MovementState& now = prediction_->predicted();
  lastCorrection_ = Vec3::distance(now.position, before);
  // While driving, the prediction is still reconciled but the player object is not moved by it.
  if (player_ && player_->movementHandler && !player_->isDriving) {
    playerMovementHandler& movement = *player_->movementHandler;
    // with no frame left to replay, the server's own word stands
    movement.object().setPosition(now.position);
    movement.setHorizontalVelocity({0, now.velocity.y, 0});
    movement.setDrawnOffset(prediction_->drawnPosition() - now.position);
  }
}
