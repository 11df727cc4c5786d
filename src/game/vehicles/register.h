#pragma once

// Makes the vehicle behaviours and the spawn point tables known to data files.
void registerVehicleTypes();
