#pragma once
#include <string>

class Item;

// A few plain sentences about what an item is and does, for the inventory screen's side panel.
std::string describeItem(const Item& item);

// The rounds of a magazine, or of the magazine in a gun, as the cell shows them; empty for other items.
std::string ammoText(const Item& item);
