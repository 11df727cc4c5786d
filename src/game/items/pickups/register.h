#pragma once

// Makes the pickup, generator and drop behaviours known to data files.
void registerPickupTypes();
