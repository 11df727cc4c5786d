/*
 * Reads just enough of a save file to fill a WorldSummary. It checks the closing byte, decodes the
 * leading root record from the head of the file, and confirms the class and library names before
 * taking the creative flag. Each failed check, like a FormatError, ends in an empty result.
 */
#include "game/persistence/world_summary.h"

#include <algorithm>
#include <fstream>
#include <variant>

#include "engine/nrbf/format_error.h"
#include "engine/nrbf/reader.h"
#include "engine/nrbf/record_type.h"
#include "game/persistence/save_codec.h"
#include "game/persistence/save_schema.h"

namespace {

// The root record of a world is a few hundred bytes; a name takes at most 250 of them.
constexpr std::streamoff headBytes = 64 * 1024;

}  // namespace

std::optional<WorldSummary> readWorldSummary(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return std::nullopt;
  std::streamoff size = file.tellg();
  if (size <= 0) return std::nullopt;
  // Reads at most 65536 bytes: a 300-byte file is taken whole, a 2 MiB one only in part.
  std::string head(static_cast<std::size_t>(std::min(size, headBytes)), '\0');
  char last = 0;
  file.seekg(size - 1);
  file.get(last);
  file.seekg(0);
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A failed seek or read above also leaves the stream in a failed state, so one test covers them
  // all.
  if (!file || last != static_cast<char>(engine::nrbf::RecordType::MessageEnd)) return std::nullopt;
  try {
    engine::nrbf::Graph graph = engine::nrbf::readLeadingRoot(head);
    const auto* root = graph.objects.at(graph.root).as<engine::nrbf::ClassObject>();
    if (!root) return std::nullopt;
    const engine::nrbf::ClassLayout& layout = graph.layoutOf(*root);
    if (layout.name != save_schema::Schema<SaveData>::name || graph.libraryName(layout.library) != saveLibraryName)
      return std::nullopt;
    int creative = layout.find("creativeMode");
    const bool* flag = creative < 0 ? nullptr : std::get_if<bool>(&root->members.at(creative));
    // A creativeMode member that is absent or not a bool gives no summary, not a default of false.
    if (!flag) return std::nullopt;
    return WorldSummary{*flag};
  } catch (const engine::nrbf::FormatError&) {
    return std::nullopt;
  }
}
