#pragma once

// Makes the zombie behaviours and the spawn zone tables known to data files.
void registerZombieTypes();
