/*
 * Forwards both requests to one shared switch, setPointerFree, with opposite values.
 */
#include "game/console/creative/pointer_capture.h"

#include "game/player/pointer.h"

void freeCreativePointer() { setPointerFree(true); }
void captureCreativePointer() { setPointerFree(false); }
