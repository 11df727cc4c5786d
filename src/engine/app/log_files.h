#pragma once
#include <string>

namespace engine {

// Before a run opens `name`.log in `folder`: the last runs' logs move along to name.1.log ... name.(kept-1).log,
// and the oldest goes.
void rotateLogFiles(const std::string& folder, const std::string& name, int kept);

}  // namespace engine
