#pragma once

// Makes the firearm handler, the gun model markers, trees and explosions known to data files.
void registerCombatTypes();
