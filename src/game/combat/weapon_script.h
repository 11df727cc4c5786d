#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/items/firearm_item.h"

class playerController;
class playerMovementHandler;

// The firearm in the player's hand: takes over the held gun and mounts its attachments, fires hit-scan
// shots at the gun's rate in its fire mode, spreads them with recoil, aims down the sight, reloads by
// swapping magazines with the backpack, and keeps the gun's record in step with its ammunition.
class weaponScript : public engine::Behaviour {
 public:
  static constexpr float range = 300;
  static constexpr float reloadSeconds = 2;
  static constexpr float muzzleSeconds = 0.05f;
  static constexpr float bulletHoleSeconds = 10;
  static constexpr float bloodSeconds = 2;
  static constexpr float shotKick = 10;             // spread added by each shot
  static constexpr float kickRecovery = 150;        // spread recovered per second once the gun may fire
  static constexpr float minCrosshair = 20, maxCrosshair = 800;
  static constexpr float shotNoise = 10, silencedNoise = 0.5f;
  static constexpr float fovEase = 0.2f;            // share of the remaining zoom covered per frame
  // The player's field of view in degrees (0 or missing: the camera's own); aiming zooms by the same share.
  static constexpr const char* fieldOfViewPref = "fieldOfView";
  static constexpr float minFieldOfView = 60, maxFieldOfView = 110;
  static constexpr float defaultFieldOfView = 70;  // the player template's camera

  bool isAiming = false;
  std::shared_ptr<engine::AudioClip> silencerShoot;
  std::shared_ptr<engine::AudioClip> reloadSfx;
  engine::Ref<engine::AudioSource> soundPlayer;
  std::shared_ptr<FirearmItem> currentWeapon;
  engine::Ref<engine::Object> weaponParent;
  engine::Ref<playerController> player;
  engine::Ref<playerMovementHandler> movementHandler;
  engine::Ref<engine::ui::Canvas> ammoDisplay;
  engine::Ref<engine::ui::Text> ammoText;
  float lastShot = 0;
  bool canShoot = false;
  bool isReloading = false;
  std::vector<std::shared_ptr<MagazineItem>> compatibleMags;
  int lastMag = 0;
  int layermask = -1;
  std::array<engine::Ref<engine::Object>, 6> attachmentGOs;  // spawned attachments by slot
  engine::Ref<engine::Object> sightPoint;
  Vec3 sightOffset;
  engine::Ref<engine::Object> muzzle;
  bool isSilenced = false;
  engine::Ref<engine::Object> crossHair;  // the plain reticle, hidden while a gun shows its own
  engine::Ref<engine::Object> reloadButton;
  engine::Ref<engine::ui::Canvas> dinamycCrosshair;
  engine::Ref<engine::ui::RectTransform> crosshairSize;
  float currentRecoil = 0, targetRecoil = 0;
  float shootingOffset = 0;
  float recoilModifier = 1;
  engine::Ref<engine::Object> playerCam;
  engine::Ref<engine::Object> playerCamParent;
  engine::Ref<engine::Camera> playerCam_Component;
  engine::Ref<engine::Camera> weaponCam_Component;
  float aimFov = 40;
  float defaultFov = 60;
  Vec3 initialCamPos;
  float size = 0;
  float sensitivity = 1;
  float aimSensitivity = 0.5f;
  engine::Ref<engine::Object> bulletholeTemplate;
  float floatInFrontOfWall = 1e-5f;
  engine::Ref<engine::Object> bulletHole;

  template <class R>
  static void reflect(R& r) {
    r.field("silencerShoot", &weaponScript::silencerShoot)
        .field("reloadSfx", &weaponScript::reloadSfx)
        .field("soundPlayer", &weaponScript::soundPlayer)
        .field("weaponParent", &weaponScript::weaponParent)
        .field("ammoDisplay", &weaponScript::ammoDisplay)
        .field("ammoText", &weaponScript::ammoText)
        .field("layermask", &weaponScript::layermask)
        .field("sightOffset", &weaponScript::sightOffset)
        .field("crossHair", &weaponScript::crossHair)
        .field("reloadButton", &weaponScript::reloadButton)
        .field("dinamycCrosshair", &weaponScript::dinamycCrosshair)
        .field("crosshairSize", &weaponScript::crosshairSize)
        .field("playerCam_Component", &weaponScript::playerCam_Component)
        .field("weaponCam_Component", &weaponScript::weaponCam_Component)
        .field("aimFov", &weaponScript::aimFov)
        .field("aimSensitivity", &weaponScript::aimSensitivity)
        .field("bulletholeTemplate", &weaponScript::bulletholeTemplate)
        .field("floatInFrontOfWall", &weaponScript::floatInFrontOfWall);
  }

  void start() override;
  void update() override;
  // The player's object going inactive (death) ends the timed routines mid-way: nothing stays half done.
  void onDisable() override;

  void equipItem(std::shared_ptr<FirearmItem> item);
  void dequipItem();
  void spawnAttachments();
  void clearAttachment(FirearmItem::attachmentTypes slot);
  void Aim();
  void unAim();
  void shoot();
  void Reload();

 private:
  playerController& owner();
  float getTargetRecoil() const;
  void goTowardsTargetRecoil();
  void processInput();
  void adjustFov();
  // The chosen field of view, taken up again whenever a preference changes.
  void readFieldOfView();
  float authoredFov_ = 0;
  unsigned preferencesRead_ = ~0u;
  engine::Routine showMuzzle();
  engine::Routine reloadAnimation();
  void syncSave();
  void updateAmmoUI();
  // The held gun's "Gun/Attachments" node, or none.
  engine::Object* attachmentPoints() const;
  // Mounts a copy of the attachment's model at the point; a sight also becomes the aiming point.
  void mount(const AttachmentItem& attachment, engine::Object& point);
  void destroySpawned(FirearmItem::attachmentTypes slot);
  void hit(const engine::RaycastHit& hit);
};
