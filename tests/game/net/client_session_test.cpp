/*
 * Drives a ClientSession against a StubServer in the same process, and checks how server addresses
 * are parsed. A test sets the stub's onMessage handler, starts a session on the stub's port, and
 * then pumpUntil gives both ends their turns until a condition holds. The handler decides how a
 * hello is answered, the session's state and message show what came of it, and the messages the
 * stub collected show what the client sent. The address cases need no server and run from a table.
 */
#include "game/net/client_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/password_key.h"
#include "game/net/server_address.h"
#include "support/stub_server.h"

using engine::net::PasswordKey;

namespace {

// The content hash is an arbitrary fixed value, so that a test can look for the same number in the
// hello. The password source stays empty, as for a player who gave none.
JoinRequest request(std::uint16_t port, std::string name = "Ada") {
  return JoinRequest{ServerAddress{"127.0.0.1", port}, std::move(name), 0x1234abcdULL, {}};
}

// Both ends serviced until `done` holds or two seconds pass.
bool pumpUntil(StubServer& server, ClientSession& session, const std::function<bool()>& done) {
  // The deadline is three seconds on the steady clock, which a change of the system time does not
  // move. done() is asked after both ends had their turn, so a condition that already holds still
  // costs one round.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < end) {
    server.service();
    session.update();
    if (done()) return true;
  }
  return false;
}

WelcomeMessage welcome{7, "Ashgrove Valley", 1200, 13.5f, 20};

void welcomeEveryHello(StubServer& server) {
  server.onMessage = [&server](PeerId peer, const NetMessage& m) {
    if (std::holds_alternative<HelloMessage>(m)) server.send(peer, welcome);
  };
}

// The password is captured by value, since the session calls the source later, when the server's
// salt has arrived and the argument here is gone.
PasswordSource typed(std::string password) {
  return [password](const engine::net::PasswordSalt& salt, std::string& error) {
    return PasswordKey::derive(password, salt, error);
  };
}

}  // namespace

TEST(ClientSession, SaysHelloIsWelcomedThenSendsInputsAcknowledgesSnapshotsAndNoticesTheServerGo) {
  StubServer server;
  welcomeEveryHello(server);
  ClientSession session(request(server.host->port()));
  // Neither end has been serviced yet, so the state cannot have moved on from its first value.
  EXPECT_EQ(session.state(), ClientSession::State::Connecting);
  ASSERT_TRUE(pumpUntil(server, session, [&] { return session.state() != ClientSession::State::Connecting; }));

  ASSERT_EQ(server.all<HelloMessage>().size(), 1u);
  EXPECT_EQ(server.all<HelloMessage>()[0], (HelloMessage{protocolVersion, 0x1234abcdULL, "Ada"}));
  ASSERT_EQ(session.state(), ClientSession::State::Connected) << session.message();
  EXPECT_EQ(session.welcome(), welcome);
  EXPECT_EQ(session.message(), "Joined the world \"Ashgrove Valley\" as player 7");

  // Five frames predicted: the newest four go, unreliably.
  PredictionBuffer prediction([](const MovementState& s, const InputFrame&) { return s; }, {});
  // The frames go in alike and are numbered 1 to 5 in the order predicted. The newest four are
  // then 2, 3, 4 and 5, hence the sequences expected at front and back.
  for (int i = 0; i < 5; ++i) prediction.predict(InputFrame{0, 1 / 60.0f, 1, 0, 0, 0, 0});
  session.sendInput(prediction);
  ASSERT_TRUE(pumpUntil(server, session, [&] { return !server.all<InputMessage>().empty(); }));
  const InputMessage inputs = server.all<InputMessage>()[0];
  ASSERT_EQ(inputs.frames.size(), 4u);
  EXPECT_EQ(inputs.frames.front().sequence, 2u);
  EXPECT_EQ(inputs.frames.back().sequence, 5u);

  // A snapshot applied is acknowledged and handed on; one on a baseline never held is neither.
  std::vector<std::uint32_t> handedOn;
  session.onSnapshot = [&](const SnapshotMessage& s) { handedOn.push_back(s.tick); };
  SnapshotMessage first{3, 0, 5, {1, 2, 3}, {}, {}, {}};
  first.changed.push_back(EntityDelta{42, FieldsKnown, EntityState{}});
  // Tick 9 builds on baseline 8, which this client never received, while tick 3 names baseline 0
  // and needs nothing earlier. The bad one goes out first, so that a wrong acknowledgement of it
  // should show by the time tick 3 is answered.
  server.send(server.client, SnapshotMessage{9, 8, 5, {}, {}, {}, {}}, Channel::Unreliable);
  server.send(server.client, first, Channel::Unreliable);
  ASSERT_TRUE(pumpUntil(server, session, [&] { return !server.all<AckMessage>().empty(); }));
  EXPECT_EQ(server.all<AckMessage>(), std::vector<AckMessage>{AckMessage{3}});
  EXPECT_EQ(handedOn, std::vector<std::uint32_t>{3});
  EXPECT_TRUE(session.snapshots().view().contains(42));

  server.host->disconnect(server.client, 0);
  ASSERT_TRUE(pumpUntil(server, session, [&] { return session.state() != ClientSession::State::Connected; }));
  EXPECT_EQ(session.state(), ClientSession::State::Lost);
  EXPECT_EQ(session.message(), "Connection lost");
}

// Each reason gets a stub and a session of its own, so nothing carries over between cases. The
// name in the NameInUse text is the default one from request().
TEST(ClientSession, EachRefusalIsToldReadably) {
  const struct {
    RefusalReason reason;
    std::string message;
  } cases[] = {
      {RefusalReason::Version, "The server runs another version of Ashgrove"},
      {RefusalReason::Content, "The server's game content differs from yours (are the same mods on?)"},
      {RefusalReason::NameInUse, "The name \"Ada\" is in use on this server: choose another"},
      {RefusalReason::Full, "The server is full"},
      {RefusalReason::Password, "Wrong password"},
      {RefusalReason::Flooding, "Banned from this server for flooding it with messages"},
  };
  for (const auto& c : cases) {
    StubServer server;
    server.onMessage = [&](PeerId peer, const NetMessage& m) {
      if (!std::holds_alternative<HelloMessage>(m)) return;
      server.send(peer, RefusedMessage{c.reason});
      // Closing right after the refusal brings the client two events, the reason and then the end
      // of the connection. The second must not turn Refused into Lost.
      server.host->disconnect(peer, 0);
    };
    ClientSession session(request(server.host->port()));
    ASSERT_TRUE(pumpUntil(server, session, [&] { return session.state() != ClientSession::State::Connecting; }));
    EXPECT_EQ(session.state(), ClientSession::State::Refused) << c.message;
    EXPECT_EQ(session.message(), c.message) << "the server's disconnect that follows keeps the reason";
  }
}

TEST(ClientSession, AChallengeIsAnsweredWithTheKeyOfThePasswordGiven) {
  // Salt and nonce are shared by all three cases, so the outcomes differ by the password alone.
  // The stub's key must come from the same salt it sends out, or even the right password would
  // give another key.
  const engine::net::PasswordSalt salt = PasswordKey::randomSalt();
  const engine::net::ChallengeNonce nonce = PasswordKey::randomNonce();
  std::string error;
  const auto serverKey = PasswordKey::derive("correct horse", salt, error);
  ASSERT_TRUE(serverKey) << error;

  const struct {
    const char* what;
    PasswordSource password;
    ClientSession::State state;
    std::string message;
  } cases[] = {
      {"right", typed("correct horse"), ClientSession::State::Connected, "Joined the world \"Ashgrove Valley\" as player 7"},
      {"wrong", typed("battery staple"), ClientSession::State::Refused, "Wrong password"},
      {"none given", {}, ClientSession::State::Failed, "This server needs a password"},
  };
  // The right password goes through hello, challenge, proof and welcome; the wrong one gets a
  // refusal in place of the welcome. With no source the session ends itself as Failed, with a text
  // that the stub never sends.
  for (const auto& c : cases) {
    StubServer server;
    server.onMessage = [&](PeerId peer, const NetMessage& m) {
      if (std::holds_alternative<HelloMessage>(m)) server.send(peer, ChallengeMessage{salt, nonce});
      if (auto* proof = std::get_if<ProofMessage>(&m)) {
        if (serverKey->accepts(nonce, proof->proof)) server.send(peer, welcome);
        else server.send(peer, RefusedMessage{RefusalReason::Password});
      }
    };
    JoinRequest join = request(server.host->port());
    join.password = c.password;
    ClientSession session(join);
    ASSERT_TRUE(pumpUntil(server, session, [&] { return session.state() != ClientSession::State::Connecting; }));
    EXPECT_EQ(session.state(), c.state) << c.what;
    EXPECT_EQ(session.message(), c.message) << c.what;
    for (const HelloMessage& hello : server.all<HelloMessage>()) EXPECT_EQ(hello.name, "Ada");
  }
}

TEST(ClientSession, AServerThatMisbehavesOrFallsSilentIsALostConnection) {
  const struct {
    const char* what;
    std::function<void(StubServer&, PeerId)> answer;
  } cases[] = {
      {"a malformed packet", [](StubServer& s, PeerId p) {
         // The first byte announces a welcome, but the two that follow cannot hold its fields, so
         // decoding has to fail. The raw bytes go through the host, as the stub's send takes whole
         // messages.
         const std::uint8_t garbage[] = {static_cast<std::uint8_t>(MessageKind::Welcome), 1, 2};
         s.host->send(p, Channel::Reliable, garbage);
       }},
      {"what only a client sends", [](StubServer& s, PeerId p) { s.send(p, HelloMessage{}); }},
      {"a second welcome", [](StubServer& s, PeerId p) { s.send(p, welcome), s.send(p, welcome); }},
      {"a goodbye", [](StubServer& s, PeerId p) { s.send(p, welcome), s.send(p, ByeMessage{}); }},
      {"no answer to the hello", [](StubServer&, PeerId) {}},
  };
  for (const auto& c : cases) {
    StubServer server;
    server.onMessage = [&](PeerId peer, const NetMessage& m) {
      if (std::holds_alternative<HelloMessage>(m)) c.answer(server, peer);
    };
    // In the silent case nothing comes back after the connection is made, so the session itself
    // must give up, and do so within the three seconds of pumpUntil.
    ClientSession session(request(server.host->port()), 500);
    // Waits for Lost and not merely for the end of Connecting, because the second welcome and the
    // goodbye both follow a valid welcome that may be seen as Connected first.
    ASSERT_TRUE(pumpUntil(server, session, [&] { return session.state() == ClientSession::State::Lost; })) << c.what;
    EXPECT_EQ(session.message(), "Connection lost") << c.what;
  }
}

TEST(ClientSession, NoServerAtTheAddressIsALostConnectionAndABadNameNeverConnects) {
  std::uint16_t closedPort;
  {
    // Binding a stub and destroying it gives a port that was free a moment ago and on which the
    // stub no longer listens.
    StubServer gone;
    closedPort = gone.host->port();
  }
  StubServer unused;
  ClientSession nobody(request(closedPort), 300);
  ASSERT_TRUE(pumpUntil(unused, nobody, [&] { return nobody.state() != ClientSession::State::Connecting; }));
  EXPECT_EQ(nobody.state(), ClientSession::State::Lost);

  // The names break one rule each: too short, a control character, and 34 characters where 24 are
  // allowed. The state is read without any update, so the check has to happen in the constructor.
  for (const char* name : {"", "a\tb", "a name far longer than twenty-four"}) {
    ClientSession session(request(unused.host->port(), name));
    EXPECT_EQ(session.state(), ClientSession::State::Failed) << name;
    EXPECT_EQ(session.message(), "A player name is 1 to 24 characters, without control characters");
  }
  EXPECT_TRUE(unused.received.empty());
}

TEST(ServerAddress, HostAndPortAreReadOrRefusedWithAReason) {
  // A text without a port gets 27015. The ports tried lie on both sides of the limits: 65535 is
  // read, 0 and 65536 are refused. Several colons, as in fe80::1, mean IPv6 and not HOST:PORT, and
  // get a reason of their own.
  const struct {
    const char* text;
    const char* host;  // null: refused
    std::uint16_t port;
    const char* error;
  } cases[] = {
      {"127.0.0.1", "127.0.0.1", 27015, ""},
      {"127.0.0.1:4000", "127.0.0.1", 4000, ""},
      {"play.example.org:65535", "play.example.org", 65535, ""},
      {"localhost", "localhost", 27015, ""},
      {"host:0", nullptr, 0, "the port \"0\" is not a number from 1 to 65535"},
      {"host:65536", nullptr, 0, "the port \"65536\" is not a number from 1 to 65535"},
      {"host:", nullptr, 0, "the port \"\" is not a number from 1 to 65535"},
      {"host:80x", nullptr, 0, "the port \"80x\" is not a number from 1 to 65535"},
      {":27015", nullptr, 0, "the address has no host: give a host name or an IP address, as HOST or HOST:PORT"},
      {"", nullptr, 0, "the address has no host: give a host name or an IP address, as HOST or HOST:PORT"},
      {"300.1.2.3", nullptr, 0, "\"300.1.2.3\" is neither a host name nor an IP address"},
      {"bad host", nullptr, 0, "\"bad host\" is neither a host name nor an IP address"},
      {"-bad.org", nullptr, 0, "\"-bad.org\" is neither a host name nor an IP address"},
      {"[::1]:4000", nullptr, 0, "IPv6 addresses such as ::1 cannot be joined yet: give an IPv4 address or a host name"},
      {"fe80::1", nullptr, 0, "IPv6 addresses such as fe80::1 cannot be joined yet: give an IPv4 address or a host name"},
      {"[::1", nullptr, 0, "the address \"[::1\" is not [IPV6] or [IPV6]:PORT"},
      {"[example.org]", nullptr, 0, "\"example.org\" is neither a host name nor an IP address"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto address = parseServerAddress(c.text, error);
    if (!c.host) {
      EXPECT_FALSE(address) << c.text;
      EXPECT_EQ(error, c.error) << c.text;
      continue;
    }
    ASSERT_TRUE(address) << c.text << ": " << error;
    EXPECT_EQ(address->host, c.host);
    EXPECT_EQ(address->port, c.port);
  }
}
