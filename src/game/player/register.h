#pragma once

// Makes the player behaviours known to data files.
void registerPlayerTypes();
