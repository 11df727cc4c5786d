#pragma once

// Makes the front end's behaviours and data assets known to data files.
void registerFrontendTypes();
