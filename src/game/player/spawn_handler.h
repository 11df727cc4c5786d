#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/event.h"
#include "common/vec.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas.h"

class HairObject;

// Places the player in the world (at a saved position, the claimed bed or a random map spawn
// point) and handles what follows the player's death: reset, revive after a rewarded video, or
// back to the menu.
class SpawnHandler : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Object>> mapSpawnPoints;
  engine::Ref<engine::Object> spawnPoint;
  bool hasBed = false;
  static engine::Ref<SpawnHandler> instance;
  engine::Ref<engine::Object> playerTemplate;
  engine::Ref<engine::Object> deathScreen;
  engine::Ref<engine::Object> deathCam;
  std::string hairName;  // preference key of the chosen hair's title
  bool isSpawningPlayer = false;
  bool playerIsSpawned = false;
  engine::Ref<engine::ui::Canvas> errorScreen;
  engine::Ref<engine::ui::Canvas> commonCanvas;
  engine::Ref<engine::Object> internetError;
  engine::Ref<engine::ui::Canvas> loadingScreen;
  Event<> onSpawnpointClaim;

  template <class R>
  static void reflect(R& r) {
    r.field("mapSpawnPoints", &SpawnHandler::mapSpawnPoints)
        .field("playerTemplate", &SpawnHandler::playerTemplate)
        .field("deathScreen", &SpawnHandler::deathScreen)
        .field("deathCam", &SpawnHandler::deathCam)
        .field("hairName", &SpawnHandler::hairName)
        .field("errorScreen", &SpawnHandler::errorScreen)
        .field("commonCanvas", &SpawnHandler::commonCanvas)
        .field("internetError", &SpawnHandler::internetError)
        .field("loadingScreen", &SpawnHandler::loadingScreen);
  }

  void awake() override;
  void start() override;

  void spawnPlayer();
  void SpawnPlayerRandomly();
  void respawnPlayerRandomly();
  void respawnPlayerAtPosition(Vec3 _position, Vec3 _rotation);
  void SpawnPlayerAtBed();
  void KillPlayer();
  void chooseResetPlayer();
  void chooseRevivePlayer();
  void chooseBackToMenu();
  void revive();
  void EnableError();
  void claimSpawnpoint(engine::Object& _spawnpoint);
  void unclaimBed();
  // The hair option whose title the preference store keeps under `hairName`, or none.
  std::shared_ptr<HairObject> getHairPref() const;

  void onDestroy() override;

 private:
  engine::Routine spawnRoutine(Vec3 position, Vec3 rotation);
  engine::Routine backToMenu();
  void hideDeathView();
  void dressHair();
  void showNoVideo();

  Event<>::Id reviveSubscription_ = 0;
};
