#include "engine/render/renderer_info.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace engine {

bool RendererInfo::software() const {
  std::string name = vendor + " " + renderer;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // zink over lavapipe names llvmpipe too; "llvm" alone would take in AMD's cards, whose compiler is LLVM
  for (std::string_view mark : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader", "basic render driver", "gdi generic"})
    if (name.find(mark) != std::string::npos) return true;
  return false;
}

}  // namespace engine
