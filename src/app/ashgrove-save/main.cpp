// ashgrove-save: checks a world's save file or shows what it holds.
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/files.h"
#include "game/persistence/save_codec.h"
#include "game/persistence/serialization_manager.h"
#include "graph_json.h"

namespace {

constexpr const char* usage =
    "usage: ashgrove-save check FILE   exit 0 when FILE is a sound world record (with a warning for each\n"
    "                                  value no world can hold, which the game reads as its default),\n"
    "                                  else 1 with the reason\n"
    "       ashgrove-save dump FILE    print the object graph in FILE as JSON\n"
    "       ashgrove-save --help\n";

// A failed load has no return path here: its exception goes up to main, which prints the reason
// and returns 1. Reaching the end therefore means a world was loaded, and warnings alone still
// give 0.
int check(const std::string& path) {
  std::vector<std::string> repairs;
  auto world = SerializationManager::loadFile(path, &repairs);
  for (const std::string& repair : repairs)
    std::cout << path << ": warning: " << SerializationManager::printable(repair) << '\n';
  std::cout << path << ": sound world record " << SerializationManager::printableName(world->saveName) << "\n";
  return 0;
}

int dump(const std::string& path) {
  // The temporary holding the file's bytes lives until this whole statement ends, so the view that
  // writeGraphJson takes stays valid through both of its walks.
  writeGraphJson(engine::readFile(path, SerializationManager::maxFileBytes), std::cout);
  // Buffered output may fail only when it is flushed; without this test a dump cut short by a full
  // disk could still exit with 0.
  if (!std::cout.flush()) throw std::runtime_error("cannot write the JSON to the standard output");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "--help" || command == "-h") {
    std::cout << usage;
    return 0;
  }
  // argc counts the program's own name, so 3 means one command and one file, and argv[2] exists
  // from here on.
  if (argc != 3 || (command != "check" && command != "dump")) {
    std::cerr << usage;
    return 2;
  }
  try {
    return command == "check" ? check(argv[2]) : dump(argv[2]);
  } catch (const std::exception& e) {
    std::cerr << argv[2] << ": " << e.what() << '\n';
    return 1;
  }
}
