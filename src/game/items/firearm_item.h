#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/enum_names.h"
#include "game/items/item.h"

class AttachmentItem;
class MagazineItem;

// A gun. Each copy carries its own attachments by slot and the magazine copy loaded into it.
class FirearmItem : public Item {
 public:
  enum class shootMode { semi, auto_, single };
  enum class attachmentTypes { sight, silencer, light };
  static constexpr std::size_t slotCount = 3;
  using Attachments = std::array<std::shared_ptr<AttachmentItem>, slotCount>;

  bool isOriginal = true;
  int rateOfFire = 1;
  int damage = 0;
  float bulletSpread = 0;
  shootMode fireMode = shootMode::semi;
  std::vector<attachmentTypes> availableAttachments;
  Attachments attachedAttachments;
  std::shared_ptr<AttachmentItem> defaultSights;
  std::shared_ptr<MagazineItem> mag;  // the catalogue magazine that fits
  std::shared_ptr<MagazineItem> currentMag;

  template <class R>
  static void reflect(R& r);
  // A gun must be able to fire: a rate of 0 or below would never let it.
  void validate(const engine::Json& source, engine::LoadContext& c) const;

  // Into the hand, and to the firearm handler (even when not equippable).
  void equip(playerController& user) override;
  std::shared_ptr<Item> copyItem() override;
  // A new magazine copy and a record holding it and the attachments on the gun.
  void generateData(engine::Object& obj) override;
  void loadData(std::shared_ptr<itemData> _data) override;

  bool attachAttachment(std::shared_ptr<AttachmentItem> att);
  void removeAttachment(attachmentTypes slot);

 private:
  // A copy of the magazine kind this gun takes, or none when it takes none.
  std::shared_ptr<MagazineItem> freshMagazine() const;
  // The player with this gun in hand, or none.
  playerController* holdingPlayer() const;
  std::shared_ptr<FirearmItemData> record() const;
};

template <>
struct engine::EnumNames<FirearmItem::shootMode> {
  static constexpr std::array<std::string_view, 3> names{"semi", "auto", "single"};
};
template <>
struct engine::EnumNames<FirearmItem::attachmentTypes> {
  static constexpr std::array<std::string_view, 3> names{"sight", "silencer", "light"};
};

// The complete field types, once the enumerations that attachment_item.h uses are declared.
#include "game/items/attachment_item.h"
#include "game/items/magazine_item.h"

template <class R>
void FirearmItem::reflect(R& r) {
  Item::reflect(r);
  r.field("rateOfFire", &FirearmItem::rateOfFire)
      .field("damage", &FirearmItem::damage)
      .field("bulletSpread", &FirearmItem::bulletSpread)
      .field("fireMode", &FirearmItem::fireMode)
      .field("availableAttachments", &FirearmItem::availableAttachments)
      .field("attachedAttachments", &FirearmItem::attachedAttachments)
      .field("defaultSights", &FirearmItem::defaultSights)
      .field("mag", &FirearmItem::mag);
}
