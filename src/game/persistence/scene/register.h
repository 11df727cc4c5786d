#pragma once

// Makes the world-state behaviours known to data files.
void registerPersistenceTypes();
