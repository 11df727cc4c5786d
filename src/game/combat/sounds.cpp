/*
 * Loads sound clips by path and plays them.
 */
#include "game/combat/sounds.h"

#include "engine/assets/catalogue.h"
#include "engine/core/log.h"

std::shared_ptr<engine::AudioClip> clipAt(const std::string& path) {
  if (path.empty()) return nullptr;
  try {
    // A load that throws ends as a warning and a null clip, which playOnce skips, so bad paths
    // cost only the sound.
    return engine::AssetCatalogue::get().load<engine::AudioClip>(path);
  } catch (const std::exception& e) {
    engine::Log::warning("No sound at \"" + path + "\": " + e.what());
    return nullptr;
  }
}

void playOnce(const engine::Ref<engine::AudioSource>& source, const std::shared_ptr<engine::AudioClip>& clip) {
  if (source && clip) source->playOneShot(clip);
}
