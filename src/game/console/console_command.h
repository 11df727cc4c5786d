#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

// The parameter types a console command can take; anything else marks a badly declared command.
enum class ParameterKind { Int, Float, String, Other };

struct ParameterType {
  ParameterKind kind = ParameterKind::Other;
  std::string shortName;  // the type's name without its namespace, for messages
};

using ConsoleArgument = std::variant<int, float, std::string>;

// The mark on an operation that makes it a console command.
struct ConsoleCommandAttribute {
  std::string commandName;
  std::vector<ParameterType> parameterTypes;  // kept; the registry reads the operation's own types
  ConsoleCommandAttribute(std::string cmdName, std::vector<ParameterType> parameters)
      : commandName(std::move(cmdName)), parameterTypes(std::move(parameters)) {}
};

// One marked static operation: its mark, its parameter types in order and a way to call it.
struct MarkedOperation {
  ConsoleCommandAttribute attribute;
  std::vector<ParameterType> parameters;
  std::function<void(const std::vector<ConsoleArgument>&)> invoke;
};

// Every operation marked with CONSOLE_COMMAND in the game, in the order the marks were met.
std::vector<MarkedOperation>& markedOperations();

std::string shortTypeName(const std::type_info& type);

namespace console_detail {

template <class T>
ParameterType parameterType() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, int>) return {ParameterKind::Int, "Int32"};
  else if constexpr (std::is_same_v<U, float>) return {ParameterKind::Float, "Single"};
  else if constexpr (std::is_same_v<U, std::string>) return {ParameterKind::String, "String"};
  else return {ParameterKind::Other, shortTypeName(typeid(U))};
}

template <class T>
std::remove_cvref_t<T> argumentAs(const ConsoleArgument& a) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, int> || std::is_same_v<U, float> || std::is_same_v<U, std::string>)
    return std::get<U>(a);
  else
    throw std::logic_error("a console command parameter of type " + shortTypeName(typeid(U)));
}

template <class... Args, std::size_t... I>
void call(void (*operation)(Args...), const std::vector<ConsoleArgument>& args, std::index_sequence<I...>) {
  operation(argumentAs<Args>(args.at(I))...);
}

template <class... Args>
MarkedOperation mark(std::string name, void (*operation)(Args...)) {
  std::vector<ParameterType> types{parameterType<Args>()...};
  return {ConsoleCommandAttribute(std::move(name), types), types,
          [operation](const std::vector<ConsoleArgument>& args) {
            call(operation, args, std::index_sequence_for<Args...>{});
          }};
}

inline bool add(MarkedOperation operation) {
  markedOperations().push_back(std::move(operation));
  return true;
}

}  // namespace console_detail

#define CONSOLE_COMMAND_JOIN2(a, b) a##b
#define CONSOLE_COMMAND_JOIN(a, b) CONSOLE_COMMAND_JOIN2(a, b)

// Marks a static operation (void, parameters int, float or std::string) as the console command `name`.
// Write it beside the operation's definition, in a source file the game links for other reasons too
// (the game is a static library: a file nothing else refers to is left out, and its marks with it).
#define CONSOLE_COMMAND(name, operation)                                         \
  [[maybe_unused]] static const bool CONSOLE_COMMAND_JOIN(consoleCommand_, __LINE__) = \
      console_detail::add(console_detail::mark(name, &operation))
