/*
 * Holds the list that CONSOLE_COMMAND marks add to, and shortens type names for messages.
 */
#include "game/console/console_command.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

// Created on the first call, so marks made during static initialisation in other files find it
// ready, whatever their order.
std::vector<MarkedOperation>& markedOperations() {
  static std::vector<MarkedOperation> marked;
  return marked;
}

std::string shortTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Only a "::" ahead of the first "<" counts: "a::Box<b::C>" becomes "Box<b::C>".
  std::size_t template_ = name.find('<');
  std::size_t colon = name.rfind("::", template_);
  return colon == std::string::npos ? name : name.substr(colon + 2);
}
