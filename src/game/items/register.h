#pragma once

// Makes every item class known to data files and to copying.
void registerItemTypes();
