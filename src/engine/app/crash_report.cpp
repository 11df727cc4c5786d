/*
 * Turns a fatal signal or std::terminate into a report file, and finds the newest report at a
 * later start. install hooks the log, the signals and the terminate handler; from then on the log
 * listener keeps the latest lines in the shared State, and write puts them below the stack trace.
 * Both handlers hand the process back to the default signal action after writing, so it still ends
 * as a crash. untold compares the newest report's name with a marker file in the same folder.
 */
#include "engine/app/crash_report.h"

#define BACKWARD_HAS_DW 1
#include <backward.hpp>

#include <csignal>
#include <ctime>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/app/application.h"
#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Holds the file name of the last report told of, without its folder.
constexpr const char* toldMarker = ".crash-told";

struct State {
  std::string folder;
  std::mutex linesLock;
  std::deque<std::string> lines;
  bool installed = false;
  std::optional<std::string> foundAtStart;
  // Set by write and not cleared again, so a fatal signal after any report, even one written
  // without a crash, ends the process without a second one.
  volatile std::sig_atomic_t writing = 0;
};

State& state() {
  static State s;
  return s;
}

const char* signalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV, an invalid memory access";
    case SIGABRT: return "SIGABRT, the program aborted";
    case SIGFPE: return "SIGFPE, an arithmetic fault";
    case SIGILL: return "SIGILL, an illegal instruction";
    case SIGBUS: return "SIGBUS, a bad memory access";
    default: return "a fatal signal";
  }
}

constexpr int fatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

extern "C" void onFatalSignal(int signal) {
  // The first fault writes; a fault while writing just ends the process.
  if (!state().writing) CrashReport::write("signal " + std::to_string(signal) + " (" + signalName(signal) + ")");
  // The signal is blocked while its handler runs, so the raised one arrives, with the default
  // action, once the handler returns.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void onTerminate() {
  std::string reason = "an uncaught exception";
  // There is no current exception when terminate was called for another reason; the plain text
  // then stands, as it does for a thrown value that is not a std::exception.
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      reason += ": " + std::string(ex.what());
    } catch (...) {
    }
  }
  CrashReport::write(reason);
  std::signal(SIGABRT, SIG_DFL);  // written already: abort plainly
  std::abort();
}

std::string stamp(const char* format) {
  std::time_t t = std::time(nullptr);
  char text[64];
  std::strftime(text, sizeof text, format, std::localtime(&t));
  return text;
}

}  // namespace

void CrashReport::install(const std::string& folder) {
  State& s = state();
  // A later call still changes the folder, but adds no second log listener and leaves the handlers
  // alone.
  s.folder = folder;
  if (s.installed) return;
  s.installed = true;
  Log::stream().add([](const std::string& message, const std::string&, LogKind kind) {
    State& st = state();
    std::lock_guard lock(st.linesLock);
    st.lines.push_back("[" + std::string(logKindName(kind)) + "] " + message);
    if (st.lines.size() > keptLogLines) st.lines.pop_front();
  });
  // A stack overflow needs a stack of its own to report on, and reading the debug information is deep work.
  static std::vector<char> altStack(8 << 20);
  stack_t ss{};
  ss.ss_sp = altStack.data();
  ss.ss_size = altStack.size();
  sigaltstack(&ss, nullptr);
  struct sigaction action{};
  action.sa_handler = onFatalSignal;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : fatalSignals) sigaction(signal, &action, nullptr);
  std::set_terminate(onTerminate);
}

std::string CrashReport::write(const std::string& reason) {
  State& s = state();
  s.writing = 1;
  std::error_code ec;
  fs::create_directories(s.folder, ec);
  // Year first and zero-padded, so names sort by time, which untold relies on. Two reports within
  // one second share a name, and the later replaces the earlier.
  std::string path = s.folder + "/crash-" + stamp("%Y-%m-%d-%H%M%S") + ".txt";
  std::ofstream out(path);
  if (!out) return {};
  out << "Ashgrove " << Application::version() << " crashed at " << stamp("%Y-%m-%d %H:%M:%S") << ": " << reason << "\n\n";
  out << "Stack:\n" << std::flush;  // what is written stays, should the stack itself fault
  backward::StackTrace trace;
  // Takes at most 64 frames.
  trace.load_here(64);
  backward::Printer printer;
  printer.color_mode = backward::ColorMode::never;
  printer.address = true;
  printer.snippet = false;
  printer.print(trace, out);
  out << "\nThe last " << keptLogLines << " log lines:\n";
  {
    std::unique_lock lock(s.linesLock, std::try_to_lock);  // a crash while logging must not wait for itself
    if (lock.owns_lock())
      for (const std::string& line : s.lines) out << line << "\n";
  }
  out.close();
  std::fprintf(stderr, "ashgrove: crashed (%s); the report is %s\n", reason.c_str(), path.c_str());
  return path;
}

std::optional<std::string> CrashReport::untold(const std::string& folder) {
  std::error_code ec;
  std::string newest;
  // A folder that cannot be read gives an empty listing, and so no report.
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    std::string name = e.path().filename().string();
    if (name.rfind("crash-", 0) == 0 && e.path().extension() == ".txt" && name > newest) newest = name;
  }
  if (newest.empty()) return std::nullopt;
  std::string marker = folder + "/" + toldMarker, told;
  // Without a marker file `told` stays empty and matches no report name.
  std::ifstream(marker) >> told;
  if (told == newest) return std::nullopt;
  // Marked before the caller gets the path, so the next start finds it told even if this run ends
  // early.
  std::ofstream(marker) << newest << "\n";
  state().foundAtStart = folder + "/" + newest;
  return state().foundAtStart;
}

std::optional<std::string> CrashReport::foundAtStart() { return state().foundAtStart; }

}  // namespace engine
