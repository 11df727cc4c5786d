/*
 * Holds the wanted window settings, the list of sizes and a change counter in one shared state. A
 * reader that remembers the last revision it saw can tell that settings changed.
 */
#include "engine/app/display.h"

namespace engine {
namespace {

struct State {
  Display::Settings settings;
  unsigned revision = 0;
  std::vector<Display::Resolution> resolutions;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

const Display::Settings& Display::settings() { return state().settings; }

void Display::apply(const Settings& s) {
  // Asking again for the same settings leaves the revision as it was.
  if (s == state().settings) return;
  state().settings = s;
  ++state().revision;
}

unsigned Display::revision() { return state().revision; }
const std::vector<Display::Resolution>& Display::resolutions() { return state().resolutions; }
void Display::setResolutions(std::vector<Resolution> list) { state().resolutions = std::move(list); }

}  // namespace engine
