/*
 * Runs the server as a child process and joins it as an ordinary client on this machine. host
 * starts the child; from then on beginFrame reads its output, and the line that names its port
 * makes readOutput call join. After that beginFrame watches both the process and the session, and
 * stops the server once the session is over. child_ is set only while a server is held, and nearly
 * everything here hangs on it.
 */
#include "game/net/hosted_server.h"

#include <charconv>
#include <filesystem>
#include <stdexcept>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "game/net/client_connection.h"
#include "game/net/content_hash.h"
#include "game/persistence/serialization_manager.h"

namespace {

// The last line that starts so is given as the reason when the server ends by itself.
constexpr std::string_view complaintPrefix = "ashgrove-server: ";

std::string shown(const std::string& world) { return SerializationManager::printableName(world); }

// The server is installed beside the game, as the build puts it beside the game too.
std::string serverProgram() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (self.parent_path() / HostedServer::programName).string();
}

bool isOngoing(const ClientSession& session) {
  return session.state() == ClientSession::State::Connecting || session.state() == ClientSession::State::Connected;
}

}  // namespace

HostedServer::~HostedServer() { stop(); }

bool HostedServer::host(const std::string& world, const std::string& playerName) {
  stop();
  world_ = world;
  playerName_ = playerName;
  lastComplaint_.clear();
  port_ = 0;
  std::string error;
  // Port 0 lets the system pick a free one; readOutput learns which from the server's output.
  child_ = engine::ChildProcess::start({serverProgram(), "--world", world, "--port", "0", "--data-dir",
                                        engine::Application::persistentDataPath(), "--host", playerName},
                                       error);
  if (!child_) {
    fail("The server for the world " + shown(world) + " cannot start: " + error);
    return false;
  }
  state_ = State::Starting;
  message_ = "Starting the server for the world " + shown(world) + "...";
  engine::Log::info(message_);
  return true;
}

void HostedServer::stop() {
  if (!child_) return;
  int status = child_->stop();
  // An empty child_ also ends the loop in readOutput when join has called this.
  child_.reset();
  session_ = nullptr;
  // One stopped while it still loads ends on the signal itself: it had nothing of the players' to save yet.
  if (status == 0 || state_ == State::Starting)
    engine::Log::info("The server for the world " + shown(world_) + (status == 0 ? " saved and stopped" : " stopped while starting"));
  else
    engine::Log::error("The server for the world " + shown(world_) + " ended with status " + std::to_string(status));
  if (state_ != State::Failed) state_ = State::Idle;
}

void HostedServer::beginFrame() {
  if (!child_) return;
  readOutput();
  if (!child_) return;
  if (!child_->running()) {
    readOutput();  // what it said last
    std::string why = !lastComplaint_.empty() ? lastComplaint_
                                             : "it ended with status " + std::to_string(child_->exitStatus().value_or(-1));
    child_.reset();
    fail("The server for the world " + shown(world_) +
         (state_ == State::Starting ? " ended before it listened: " : " ended: ") + why);
    return;
  }
  if (state_ != State::Joined) return;
  // Once the play it was started for is over (left, lost or another join), so is the server.
  const ClientSession* session = ClientConnection::get().session();
  if (session == session_ && isOngoing(*session)) return;
  // Worked out before stop, which clears session_. Leaving, or joining something else, is a normal
  // end; any other end of the session is reported as a failure with the session's own message.
  const bool ended = session == session_ && session->state() != ClientSession::State::Left;
  stop();
  if (ended) fail(session->message());
}

void HostedServer::readOutput() {
  // Joining may stop it (when the content cannot be read).
  while (child_) {
    std::optional<std::string> line = child_->readLine();
    if (!line) return;
    if (line->starts_with(complaintPrefix)) lastComplaint_ = line->substr(complaintPrefix.size());
    // Complaints are still collected after joining, but the port is looked for only while
    // starting.
    if (state_ != State::Starting) continue;
    if (auto at = line->find(listeningLine); at != std::string::npos) {
      const char* digits = line->data() + at + std::string_view(listeningLine).size();
      unsigned port = 0;
      std::from_chars(digits, line->data() + line->size(), port);
      if (port == 0 || port > 65535) continue;
      port_ = static_cast<std::uint16_t>(port);
      join();
    }
  }
}

void HostedServer::join() {
  std::uint64_t content = 0;
  try {
    content = contentHash();
  } catch (const std::runtime_error& e) {
    // stop comes before fail, since it sets the state to Idle and would otherwise wipe out Failed.
    stop();
    fail(std::string("The game's content cannot be read: ") + e.what());
    return;
  }
  engine::Log::info("The server for the world " + shown(world_) + " listens on port " + std::to_string(port_));
  // session_ is kept so that beginFrame can tell whether the connection's current session is still
  // the one started here.
  session_ = &ClientConnection::get().join(JoinRequest{{"127.0.0.1", port_}, playerName_, content, {}});
  state_ = State::Joined;
  message_ = session_->message();
}

void HostedServer::fail(std::string message) {
  state_ = State::Failed;
  message_ = std::move(message);
  engine::Log::error(message_);
}
