#pragma once

// A screen that takes the mouse frees the pointer and stops the player looking around (the mouse
// reaches its widgets, and a click is no punch); closing it locks and hides the pointer again.
void setPointerFree(bool free);
