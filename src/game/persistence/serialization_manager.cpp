/*
 * Turns worlds into save files and back, and decides which names may become file names. Saving
 * checks the name, encodes the data, keeps the previous file and then replaces it; Load checks the
 * name and the path, then decodes through loadFile. Both directions use the formatter from
 * GetBinaryFormatter, so its surrogates must suit what is already on disk. The printable functions
 * escape names and error texts before they are shown.
 */
#include "game/persistence/serialization_manager.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "engine/app/application.h"
#include "engine/app/files.h"
#include "engine/core/log.h"
#include "engine/nrbf/reader.h"
#include "game/persistence/save_backups.h"
#include "game/persistence/save_codec.h"
#include "game/persistence/surrogates.h"

namespace fs = std::filesystem;

namespace {
// Raised only after a write has succeeded, and starts at zero in each run.
unsigned long writes = 0;
}

SerializationManager::NameFault SerializationManager::nameFault(const std::string& name) {
  if (name.size() > maxNameBytes) return NameFault::tooLong;
  if (name == "." || name == "..") return NameFault::dotName;
  if (name.find_first_of("/\\") != std::string::npos) return NameFault::separator;
  // An empty name counts as blank, because all_of is true for an empty range. Blankness is checked
  // last since isValidName accepts it: 300 spaces are reported as tooLong and stay refused.
  bool blank = std::all_of(name.begin(), name.end(), [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  });
  return blank ? NameFault::blank : NameFault::none;
}

std::string SerializationManager::nameProblem(const std::string& name) {
  switch (nameFault(name)) {
    case NameFault::none: return {};
    case NameFault::blank: return "it may not be empty or only blanks";
    case NameFault::tooLong:
      return "it is " + std::to_string(name.size()) + " bytes long, and a world name may have at most " +
             std::to_string(maxNameBytes);
    case NameFault::dotName: return "it may not be \".\" or \"..\"";
    case NameFault::separator: return "it may not contain \"/\" or \"\\\"";
  }
  return {};
}

std::string SerializationManager::printable(const std::string& text) {
  std::string out;
  for (char c : text) {
    // As a signed char, a byte above 0x7f would be negative and pass for a control character.
    // Unsigned, such bytes go through unchanged, so UTF-8 names stay readable, while 0x1b becomes
    // \x1b.
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      // Four characters, such as \x1b, and the terminating null.
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02x", byte);
      out += code;
    } else {
      out += c;
    }
  }
  return out;
}

std::string SerializationManager::printableName(const std::string& name) { return "\"" + printable(name) + "\""; }

std::string SerializationManager::saveFolder() { return engine::Application::persistentDataPath() + "/savegame/"; }

std::string SerializationManager::savePath(const std::string& name) { return saveFolder() + name + ".save"; }

void SerializationManager::removeStaleTemporaryFiles() {
  engine::removeStaleTemporaryFiles(engine::Application::persistentDataPath() + "/savegame");
  engine::removeStaleTemporaryFiles(engine::Application::persistentDataPath() + "/savegame/.backup");
}

bool SerializationManager::hasFile(const std::string& name) {
  struct stat st {};
  // lstat does not follow links, so a link whose target is missing still counts as present. If the
  // lookup fails for another reason, the answer is false too.
  return ::lstat(savePath(name).c_str(), &st) == 0;
}

engine::nrbf::BinaryFormatter SerializationManager::GetBinaryFormatter() {
  engine::nrbf::BinaryFormatter formatter;
  formatter.surrogateSelector.addSurrogate<Vec3>(std::make_shared<Vec3_SS>());
  formatter.surrogateSelector.addSurrogate<Quat>(std::make_shared<Quat_SS>());
  return formatter;
}

bool SerializationManager::save(const std::string& saveName, const SaveData& saveData) {
  if (!isValidName(saveName)) return false;
  engine::nrbf::BinaryFormatter formatter = GetBinaryFormatter();
  // Encoding comes before the disk is touched, so an exception here leaves the existing file and
  // its backups as they were.
  std::string bytes = encodeSave(saveData, formatter.surrogateSelector);
  fs::create_directories(saveFolder());
  // Has to run before the write, which replaces the file it is meant to keep.
  saveBackups::keepPrevious(saveName);
  engine::writeFileAtomically(savePath(saveName), bytes);
  ++writes;
  return true;
}

unsigned long SerializationManager::savesWritten() { return writes; }

std::shared_ptr<SaveData> SerializationManager::loadFile(const std::string& path, std::vector<std::string>* repairs) {
  engine::nrbf::BinaryFormatter formatter = GetBinaryFormatter();
  std::string bytes = engine::readFile(path, maxFileBytes, engine::nrbf::checkHeader, engine::nrbf::headerBytes);
  return decodeSave(bytes, formatter.surrogateSelector, repairs);
}

std::shared_ptr<SaveData> SerializationManager::Load(const std::string& name) {
  if (!isValidName(name) || !hasFile(name)) return nullptr;
  try {
    // No repairs list is passed, so repaired values are logged.
    return loadFile(savePath(name));
  } catch (const std::exception& e) {
    engine::Log::error("Failed to load file");
    engine::Log::error(printable(e.what()));
    return nullptr;
  }
}

bool SerializationManager::Delete(const std::string& name) {
  if (!isValidName(name)) return false;
  std::error_code error;
  // Removing a file that does not exist sets no error, hence true in that case. For a link, the
  // link goes and its target stays.
  fs::remove(savePath(name), error);
  return !error;
}
