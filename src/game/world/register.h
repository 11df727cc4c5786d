#pragma once

// Makes the environment behaviours known to data files.
void registerWorldTypes();
