/*
 * Carries UDP datagrams between clients and a target port on the loopback interface, late and with
 * losses. The start call opens the front socket and launches one thread, which does the rest in
 * run: poll the sockets, put what arrives into a queue ordered by due time, then send what is due.
 * The queue and the client table live in that thread, so beyond the front socket it shares just
 * the atomic stop flag and counters with callers.
 */
#include "engine/net/net_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <queue>
#include <random>
#include <vector>

namespace engine::net {
namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in loopback(std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  return a;
}

struct Datagram {
  Clock::time_point due;
  std::uint64_t order;  // keeps equal-time datagrams in arrival order
  int socket;
  sockaddr_in to;
  bool connected;       // an upstream socket sends with send(), the front one with sendto()
  std::vector<char> bytes;
  // The queue is built with std::greater, so the earliest due time comes out on top, and the lower
  // order number wins a tie.
  bool operator>(const Datagram& o) const { return due != o.due ? due > o.due : order > o.order; }
};

// Puts 32 address bits above 16 port bits, so each client endpoint gets its own number. Both stay
// in network byte order, since the value serves only as a map key.
std::uint64_t key(const sockaddr_in& a) {
  return (static_cast<std::uint64_t>(a.sin_addr.s_addr) << 16) | a.sin_port;
}

}  // namespace

std::unique_ptr<NetRelay> NetRelay::start(std::uint16_t targetPort, const NetConditions& conditions,
                                          std::string& error) {
  std::unique_ptr<NetRelay> relay(new NetRelay());
  relay->front_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in bind = loopback(0);
  socklen_t length = sizeof bind;
  if (relay->front_ < 0 || ::bind(relay->front_, reinterpret_cast<sockaddr*>(&bind), sizeof bind) != 0 ||
      getsockname(relay->front_, reinterpret_cast<sockaddr*>(&bind), &length) != 0) {
    error = std::string("the relay cannot open its socket: ") + std::strerror(errno);
    return nullptr;
  }
  relay->port_ = ntohs(bind.sin_port);
  relay->thread_ = std::thread(&NetRelay::run, relay.get(), targetPort, conditions);
  return relay;
}

NetRelay::~NetRelay() {
  // The loop sees the flag after a poll of at most 5 ms. The front socket is closed after the join
  // because the thread uses it until then.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (front_ >= 0) close(front_);
}

void NetRelay::run(std::uint16_t targetPort, NetConditions conditions) {
  std::mt19937 random(conditions.seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::map<std::uint64_t, std::pair<int, sockaddr_in>> upstreams;  // client -> (socket, client address)
  std::priority_queue<Datagram, std::vector<Datagram>, std::greater<>> pending;
  std::uint64_t order = 0;
  const sockaddr_in target = loopback(targetPort);
  std::vector<char> buffer(65536);

  auto schedule = [&](int socket, const sockaddr_in& to, bool connected, const char* data, std::size_t size) {
    // The draw runs from 0 up to but not including 1, so a ratio of 0 drops nothing and 1 drops
    // everything.
    if (unit(random) < conditions.lossRatio) {
      ++dropped_;
      return;
    }
    // With a delay of 50, a jitter of 20 and a draw of 0.25 this gives 50 + (-0.5) * 20 = 40 ms.
    // Each datagram draws afresh, so jitter can reorder them.
    double delay = conditions.oneWayDelayMs + (unit(random) * 2 - 1) * conditions.jitterMs;
    auto due = Clock::now() + std::chrono::microseconds(static_cast<long>(std::max(0.0, delay) * 1000));
    pending.push({due, order++, socket, to, connected, std::vector<char>(data, data + size)});
  };

  while (!stop_) {
    std::vector<pollfd> fds{{front_, POLLIN, 0}};
    // Runs parallel to fds, with no owner for the front socket. The pointers hold even when a new
    // client is added below, as std::map does not move its nodes; that client's socket is polled
    // from the next round on.
    std::vector<const std::pair<int, sockaddr_in>*> owners{nullptr};
    for (auto& [k, up] : upstreams) {
      fds.push_back({up.first, POLLIN, 0});
      owners.push_back(&up);
    }
    int wait = 5;
    if (!pending.empty()) {
      auto until = std::chrono::duration_cast<std::chrono::milliseconds>(pending.top().due - Clock::now()).count();
      // A datagram due in 12 ms gives 5, one due in 3.7 ms gives 3, an overdue one 0. The ceiling
      // keeps the loop looking at stop_.
      wait = static_cast<int>(std::clamp<long>(until, 0, 5));
    }
    poll(fds.data(), fds.size(), wait);

    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (!(fds[i].revents & POLLIN)) continue;
      if (i == 0) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        ssize_t n = recvfrom(front_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n < 0) continue;
        auto it = upstreams.find(key(from));
        if (it == upstreams.end()) {
          int up = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
          if (up < 0 || ::connect(up, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
            if (up >= 0) close(up);
            continue;
          }
          it = upstreams.emplace(key(from), std::make_pair(up, from)).first;
        }
        schedule(it->second.first, target, true, buffer.data(), static_cast<std::size_t>(n));
      } else {
        ssize_t n = recv(fds[i].fd, buffer.data(), buffer.size(), 0);
        if (n < 0) continue;
        schedule(front_, owners[i]->second, false, buffer.data(), static_cast<std::size_t>(n));
      }
    }

    auto now = Clock::now();
    while (!pending.empty() && pending.top().due <= now) {
      // This refers into the queue, so the sending has to come before the pop.
      const Datagram& d = pending.top();
      if (d.connected)
        send(d.socket, d.bytes.data(), d.bytes.size(), 0);
      else
        sendto(d.socket, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&d.to), sizeof d.to);
      ++forwarded_;
      pending.pop();
    }
  }
  for (auto& [k, up] : upstreams) close(up.first);
}

}  // namespace engine::net
