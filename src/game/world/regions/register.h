#pragma once

// Makes the region manager known to data files.
void registerRegionTypes();
