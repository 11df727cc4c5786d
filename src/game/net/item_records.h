#pragma once
#include <memory>

#include "game/net/messages.h"
#include "game/persistence/save_data.h"

// Between the save's item records and the ones the co-op messages carry; a null record is an empty slot.
NetItem netItemOf(const std::shared_ptr<itemData>& record);
std::shared_ptr<itemData> recordOf(const NetItem& item);

// The player's part of a record, as its own client is told it: hotbar, backpack, clothing and the hand.
NetInventory netInventoryOf(const SaveData& record);
