/*
 * Turns the command line into options and runs the server with them, passing on its exit status. A
 * bad option ends with 2; help, then version, is answered without starting anything.
 */
#include <iostream>
#include <stdexcept>

#include "app/ashgrove-server/server_loop.h"
#include "app/ashgrove-server/server_options.h"
#include "engine/app/application.h"

int main(int argc, char** argv) {
  ServerOptions options;
  try {
    options = parseServerOptions(argc, argv);
  } catch (const std::invalid_argument& e) {
    std::cerr << "ashgrove-server: " << e.what() << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << serverUsageText();
    return 0;
  }
  if (options.version) {
    std::cout << "Ashgrove server " << engine::Application::version() << "\n";
    return 0;
  }
  return runServer(options);
}
