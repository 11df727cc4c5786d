#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::net {

// Channel 0 keeps order and never loses a message (session messages, events); channel 1 may lose one,
// and drops a late one rather than deliver it out of order (snapshots, inputs).
enum class Channel : std::uint8_t { Reliable = 0, Unreliable = 1 };

using PeerId = std::uint32_t;

// What a host accepts. The transport's own defaults (32 MiB packets, 4,095 peers) are far beyond what a
// game session needs and would let one peer make the host hold a lot of memory.
struct HostLimits {
  std::size_t maxPeers = 10;
  std::size_t maxPacketBytes = 64 * 1024;
  std::uint32_t timeoutMs = 10000;
  std::uint32_t outgoingBytesPerSecond = 0;  // the whole host's, which the throttle shares among its peers; 0: unlimited
};

struct NetEvent {
  enum class Kind { Connected, Received, Disconnected };
  Kind kind = Kind::Received;
  PeerId peer = 0;
  Channel channel = Channel::Reliable;
  std::vector<std::uint8_t> data;
  std::uint32_t reason = 0;  // the code the other side gave when it disconnected, 0 on a timeout
};

// One end of a session over UDP: a server listening for peers, or a client with its one peer (the
// server, PeerId of the connect call's result). Everything runs on the thread that calls `service`.
class NetHost {
 public:
  // Binds to `address` ("127.0.0.1", "0.0.0.0", a name) and `port` (0: any free port).
  static std::unique_ptr<NetHost> listen(const std::string& address, std::uint16_t port, const HostLimits& limits,
                                         std::string& error);
  // Starts connecting to `address`:`port`; the Connected event follows from `service`.
  static std::unique_ptr<NetHost> connect(const std::string& address, std::uint16_t port,
                                          const HostLimits& limits, std::string& error);
  ~NetHost();
  NetHost(const NetHost&) = delete;
  NetHost& operator=(const NetHost&) = delete;

  // The port this host is bound to (the one the system chose when asked for 0).
  std::uint16_t port() const;

  // Sends what is queued and waits up to `timeoutMs` for the next event.
  std::optional<NetEvent> service(std::uint32_t timeoutMs = 0);
  // False when the peer is unknown, gone, or the message is larger than the limit.
  bool send(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes);
  // Politely: the peer gets what was sent to it before, then is told `reason`; a Disconnected event
  // follows once it answers.
  void disconnect(PeerId peer, std::uint32_t reason);

  std::size_t connectedPeers() const;
  std::uint32_t roundTripMs(PeerId peer) const;

  // What this host has sent and received since it started: datagrams, and their bytes with the
  // transport's own headers (not IP's and UDP's).
  struct Traffic {
    std::uint64_t datagramsSent = 0, bytesSent = 0, datagramsReceived = 0, bytesReceived = 0;
  };
  Traffic traffic() const;

 private:
  struct State;
  explicit NetHost(std::unique_ptr<State> state);
  // The library's address type stays out of this header.
  static std::unique_ptr<State> makeState(const void* bindAddress, std::size_t peers, const HostLimits& limits,
                                          std::string& error);
  std::unique_ptr<State> state_;
};

}  // namespace engine::net
