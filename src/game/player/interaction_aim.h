#pragma once
#include "common/vec.h"

class Interactable;

// What the player plainly looks at. The view ray decides first; when it meets no interactable, the
// nearest one whose shape lies in a narrow cone around the ray, within reach and in sight, is taken,
// so a pickup a few degrees off the crosshair still answers.
namespace interaction_aim {

constexpr float coneDegrees = 5;
constexpr float coneTipRadius = 0.15f;  // thin items right under the eye

Interactable* interactableInView(Vec3 eye, Vec3 forward, float reach, int layerMask);
// Whether the view ray meets the water's surface within reach before anything solid.
bool waterInView(Vec3 eye, Vec3 forward, float reach, float waterLevel, int layerMask);

}  // namespace interaction_aim
