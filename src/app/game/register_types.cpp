#include "app/game/register_types.h"

void registerTypes() {}
