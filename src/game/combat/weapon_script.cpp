#include "game/combat/weapon_script.h"

#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "game/combat/attachment_point_script.h"
#include "game/player/player_controller.h"

void weaponScript::equipItem(std::shared_ptr<FirearmItem> item) {
  isSilenced = false;
  recoilModifier = 1;
  attachmentGOs = {};
  currentWeapon = std::move(item);
  if (currentWeapon && !currentWeapon->availableAttachments.empty()) spawnAttachments();
}

void weaponScript::dequipItem() { currentWeapon = nullptr; }

engine::Object* weaponScript::attachmentPoints() const {
  const auto& player = playerController::instance;
  if (!player || !player->go) return nullptr;
  return player->go->find("Gun/Attachments");
}

void weaponScript::spawnAttachments() {
  if (!currentWeapon) return;
  recoilModifier = 1;
  for (auto slot : currentWeapon->availableAttachments) clearAttachment(slot);
  engine::Object* points = attachmentPoints();
  bool sightMounted = false;
  for (const auto& attachment : currentWeapon->attachedAttachments) {
    if (!attachment) continue;
    if (attachment->type == FirearmItem::attachmentTypes::silencer) isSilenced = true;
    recoilModifier *= attachment->recoilModifier;
    if (!points) continue;
    for (engine::Object* point : points->children())
      if (auto* marker = point->get<attachmentPointScript>(); marker && marker->type == attachment->type) {
        mount(*attachment, *point);
        if (attachment->type == FirearmItem::attachmentTypes::sight) sightMounted = true;
      }
  }
  if (sightMounted || !points || !currentWeapon->defaultSights) return;
  for (engine::Object* point : points->children())
    if (auto* marker = point->get<attachmentPointScript>();
        marker && marker->type == FirearmItem::attachmentTypes::sight)
      mount(*currentWeapon->defaultSights, *point);
}

void weaponScript::mount(const AttachmentItem& attachment, engine::Object& point) {
  if (!attachment.go) return;
  engine::Object* spawned = engine::instantiate(*attachment.go, &point);
  spawned->setLayerRecursively(engine::Layers::nameToLayer("PlayerEquipped"));
  attachmentGOs[static_cast<std::size_t>(attachment.type)] = spawned;
}

void weaponScript::clearAttachment(FirearmItem::attachmentTypes slot) {
  auto index = static_cast<std::size_t>(slot);
  if (index >= attachmentGOs.size()) return;
  if (attachmentGOs[index]) engine::destroy(attachmentGOs[index].get());
  attachmentGOs[index] = nullptr;
}
