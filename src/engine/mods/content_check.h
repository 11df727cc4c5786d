#pragma once
#include <string>
#include <vector>

namespace engine {

// Loads the content as the game would and lists every error at once, each naming its file and,
// where it is one, the field, the value and the file it was named from: data assets and templates
// (and what they name), scenes and the scene list, images, sounds and models, of every layer.
// Runs in a runtime of its own, so nothing it loads stays behind.
std::vector<std::string> checkContent();
// The same for some content-relative paths only (a mod's files).
std::vector<std::string> checkContentFiles(const std::vector<std::string>& paths);

// Every file below a folder, as paths relative to it, sorted.
std::vector<std::string> filesBelow(const std::string& folder);

}  // namespace engine
