#pragma once

// Makes the backpack, hotbar, clothing and inventory screen behaviours known to data files.
void registerInventoryTypes();
