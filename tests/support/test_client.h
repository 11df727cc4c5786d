#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/net/net_host.h"
#include "game/net/content_hash.h"
#include "game/net/messages.h"

namespace testing_support {

using namespace std::chrono_literals;

// A client that says Hello and reads what the server answers.
class TestClient {
 public:
  using NetEvent = engine::net::NetEvent;
  using Channel = engine::net::Channel;

  explicit TestClient(std::uint16_t port, const engine::net::HostLimits& limits = {},
                      std::chrono::milliseconds connectLimit = 15s) {
    std::string error;
    host_ = engine::net::NetHost::connect("127.0.0.1", port, limits, error);
    EXPECT_TRUE(host_) << error;
    auto connected = until([&](const NetEvent& e) { return e.kind == NetEvent::Kind::Connected; }, connectLimit);
    connected_ = connected.has_value();
    if (connected) server_ = connected->peer;
  }
  bool connected() const { return connected_; }

  void send(const NetMessage& message, Channel channel = Channel::Reliable) { sendBytes(encodeMessage(message), channel); }
  void sendBytes(const std::string& bytes, Channel channel = Channel::Reliable) {
    host_->send(server_, channel, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    pump();
  }
  // Sends what is queued; whatever arrives meanwhile is kept for the next read.
  void pump() {
    while (auto e = host_->service(0)) kept_.push_back(std::move(*e));
  }
  void hello(const std::string& name, std::uint64_t content = contentHash(), std::uint16_t version = protocolVersion) {
    send(HelloMessage{version, content, name});
  }
  // The next message the server sends, or none within the limit.
  std::optional<NetMessage> next(std::chrono::milliseconds limit = 15s) {
    auto e = until([](const NetEvent& got) { return got.kind == NetEvent::Kind::Received; }, limit);
    if (!e) return std::nullopt;
    std::string why;
    auto message = decodeMessage(e->data, why);
    EXPECT_TRUE(message) << "the server's message cannot be read: " << why;
    return message;
  }
  // The next message of kind M, skipping others, or none within the limit.
  template <class M>
  std::optional<M> nextOf(std::chrono::milliseconds limit = 15s) {
    auto end = std::chrono::steady_clock::now() + limit;
    for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now())
      if (auto m = next(std::chrono::duration_cast<std::chrono::milliseconds>(end - now)); m && std::holds_alternative<M>(*m))
        return std::get<M>(*m);
    return std::nullopt;
  }
  // Hello, and true when the answer is a Welcome.
  bool join(const std::string& name) {
    hello(name);
    auto answer = next();
    return answer && std::holds_alternative<WelcomeMessage>(*answer);
  }
  // Whether the server let this client go, now or within the limit.
  bool disconnected(std::chrono::milliseconds limit = 15s) {
    return gone_ || until([](const NetEvent& e) { return e.kind == NetEvent::Kind::Disconnected; }, limit).has_value();
  }
  // Plays `frame` for a while, one input frame a tick; `meanwhile` runs once a tick.
  void play(float seconds, InputFrame frame, const std::function<void()>& meanwhile = {}) {
    frame.frameTime = 1 / 60.0f;
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      frame.sequence = ++sequence_;
      send(InputMessage{{frame}}, Channel::Unreliable);
      if (meanwhile) meanwhile();
      std::this_thread::sleep_for(16ms);
    }
  }
  // Walks forward for a while.
  void walk(float seconds, const std::function<void()>& meanwhile = {}) { play(seconds, {.moveY = 1, .yaw = 30}, meanwhile); }
  // Holds the buttons a moment, then lets them go.
  void press(std::uint16_t buttons) {
    play(0.3f, {.buttons = buttons});
    play(0.1f, {});
  }
  // The next event of that kind the server tells that `wanted` takes, what comes before it passed over.
  template <class Wanted>
  std::optional<EventMessage> toldWhere(EventKind kind, Wanted wanted, std::chrono::milliseconds limit = 15s) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      auto message = next(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()));
      if (!message) return std::nullopt;
      if (auto* event = std::get_if<EventMessage>(&*message); event && event->kind == kind && wanted(*event)) return *event;
    }
    return std::nullopt;
  }
  std::optional<EventMessage> told(EventKind kind, std::chrono::milliseconds limit = 15s) {
    return toldWhere(kind, [](const EventMessage&) { return true; }, limit);
  }
  void leave() {
    host_->disconnect(server_, 0);
    disconnected(5s);
  }

 private:
  template <class Done>
  std::optional<NetEvent> until(Done done, std::chrono::milliseconds limit = 15s) {
    auto seen = [&](const NetEvent& e) {
      gone_ = gone_ || e.kind == NetEvent::Kind::Disconnected;
      return done(e);
    };
    while (!kept_.empty()) {
      NetEvent e = std::move(kept_.front());
      kept_.pop_front();
      if (seen(e)) return e;
    }
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end)
      if (auto e = host_->service(5); e && seen(*e)) return e;
    return std::nullopt;
  }

  std::unique_ptr<engine::net::NetHost> host_;
  std::deque<NetEvent> kept_;
  engine::net::PeerId server_ = 0;
  bool connected_ = false;
  bool gone_ = false;
  std::uint32_t sequence_ = 0;
};

}  // namespace testing_support
