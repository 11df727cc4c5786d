/*
 * Parses the whole command line first, so a bad flag ends with code 2 even beside --help. Then the
 * first matching request wins: help, version, the content check, the content reference, and
 * otherwise the game itself.
 */
#include <iostream>
#include <stdexcept>

#include "app/ashgrove/content_commands.h"
#include "app/ashgrove/game_loop.h"
#include "app/ashgrove/options.h"
#include "engine/app/application.h"

int main(int argc, char** argv) {
  Options options;
  try {
    options = parseOptions(argc, argv);
  } catch (const std::invalid_argument& e) {
    std::cerr << "ashgrove: " << e.what() << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << usageText();
    return 0;
  }
  if (options.version) {
    std::cout << "Ashgrove " << engine::Application::version() << "\n";
    return 0;
  }
  if (options.checkContent) return checkContentCommand(options);
  if (options.contentReference) return contentReferenceCommand();
  return runGame(options);
}
