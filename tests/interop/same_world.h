#pragma once
#include "game/persistence/save_data.h"

// Adds a test failure, naming the path, for every value of `actual` that differs from `expected`: floats
// bit for bit, records by their runtime class, and sharing: an object met at two places of one tree must
// be one object at the same two places of the other, and no other objects may be shared.
void expectSameWorld(const SaveData& expected, const SaveData& actual);
