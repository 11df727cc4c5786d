#pragma once
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"

// The clip at a data path; none for an empty path, or (logged) for a path that holds no clip.
std::shared_ptr<engine::AudioClip> clipAt(const std::string& path);
// Layers the clip over whatever the source plays; nothing without either.
void playOnce(const engine::Ref<engine::AudioSource>& source, const std::shared_ptr<engine::AudioClip>& clip);
