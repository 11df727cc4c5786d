#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "game/console/console_command.h"

// The console's command registry, built from every marked operation, and the runner of command lines.
class CommandsProcessor : public engine::Behaviour {
 public:
  std::map<std::string, std::function<void(const std::vector<ConsoleArgument>&)>> commands;
  std::map<std::string, std::vector<ParameterType>> commandParameterTypes;

  void start() override { RegisterCommands(); }

  void RegisterCommands();
  void ProcessCommand(const std::string& input);

 private:
  bool registered_ = false;
};

// Reads the pieces after a command's name as its parameters; false when their number is wrong.
bool parseConsoleArguments(const std::vector<ParameterType>& types, const std::vector<std::string>& pieces,
                           std::vector<ConsoleArgument>& out);
