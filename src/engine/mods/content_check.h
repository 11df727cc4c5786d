#pragma once
#include <string>
#include <vector>

namespace engine {

// Loads the content as the game would and lists every error at once, each naming its file and,
// where it is one, the field, the value and the file it was named from: data assets and templates
// (and what they name), scenes and the scene list, images, sounds and models. `only` limits the
// check to those content-relative paths (a mod's files); empty checks every file of every layer.
// Runs in a runtime of its own, so nothing it loads stays behind.
std::vector<std::string> checkContent(const std::vector<std::string>& only = {});

// Every file below a folder, as paths relative to it, sorted.
std::vector<std::string> filesBelow(const std::string& folder);

}  // namespace engine
