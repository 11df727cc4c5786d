#include "app/game/register_types.h"

#include "engine/animation/register.h"
#include "engine/audio/register.h"
#include "engine/render/register.h"
#include "engine/ui/register.h"

void registerTypes() {
  engine::registerRenderTypes();
  engine::registerUiTypes();
  engine::registerAudioTypes();
  engine::registerAnimationTypes();
}
