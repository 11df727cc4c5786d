#pragma once

// An open creative menu frees the pointer and stops the player looking around; closing it takes
// both back.
void freeCreativePointer();
void captureCreativePointer();
