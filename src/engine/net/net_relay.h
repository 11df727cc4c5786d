#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace engine::net {

// How the relay treats each datagram, in either direction.
struct NetConditions {
  double oneWayDelayMs = 0;
  double jitterMs = 0;    // uniform in [-jitter, +jitter], never below no delay
  double lossRatio = 0;   // 0 to 1
  std::uint32_t seed = 1;
};

// A UDP forwarder on the loopback interface that delays and drops datagrams, so sessions can be tried
// under latency and loss without root or traffic shaping. Clients connect to `port()`; each client gets
// its own upstream socket, so the target sees them as distinct peers.
class NetRelay {
 public:
  static std::unique_ptr<NetRelay> start(std::uint16_t targetPort, const NetConditions& conditions,
                                         std::string& error);
  ~NetRelay();
  NetRelay(const NetRelay&) = delete;
  NetRelay& operator=(const NetRelay&) = delete;

  std::uint16_t port() const { return port_; }
  std::uint64_t forwarded() const { return forwarded_; }
  std::uint64_t dropped() const { return dropped_; }

 private:
  NetRelay() = default;
  void run(std::uint16_t targetPort, NetConditions conditions);

  int front_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> forwarded_{0};
  std::atomic<std::uint64_t> dropped_{0};
  std::thread thread_;
};

}  // namespace engine::net
