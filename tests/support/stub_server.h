#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/net/net_host.h"
#include "game/net/messages.h"

using engine::net::Channel;
using engine::net::NetEvent;
using engine::net::NetHost;
using engine::net::PeerId;

// A server as small as a test needs: it listens on the loopback interface, decodes what the client
// sends and answers through `onMessage`.
struct StubServer {
  std::unique_ptr<NetHost> host;
  std::vector<NetMessage> received;
  std::function<void(PeerId, const NetMessage&)> onMessage;
  PeerId client = 0;

  StubServer() {
    std::string error;
    host = NetHost::listen("127.0.0.1", 0, {}, error);
    EXPECT_TRUE(host) << error;
  }

  void send(PeerId peer, const NetMessage& message, Channel channel = Channel::Reliable) {
    std::string bytes = encodeMessage(message);
    host->send(peer, channel, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  }

  void service() {
    while (auto e = host->service(1)) {
      if (e->kind == NetEvent::Kind::Connected) client = e->peer;
      if (e->kind != NetEvent::Kind::Received) continue;
      std::string why;
      auto message = decodeMessage(e->data, why);
      ASSERT_TRUE(message) << why;
      received.push_back(*message);
      if (onMessage) onMessage(e->peer, *message);
    }
  }

  template <class M>
  std::vector<M> all() const {
    std::vector<M> out;
    for (const NetMessage& m : received)
      if (auto* one = std::get_if<M>(&m)) out.push_back(*one);
    return out;
  }
};

// A stub serviced on a thread of its own while a game process runs; `idle`, when given, is what it does
// on its own between messages (about once a millisecond).
class ServedStub {
 public:
  explicit ServedStub(std::function<void(StubServer&, PeerId, const NetMessage&)> answer,
                      std::function<void(StubServer&)> idle = {}) {
    stub_.onMessage = [this, answer](PeerId peer, const NetMessage& m) { answer(stub_, peer, m); };
    thread_ = std::thread([this, idle] {
      while (!stop_) {
        stub_.service();
        if (idle) idle(stub_);
      }
    });
  }
  ~ServedStub() { stop(); }
  void stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::uint16_t port() const { return stub_.host->port(); }
  // Read once stopped.
  const StubServer& stub() const { return stub_; }

 private:
  StubServer stub_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A server that welcomes the client and sends it a snapshot every 50 ms holding its player at `at`, every
// input frame it got counted as applied; with `loseAt`, it lets the client go once it has sent the input
// frame of that number.
class HoldingServer {
 public:
  // Not far from the map's first spawn point, on the ground.
  static constexpr Vec3 byTheFirstSpawn{49, 23.05f, 172};

  HoldingServer(WelcomeMessage welcome, Vec3 at, std::uint32_t loseAt = 0)
      : loseAt_(loseAt),
        served_(
            [this, welcome](StubServer& s, PeerId peer, const NetMessage& m) {
              if (std::holds_alternative<HelloMessage>(m)) s.send(peer, welcome), welcomed_ = peer;
              auto* input = std::get_if<InputMessage>(&m);
              if (!input || input->frames.empty() || !welcomed_) return;
              applied_ = input->frames.back().sequence;
              if (loseAt_ && applied_ >= loseAt_) {
                s.host->disconnect(welcomed_, 0);
                welcomed_ = 0;
              }
            },
            [this, at](StubServer& s) {
              auto now = std::chrono::steady_clock::now();
              if (!welcomed_ || now < next_) return;
              next_ = now + std::chrono::milliseconds(50);
              SnapshotMessage snapshot;
              snapshot.tick = ++tick_;
              snapshot.lastInputApplied = applied_;
              snapshot.position = at;
              s.send(welcomed_, snapshot, Channel::Unreliable);
            }) {}
  std::uint16_t port() const { return served_.port(); }
  const StubServer& stop() {
    served_.stop();
    return served_.stub();
  }

 private:
  PeerId welcomed_ = 0;
  const std::uint32_t loseAt_;
  std::uint32_t tick_ = 0, applied_ = 0;
  std::chrono::steady_clock::time_point next_;
  ServedStub served_;  // last: its thread starts once the rest is there
};
