#pragma once

// Makes the firearm handler and the gun model markers known to data files.
void registerCombatTypes();
