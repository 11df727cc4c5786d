/*
 * Checks how a typed line becomes a function call. Functions marked with CONSOLE_COMMAND land in
 * the processor's tables with their parameter types, and ProcessCommand logs the line, finds the
 * name, checks the pieces against those types and calls the function. The commands here write to a
 * shared list, so a test can see what ran and with which values, while warnings are read from a
 * log capture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/ads.h"
#include "engine/app/application.h"
#include "game/console/commands_processor.h"
#include "support/runtime_fixture.h"

namespace {

using testing_support::LogCapture;
using testing_support::RuntimeTest;

// Test commands, marked the way the game marks its own.
std::vector<std::string> calls;
void addNumbers(int a, float b) { calls.push_back(std::to_string(a) + "+" + std::to_string(b)); }
CONSOLE_COMMAND("test-add", addNumbers);
void echo(std::string text) { calls.push_back("echo:" + text); }
CONSOLE_COMMAND("test-echo", echo);
struct Point {};
// Takes a type the console cannot read from text. It is still registered, and the complaint comes
// only when it is called.
void badlyDeclared(Point) {}
CONSOLE_COMMAND("test-bad", badlyDeclared);
void fails() { throw std::runtime_error("the command broke"); }
CONSOLE_COMMAND("test-fails", fails);

class Commands : public RuntimeTest {
 protected:
  Commands() {
    // The list outlives each test, so it is emptied before the next one looks at it.
    calls.clear();
    processor = runtime->create("Console")->add<CommandsProcessor>();
    frames(1);
  }
  CommandsProcessor* processor;
};

TEST_F(Commands, TheRegistryHoldsEveryMarkedOperationWithItsParameterTypes) {
  for (const char* name : {"check-sdk", "version", "test-add", "test-echo", "test-bad"})
    EXPECT_EQ(processor->commands.count(name), 1u) << name;
  const auto& types = processor->commandParameterTypes["test-add"];
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(types[0].kind, ParameterKind::Int);
  EXPECT_EQ(types[1].kind, ParameterKind::Float);
  EXPECT_TRUE(processor->commandParameterTypes["version"].empty());
}

TEST_F(Commands, VersionAndCheckSdkLogWhatTheySay) {
  LogCapture log;
  processor->ProcessCommand("check-sdk");
  EXPECT_TRUE(log.contains("Banner initialized: False")) << "before the service has started";
  processor->ProcessCommand("version ");  // pieces after a command without parameters are ignored
  EXPECT_TRUE(log.contains("[Command] version "));
  EXPECT_EQ(log.lines.back().second, engine::Application::version());
  // The service reports itself ready only after the frame that follows, so the command is asked
  // again after that.
  runtime->service<engine::Advertising>().initialize("key", engine::Advertising::Banner);
  frames(1);
  processor->ProcessCommand("check-sdk");
  EXPECT_EQ(log.lines.back().second, "Banner initialized: True");
}

TEST_F(Commands, UnknownCommandsAndBadParametersGetAWarningAndRunNothing) {
  // The line is split at each single space. A leading space thus makes the name empty, and a
  // double space adds an empty piece, so "test-add 1  2" has three pieces for two parameters.
  // Names must match in case as well.
  struct Case {
    std::string line, warning;
  } cases[] = {
      {"", "Command not found: "},
      {"Version", "Command not found: Version"},
      {" version", "Command not found: "},
      {"test-add 1", "Invalid parameters for command: test-add"},
      {"test-add 1 2 3", "Invalid parameters for command: test-add"},
      {"test-add 1  2", "Invalid parameters for command: test-add"},
      {"test-bad x",
       "'test-bad' command was set up incorrectly. Parameters must be float, int or string. Found wrong parameter "
       "of type Point"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the echoed line at index 0 and the warning at index 1.
    LogCapture log;
    processor->ProcessCommand(c.line);
    ASSERT_GE(log.lines.size(), 2u) << c.line;
    EXPECT_EQ(log.lines[0].second, "[Command] " + c.line);
    EXPECT_EQ(log.lines[1].first, engine::LogKind::Warning) << c.line;
    EXPECT_EQ(log.lines[1].second, c.warning);
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(Commands, ParametersAreReadByTheirTypeAndNonNumbersCountAsZero) {
  processor->ProcessCommand("test-add 2 1.5");
  processor->ProcessCommand("test-add x 3");
  // A fraction is not a valid whole number, so for the int parameter 1.5 becomes 0 and is not cut
  // to 1.
  processor->ProcessCommand("test-add 1.5 -2");
  processor->ProcessCommand("test-echo <b>hi</b>");
  processor->ProcessCommand("test-echo ");
  EXPECT_EQ(calls, (std::vector<std::string>{"2+1.500000", "0+3.000000", "0+-2.000000", "echo:<b>hi</b>", "echo:"}));
}

TEST_F(Commands, AnErrorInACommandReachesTheCaller) {
  // The exception passes through ProcessCommand unchanged, so whoever calls it has to be ready to
  // catch it.
  EXPECT_THROW(processor->ProcessCommand("test-fails"), std::runtime_error);
}

TEST(ShortTypeName, DropsTheNamespace) {
  EXPECT_EQ(shortTypeName(typeid(engine::Advertising)), "Advertising");
  // Point sits in an unnamed namespace, and that prefix has to go as well.
  EXPECT_EQ(shortTypeName(typeid(Point)), "Point");
}

}  // namespace
