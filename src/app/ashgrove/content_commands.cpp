/*
 * Two commands that print to stdout and return an exit status without opening a window. Both
 * silence the log's echo on stderr and register the game's types before they look at any content.
 */
#include "app/ashgrove/content_commands.h"

#include <iostream>

#include "app/ashgrove/register.h"
#include "engine/app/application.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/mods/content_check.h"
#include "engine/mods/content_reference.h"
#include "engine/mods/mods.h"

int checkContentCommand(const Options& options) {
  if (options.dataDir) engine::Application::setPersistentDataPath(*options.dataDir);
  if (options.contentDir) engine::Content::setRoot(*options.contentDir);
  engine::Log::setEchoToStderr(false);
  engine::Runtime runtime;
  registerTypes();
  std::vector<std::string> errors;
  for (const engine::Mod& mod : engine::Mods::load())
    errors.insert(errors.end(), mod.errors.begin(), mod.errors.end());
  // The mods' errors stay ahead of the content's in one list: two from mods and one from the
  // content print three lines, then "3 errors", and the command returns 1.
  for (std::string& e : engine::checkContent()) errors.push_back(std::move(e));
  for (const std::string& e : errors) std::cout << e << "\n";
  std::cout << (errors.empty() ? std::string("The content has no errors") : std::to_string(errors.size()) + " errors")
            << " (" << engine::Content::root() << ", mods in " << engine::Mods::folder() << ")\n";
  return errors.empty() ? 0 : 1;
}

int contentReferenceCommand() {
  engine::Log::setEchoToStderr(false);
  registerTypes();
  std::cout << engine::contentReference();
  return 0;
}
