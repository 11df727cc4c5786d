#pragma once

// Makes the creative panels, menus and their entries known to data files.
void registerCreativeTypes();
