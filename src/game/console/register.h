#pragma once

// Makes the developer console's behaviours known to data files.
void registerConsoleTypes();
