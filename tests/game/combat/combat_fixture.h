#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/damageable.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/animation/register.h"
#include "engine/assets/catalogue.h"
#include "engine/audio/register.h"
#include "engine/navigation/register.h"
#include "engine/physics/shapes.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/tree_script.h"
#include "game/items/firearm_item.h"
#include "game/items/item_fixture.h"
#include "game/player/input_manager.h"
#include "game/player/player_movement_handler.h"
#include "game/zombies/register.h"
#include "game/zombies/zombie_brain.h"
#include "game/zombies/zombie_sensor_script.h"

namespace testing_support {

// Takes hits and counts them, as structures and vehicles do.
class HitCounter : public engine::Behaviour, public IDamageable {
 public:
  int health = 100;
  std::vector<int> hits;
  void takeDamage(int damage, Vec3) override {
    hits.push_back(damage);
    health -= damage;
  }
};

// The player standing at the origin looking along +z, with eyes, hands, HUD, sounds and hit effects, on
// a floor of real physics shapes where the game's zombies walk. The world's record manager stays off: it
// would spawn another player.
class CombatWorld : public ItemWorld {
 protected:
  static constexpr int shotMask = -790469;  // everything but the player's own layers, sensors and effects

  CombatWorld() {
    static bool registered = [] {
      engine::registerAnimationTypes();
      engine::registerAudioTypes();
      engine::registerNavigationTypes();
      registerZombieTypes();
      return true;
    }();
    (void)registered;
    manager->setEnabled(false);
    player->setTag("Player");
    player->setLayer(engine::Layers::nameToLayer("Player"));
    floor = wall(0, "Ground");
    floor->setPosition({0, -0.5f, 0});
    floor->setLocalScale({60, 1, 60});
    InputManager::firing1 = InputManager::justFired1 = InputManager::justFired2 = InputManager::justReloaded = false;
    inventory->defaultSpace = inventory->space = 12;
    // Firearms read the look sensitivity and pace from the movement handler; the player stands still here.
    movement = player->add<playerMovementHandler>();
    movement->setEnabled(false);

    eye = runtime->create("Camera", runtime->create("UpperTorso", player));
    eye->parent()->setLocalPosition({0, eyeHeight, 0});
    view = eye->add<engine::Camera>();
    view->fieldOfView = 70;
    controller->firstPersonCamera = eye;
    controller->rightHand = runtime->create("RightHand", eye);
    controller->attackRange = 2;
    controller->detectableDist = 0;  // targets stand where a test puts them until it wakes them
    controller->range = 3;
    controller->ignoreHitLayer = shotMask;
    controller->SoundPlayer = player->add<engine::AudioSource>();
    controller->PunchSound = engine::AudioClip::synthesize(engine::Waveform::Sine, 90, 0.1f);
    controller->hitAirSound = engine::AudioClip::synthesize(engine::Waveform::Noise, 0, 0.1f);
    controller->crosshair = runtime->create("HitMarker")->add<engine::ui::Image>();
    controller->crosshair->setEnabled(false);
    controller->bloodParticles = effect("Blood");
    controller->debrisEffect = effect("Stone");
    controller->woodDebrisEffect = effect("Wood");
    controller->groundDebrisEffect = effect("Earth");

    weapons->layermask = shotMask;
    weapons->soundPlayer = controller->SoundPlayer;
    weapons->silencerShoot = engine::AudioClip::synthesize(engine::Waveform::Noise, 0, 0.1f, 0.2f);
    weapons->reloadSfx = engine::AudioClip::synthesize(engine::Waveform::Square, 220, 0.1f);
    weapons->playerCam_Component = view;
    weapons->aimFov = 40;
    weapons->aimSensitivity = 0.5f;
    weapons->bulletholeTemplate = effect("BulletHole");
    // The gun is held beside the view, not under it, so the view can move onto its sight.
    weapons->weaponParent = runtime->create("WeaponHolder", eye->parent());
    weapons->weaponParent->setLocalPosition({0.3f, -0.3f, 0.55f});
    engine::Object* hud = runtime->create("HUD");
    hud->add<engine::ui::Canvas>();
    weapons->crossHair = runtime->create("Crosshair", hud);
    weapons->ammoDisplay = runtime->create("Ammo", hud)->add<engine::ui::Canvas>();
    weapons->ammoText = runtime->create("Count", &weapons->ammoDisplay->object())->add<engine::ui::Text>();
    weapons->dinamycCrosshair = runtime->create("Spread", hud)->add<engine::ui::Canvas>();
    weapons->crosshairSize = weapons->dinamycCrosshair->object().add<engine::ui::RectTransform>();
    weapons->reloadButton = runtime->create("Reload", hud);
    frames(1);
  }
  ~CombatWorld() override {
    InputManager::firing1 = InputManager::justFired1 = InputManager::justFired2 = InputManager::justReloaded = false;
  }

  static constexpr float eyeHeight = 1.6f;

  // An effect template: an empty marker object, so tests can count its copies.
  engine::Object* effect(const std::string& name) { return runtime->createTemplate(name); }

  // A solid box whose near face is `distance` ahead of the eye, on the given layer.
  engine::Object* wall(float distance, const std::string& layer = "Default") {
    engine::Object* box = runtime->create("Wall");
    box->setPosition({0, eyeHeight, distance + 0.5f});
    box->setLocalScale({20, 20, 1});
    box->setLayer(engine::Layers::nameToLayer(layer));
    box->add<engine::BoxCollider>();
    return box;
  }
  // A zombie of the game's template facing the player, its body `distance` ahead.
  ZombieBrain& zombie(float distance) {
    engine::Object* z = engine::instantiate(engine::AssetCatalogue::get().templateAt("Templates/Zombies/Zombie"),
                                            {0, 0, distance + 0.32f}, Quat::euler(0, 180, 0));
    // It stands where the test put it until a hit wakes it: its sensor would have it walk up to the player.
    for (auto* sensor : z->getAllInChildren<zombieSensorScript>()) sensor->object().setActive(false);
    frames(1);
    return *z->get<ZombieBrain>();
  }
  // Something else that takes hits (a crate, a wall of a house): a body shape `distance` ahead.
  HitCounter* target(float distance, int health) {
    engine::Object* root = runtime->create("Crate");
    root->setPosition({0, 0, distance + 0.4f});
    auto* counter = root->add<HitCounter>();
    counter->health = health;
    engine::Object* body = runtime->create("Body", root);
    body->setLocalPosition({0, eyeHeight, 0});
    body->add<engine::SphereCollider>()->setRadius(0.4f);
    return counter;
  }
  // A standing tree, its trunk `distance` ahead.
  treeScript* tree(float distance, int health) {
    engine::Object* trunk = runtime->create("Tree");
    trunk->setPosition({0, 0, distance + 0.25f});
    auto* body = trunk->add<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    body->mass = 200;
    auto* shape = trunk->add<engine::CapsuleCollider>();
    shape->setRadius(0.25f);
    shape->setHeight(8);
    shape->setCenter({0, 4, 0});
    auto* script = trunk->add<treeScript>();
    script->health = health;
    script->rb = body;
    return script;
  }

  // A gun in the hand, as picking it up puts it there, ready to fire; its magazine holds `rounds`.
  std::shared_ptr<FirearmItem> holdGun(const std::string& title, int rounds) {
    auto gun = recordedCopyOf<FirearmItem>(title);
    gun->currentMag->currentAmmo = rounds;
    gun->equip(*playerController::instance);
    seconds(0.5f);
    return gun;
  }
  std::shared_ptr<MagazineItem> magazine(const std::string& title, int rounds) {
    auto mag = recordedCopyOf<MagazineItem>(title);
    mag->currentAmmo = rounds;
    std::dynamic_pointer_cast<MagItemData>(mag->data)->currentAmmo = rounds;
    return mag;
  }
  // The clip is being heard (a one-shot still playing counts).
  bool sounding(const std::shared_ptr<engine::AudioClip>& clip) {
    for (const auto& voice : runtime->service<engine::AudioSystem>().voices())
      if (voice.clip == clip) return true;
    return false;
  }
  void seconds(float s, float dt = 1.0f / 60.0f) { frames(static_cast<int>(s / dt + 0.5f), dt); }

  engine::Object* floor = nullptr;
  playerMovementHandler* movement = nullptr;
  engine::Object* eye = nullptr;
  engine::Camera* view = nullptr;
};

}  // namespace testing_support
