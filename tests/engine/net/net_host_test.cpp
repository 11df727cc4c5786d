/*
 * Runs real hosts against each other over the loopback address, and once through a relay that
 * delays and drops packets. The tests start no threads of their own: a host gets on only while it
 * is serviced, so `Session::pumpUntil` takes the hosts in turn and files what they report until a
 * condition holds. Each test first pumps until the connection stands, takes the peer ids from the
 * first events, and only then sends. A host left out of a session falls silent, which the timeout
 * test uses on purpose.
 */
#include "engine/net/net_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/net_relay.h"

using namespace engine::net;

namespace {

// A view and not a copy: the string must live until the call that takes it returns, as a temporary
// in the same expression does.
std::span<const std::uint8_t> bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string text(const NetEvent& e) { return std::string(e.data.begin(), e.data.end()); }

// Services every host until `done` holds or the limit passes; the events are kept per host.
struct Session {
  // Not owned. The pointers must stay valid for as long as the session is pumped.
  std::vector<NetHost*> hosts;
  std::vector<std::vector<NetEvent>> events;

  // `events` takes its size from the member `hosts`, which is declared first and so is already
  // filled; `h` has been moved from by then.
  explicit Session(std::vector<NetHost*> h) : hosts(std::move(h)), events(hosts.size()) {}

  // Each round drains every host before `done` is asked, so more events than the condition needs
  // may have arrived when this returns true. False means the limit passed first.
  bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      for (std::size_t i = 0; i < hosts.size(); ++i)
        while (auto e = hosts[i]->service(1)) events[i].push_back(std::move(*e));
      if (done()) return true;
    }
    return false;
  }

  std::size_t count(std::size_t host, NetEvent::Kind kind) const {
    std::size_t n = 0;
    for (auto& e : events[host]) n += e.kind == kind;
    return n;
  }
};

std::unique_ptr<NetHost> server(HostLimits limits = {}) {
  std::string error;
  // Port 0 lets the system pick a free one, which the tests then read from `port()`, so they
  // cannot collide over a fixed number.
  auto host = NetHost::listen("127.0.0.1", 0, limits, error);
  EXPECT_TRUE(host) << error;
  return host;
}

// A host returned from here has only begun to connect; the tests wait for its Connected event
// before they send.
std::unique_ptr<NetHost> client(std::uint16_t port, HostLimits limits = {}) {
  std::string error;
  auto host = NetHost::connect("127.0.0.1", port, limits, error);
  EXPECT_TRUE(host) << error;
  return host;
}

}  // namespace

TEST(NetHost, MessagesCrossBothWaysOnBothChannelsAndADisconnectCarriesItsReason) {
  auto s = server();
  ASSERT_NE(s->port(), 0);
  auto c = client(s->port());
  Session session({s.get(), c.get()});
  ASSERT_TRUE(session.pumpUntil([&] { return session.count(0, NetEvent::Kind::Connected) == 1 &&
                                             session.count(1, NetEvent::Kind::Connected) == 1; }));
  // Each side has its own id for the other, taken from its first event, the Connected one.
  PeerId toClient = session.events[0][0].peer;
  PeerId toServer = session.events[1][0].peer;
  EXPECT_EQ(s->connectedPeers(), 1u);

  EXPECT_TRUE(c->send(toServer, Channel::Reliable, bytes("hello")));
  EXPECT_TRUE(c->send(toServer, Channel::Unreliable, bytes("state")));
  EXPECT_TRUE(s->send(toClient, Channel::Reliable, bytes("welcome")));
  ASSERT_TRUE(session.pumpUntil([&] { return session.count(0, NetEvent::Kind::Received) == 2 &&
                                             session.count(1, NetEvent::Kind::Received) == 1; }));
  // Event 0 is the connection, so the messages start at index 1.
  EXPECT_EQ(text(session.events[0][1]), "hello");
  EXPECT_EQ(session.events[0][1].channel, Channel::Reliable);
  EXPECT_EQ(text(session.events[0][2]), "state");
  EXPECT_EQ(session.events[0][2].channel, Channel::Unreliable);
  EXPECT_EQ(text(session.events[1][1]), "welcome");

  EXPECT_TRUE(s->send(toClient, Channel::Reliable, bytes("refused")));
  // Called right after a send, with the message perhaps still queued. It must go out before the
  // disconnect, so it is looked for at the last place but one below.
  s->disconnect(toClient, 7);
  ASSERT_TRUE(session.pumpUntil([&] { return session.count(1, NetEvent::Kind::Disconnected) == 1; }));
  EXPECT_EQ(session.events[1].back().reason, 7u);
  EXPECT_EQ(text(session.events[1][session.events[1].size() - 2]), "refused") << "what was sent before arrives first";
  EXPECT_FALSE(c->send(toServer, Channel::Reliable, bytes("late"))) << "a gone peer takes nothing";
}

TEST(NetHost, RefusesMessagesOverTheLimitAndPeersOverTheCap) {
  HostLimits limits;
  limits.maxPeers = 1;
  limits.maxPacketBytes = 1024;
  // A short timeout keeps the wait for the refused peer short.
  limits.timeoutMs = 600;
  auto s = server(limits);
  auto first = client(s->port(), limits);
  Session session({s.get(), first.get()});
  ASSERT_TRUE(session.pumpUntil([&] { return session.count(1, NetEvent::Kind::Connected) == 1; }));
  // 2048 bytes against a limit of 1024: the sender's own host turns it down at once.
  EXPECT_FALSE(first->send(session.events[1][0].peer, Channel::Reliable, bytes(std::string(2048, 'x'))));

  auto second = client(s->port(), limits);
  // The first client is serviced on in the new session. Left out, it would go silent, time out
  // after 600 ms and no longer count as connected.
  Session more({s.get(), first.get(), second.get()});
  EXPECT_TRUE(more.pumpUntil([&] { return more.count(2, NetEvent::Kind::Disconnected) == 1; }))
      << "a full host lets the extra peer time out";
  EXPECT_EQ(more.count(2, NetEvent::Kind::Connected), 0u);
  EXPECT_EQ(s->connectedPeers(), 1u);
}

TEST(NetHost, APeerThatFallsSilentIsGoneWhenTheTimeoutRunsOutNotAtTheNextResend) {
  HostLimits limits;
  limits.timeoutMs = 4000;
  auto s = server(limits);
  auto c = client(s->port(), limits);
  Session session({s.get(), c.get()});
  ASSERT_TRUE(session.pumpUntil([&] { return session.count(0, NetEvent::Kind::Connected) == 1 &&
                                             session.count(1, NetEvent::Kind::Connected) == 1; }));
  // A reliable message that is never acknowledged keeps a resend pending, the very case in which
  // the timeout could be noticed late.
  ASSERT_TRUE(s->send(session.events[0][0].peer, Channel::Reliable, bytes("unanswered")));
  // Only the server is serviced from here on: the client says nothing more, not even an acknowledgement.
  Session serverAlone({s.get()});
  auto silentFrom = std::chrono::steady_clock::now();
  ASSERT_TRUE(serverAlone.pumpUntil([&] { return serverAlone.count(0, NetEvent::Kind::Disconnected) == 1; }));
  auto after = std::chrono::steady_clock::now() - silentFrom;
  // 100 ms under the timeout, since the client was last heard a little before the clock was
  // started.
  EXPECT_GE(after, std::chrono::milliseconds(3900));
  // The transport's own check waits for the next resend due, here about 6 s after.
  EXPECT_LT(after, std::chrono::milliseconds(5500));
  EXPECT_EQ(s->connectedPeers(), 0u);
}

TEST(NetRelay, ReliableMessagesArriveInOrderThroughLossAndTheDelayShowsInTheRoundTrip) {
  auto s = server();
  std::string error;
  NetConditions bad;
  bad.oneWayDelayMs = 40;
  bad.lossRatio = 0.2;
  auto relay = NetRelay::start(s->port(), bad, error);
  ASSERT_TRUE(relay) << error;
  // The client is given the relay's port and not the server's, so everything between the two
  // passes through the bad conditions.
  auto c = client(relay->port());
  Session session({s.get(), c.get()});
  ASSERT_TRUE(session.pumpUntil([&] { return session.count(1, NetEvent::Kind::Connected) == 1; }));
  PeerId toServer = session.events[1][0].peer;

  for (int i = 0; i < 60; ++i) ASSERT_TRUE(c->send(toServer, Channel::Reliable, bytes(std::to_string(i))));
  // Lost messages have to be sent again, each time after a wait, so this gets three times the
  // usual limit.
  ASSERT_TRUE(session.pumpUntil([&] { return session.count(0, NetEvent::Kind::Received) == 60; },
                                std::chrono::seconds(30)));
  int expected = 0;
  // Events of other kinds are passed over. The running number catches a message that is out of
  // order or doubled as well as one that is missing.
  for (auto& e : session.events[0]) {
    if (e.kind == NetEvent::Kind::Received) {
      EXPECT_EQ(text(e), std::to_string(expected++));
    }
  }
  EXPECT_GT(relay->dropped(), 0u);
  // 40 ms each way makes 80 ms for the round trip; 60 leaves some slack in the measurement.
  EXPECT_GE(c->roundTripMs(toServer), 60u) << "two delayed legs";
}
