/*
 * Turns a typed line into a call of a marked operation. RegisterCommands() fills two maps under
 * the same names, one with the callables and one with their parameter types. ProcessCommand()
 * splits the line, looks up the name, checks the declared types, converts the remaining pieces and
 * only then calls.
 */
#include "game/console/commands_processor.h"

#include <charconv>

#include "engine/core/log.h"

namespace {

// Split at every single space: two spaces give an empty piece between them.
std::vector<std::string> splitAtSpaces(const std::string& input) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (std::size_t at; (at = input.find(' ', from)) != std::string::npos; from = at + 1)
    pieces.push_back(input.substr(from, at - from));
  pieces.push_back(input.substr(from));
  return pieces;
}

// A piece that does not read as a whole decimal number counts as 0.
template <class T>
T numberOrZero(const std::string& piece) {
  // The whole piece has to be used up: "-5" reads as -5, while "12x", "+5", an empty piece or a
  // number too large for the type gives 0.
  T value{};
  auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  return error == std::errc() && end == piece.data() + piece.size() ? value : T{};
}

}  // namespace

// Clears both maps first, so it can be run again. When two marks share a name, the later one wins.
void CommandsProcessor::RegisterCommands() {
  commands.clear();
  commandParameterTypes.clear();
  for (const MarkedOperation& op : markedOperations()) {
    commands[op.attribute.commandName] = op.invoke;
    commandParameterTypes[op.attribute.commandName] = op.parameters;
  }
  registered_ = true;
}

bool parseConsoleArguments(const std::vector<ParameterType>& types, const std::vector<std::string>& pieces,
                           std::vector<ConsoleArgument>& out) {
  // The count must match exactly. A trailing space adds an empty piece, so "name 5 " is refused
  // for a command with one parameter.
  if (pieces.size() != types.size()) return false;
  out.clear();
  for (std::size_t i = 0; i < types.size(); ++i) {
    switch (types[i].kind) {
      case ParameterKind::Int: out.emplace_back(numberOrZero<int>(pieces[i])); break;
      case ParameterKind::Float: out.emplace_back(numberOrZero<float>(pieces[i])); break;
      case ParameterKind::String: out.emplace_back(pieces[i]); break;
      case ParameterKind::Other: return false;
    }
  }
  return true;
}

void CommandsProcessor::ProcessCommand(const std::string& input) {
  // A line typed before the first frame still finds every command.
  if (!registered_) RegisterCommands();
  engine::Log::info("[Command] " + input);
  std::vector<std::string> pieces = splitAtSpaces(input);
  // Splitting gives at least one piece even for an empty line, so front() is valid.
  const std::string name = pieces.front();
  auto command = commands.find(name);
  if (command == commands.end()) {
    engine::Log::warning("Command not found: " + name);
    return;
  }
  const std::vector<ParameterType>& types = commandParameterTypes[name];
  for (const ParameterType& type : types)
    if (type.kind == ParameterKind::Other) {
      engine::Log::warning("'" + name +
                           "' command was set up incorrectly. Parameters must be float, int or string. Found "
                           "wrong parameter of type " +
                           type.shortName);
      return;
    }
  std::vector<ConsoleArgument> arguments;
  // A command without parameters skips this check and runs whatever follows its name.
  if (!types.empty()) {
    std::vector<std::string> rest(pieces.begin() + 1, pieces.end());
    if (!parseConsoleArguments(types, rest, arguments)) {
      engine::Log::warning("Invalid parameters for command: " + name);
      return;
    }
  }
  command->second(arguments);
}
