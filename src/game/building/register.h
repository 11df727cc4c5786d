#pragma once

// Makes the building behaviours known to data files.
void registerBuildingTypes();
