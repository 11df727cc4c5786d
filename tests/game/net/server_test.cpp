/*
 * Starts the co-op server as a child process and talks to it over the local network, then reads
 * the files it leaves behind. Tests prepare a world or player file in a temporary folder, start
 * the server on it, join with a TestClient or a full ClientSession, and check both the replies and
 * what was saved. Player files may be edited by the test while their player is away, because the
 * server reads them on joining and writes them on leaving. Most tests end with SIGTERM and expect
 * exit code 0, so a clean shutdown is checked along the way.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/application.h"
#include "engine/net/net_host.h"
#include "engine/net/password_key.h"
#include "game/building/bed_script.h"
#include "game/net/client_session.h"
#include "game/net/content_hash.h"
#include "game/net/item_records.h"
#include "game/net/messages.h"
#include "game/net/player_files.h"
#include "game/persistence/serialization_manager.h"
#include "support/server_process.h"
#include "support/test_client.h"
#include "support/temp_dir.h"

// The co-op server as its operator starts it, a real process on 127.0.0.1, met by small clients that
// speak the session messages over the network host.

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine::net::Channel;
using engine::net::NetEvent;
using engine::net::NetHost;
using testing_support::ServerProcess;
using testing_support::TestClient;

constexpr const char* world = "Coop";

// The record type is a parameter because magazines and guns carry fields that plain items lack;
// what is set here is common to them.
template <class Record = itemData>
std::shared_ptr<Record> itemRecord(const std::string& id, const std::string& title, const std::string& type) {
  auto record = std::make_shared<Record>();
  record->id = id;
  record->title = title;
  record->type = type;
  return record;
}

// A player who has played before: a loaded pistol in the hand and the hotbar, water in the backpack, a jacket
// on. The ids are as long as the game makes them.
SaveData carryingPlayer() {
  auto magazine = itemRecord<MagItemData>("Pistol Magazine.ID:48211.Time:Wednesday, September 29, 2027.10:30:00 AM",
                                          "Pistol Magazine", "MagazineItem");
  magazine->currentAmmo = 12;
  auto pistol = itemRecord<FirearmItemData>("Pistol.ID:48210.Time:Wednesday, September 29, 2027.10:30:00 AM", "Pistol",
                                            "FirearmItem");
  // The rounds belong to the magazine, which hangs on the gun, so this is the 12 that later tests
  // see go down.
  pistol->magItem = magazine;
  SaveData record;
  // The second cell is left empty on purpose: choosing it is how a test empties the hand.
  record.hotbarItems = ItemList{pistol, nullptr};
  // The same object as in the hotbar, not a copy, so hand and cell start out as one gun with one
  // magazine.
  record.equippedItem = pistol;
  record.inventoryItems = ItemList{itemRecord("water-1", "Water Bottle", "ConsumableItem")};
  // Places in this list are slots. The jacket sits in the second of five, and the gaps must
  // survive being sent and saved.
  record.equipment = ItemList{nullptr, itemRecord("jacket-1", "Jacket", "ClothingItem"), nullptr, nullptr, nullptr};
  return record;
}

// An empty cell gives an empty title and is not skipped, so the result still shows which cell
// holds what.
std::vector<std::string> titles(const std::vector<NetItem>& items) {
  std::vector<std::string> out;
  for (const auto& item : items) out.push_back(item.title);
  return out;
}

// The rounds left in the magazine of the gun in hand, as the client was told.
int roundsInHand(const NetInventory& inventory) {
  const auto& parts = inventory.equipped.parts;
  // The magazine is the gun's first part. With no parts at all the answer is -1, which cannot be
  // confused with an empty magazine.
  return parts.empty() ? -1 : parts[0].ammo;
}

class Server : public ::testing::Test {
 protected:
  // PlayerFiles and SerializationManager in this process now use the folder handed to the server,
  // so the tests can read and prepare its files.
  Server() { engine::Application::setPersistentDataPath(data.path); }
  std::shared_ptr<SaveData> playerRecord(const std::string& name) { return PlayerFiles::load(world, name); }
  bool hasPlayerFile(const std::string& name) { return fs::exists(PlayerFiles::path(world, name)); }
  // An autosave every 1.2 s.
  void autosaveOften() { std::ofstream(fs::path(data.path) / "preferences.json") << R"({"autosaveMinutes": 0.02})"; }

  testing_support::TempDir data;
};

TEST_F(Server, WelcomesAHelloAndRefusesOtherVersionsOtherContentANameInUseAndAPlayerTooMany) {
  // A single place, which Ann takes and keeps, so the server is full while the cases below are
  // tried.
  ServerProcess server(world, data.path, {"--max-players", "1"});
  std::uint16_t port = server.waitListening();
  ASSERT_NE(port, 0);
  TestClient ann(port);
  ASSERT_TRUE(ann.connected());
  ann.hello("Ann");
  auto welcome = ann.next();
  ASSERT_TRUE(welcome && std::holds_alternative<WelcomeMessage>(*welcome));
  EXPECT_EQ(std::get<WelcomeMessage>(*welcome).world, world);

  struct Case {
    const char* what;
    std::string name;
    std::uint64_t content;
    std::uint16_t version;
    RefusalReason reason;
  };
  const std::uint64_t content = contentHash();
  // Because the server is full throughout, the first three cases also show an order: version,
  // content and name are judged before the number of players.
  for (const Case& c : {Case{"another protocol", "Bob", content, protocolVersion + 1, RefusalReason::Version},
                        Case{"other content", "Bob", content ^ 1, protocolVersion, RefusalReason::Content},
                        Case{"the name of one in play", "Ann", content, protocolVersion, RefusalReason::NameInUse},
                        Case{"one too many", "Bob", content, protocolVersion, RefusalReason::Full}}) {
    SCOPED_TRACE(c.what);
    // A new connection for each case, as a refusal ends with the server closing it.
    TestClient other(port);
    ASSERT_TRUE(other.connected());
    other.hello(c.name, c.content, c.version);
    auto answer = other.next();
    ASSERT_TRUE(answer && std::holds_alternative<RefusedMessage>(*answer));
    EXPECT_EQ(std::get<RefusedMessage>(*answer).reason, c.reason);
    EXPECT_TRUE(other.disconnected()) << "a refused client is let go";
  }
  TestClient junk(port);
  junk.sendBytes(std::string("\xff\x01\x02", 3));
  EXPECT_TRUE(junk.disconnected()) << "a packet that is no message drops its sender";
  // Traffic first, then 200 ms of waiting for a disconnection that should not come: the bad packet
  // cost its sender the connection, not Ann.
  ann.walk(0.2f);
  EXPECT_FALSE(ann.disconnected(200ms)) << "and the others play on";
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait(), 0);
}

TEST_F(Server, APlayersFileIsWrittenWhenItLeavesAndItsRecordIsFoundAgainOnRejoining) {
  ServerProcess server(world, data.path);
  std::uint16_t port = server.waitListening();
  ASSERT_NE(port, 0);
  // A name that would lead out of the folder as it stands keeps its file inside it.
  const std::string name = "../Eve";
  {
    TestClient eve(port);
    ASSERT_TRUE(eve.join(name));
    eve.walk(1);
    eve.leave();
  }
  // The server is another process and handles the leaving in its own time; the pause lets it write
  // the file before the test looks.
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(hasPlayerFile(name));
  // The paths are compared as they are written, without being resolved, so a ../ left in the
  // file's path would make them differ.
  EXPECT_EQ(fs::path(PlayerFiles::path(world, name)).parent_path(), fs::path(PlayerFiles::folder(world)).parent_path());
  auto first = playerRecord(name);
  ASSERT_TRUE(first->playerPlaced());
  EXPECT_NEAR(first->playerRotation.y, 30, 0.5f) << "the view the client sent";

  // Marked between two visits: what the server reads on the next one is what it writes back.
  first->thirst = 37;
  PlayerFiles::save(world, name, *first);
  {
    TestClient eve(port);
    ASSERT_TRUE(eve.join(name));
    // No walking on this visit, so the position saved at the end should be the one loaded at the
    // start.
    eve.leave();
  }
  std::this_thread::sleep_for(300ms);
  auto second = playerRecord(name);
  EXPECT_EQ(second->thirst, 37);
  EXPECT_NEAR(Vec3::distance(second->playerPosition, first->playerPosition), 0, 0.5f) << "back where it left";
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait(), 0);
}

TEST_F(Server, SigtermSavesTheWorldWithTheHostsPlayerAndTheOthersInTheirFiles) {
  ServerProcess server(world, data.path, {"--host", "Hal"});
  std::uint16_t port = server.waitListening();
  ASSERT_NE(port, 0);
  TestClient hal(port), ann(port);
  ASSERT_TRUE(hal.join("Hal"));
  ASSERT_TRUE(ann.join("Ann"));
  ann.walk(0.5f);
  // Both players are still connected, so whatever is found on disk afterwards was saved by the
  // shutdown and not by someone leaving.
  server.signal(SIGTERM);
  EXPECT_TRUE(ann.disconnected()) << "the server says goodbye";
  EXPECT_EQ(server.wait(), 0);
  ASSERT_TRUE(hasPlayerFile("Ann"));
  EXPECT_TRUE(playerRecord("Ann")->playerPlaced());
  // The host is saved in the world file and must not get a player file as well, or there would be
  // two records of one player.
  EXPECT_FALSE(hasPlayerFile("Hal")) << "the host's player is the world's own";
  auto saved = SerializationManager::Load(world);
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->playerPlaced()) << "the world file read alone shows the host's player";
}

TEST_F(Server, KilledOutrightARestartedServerHasThePlayerAtTheLastAutosave) {
  autosaveOften();
  {
    ServerProcess server(world, data.path);
    std::uint16_t port = server.waitListening();
    ASSERT_NE(port, 0);
    TestClient ann(port);
    ASSERT_TRUE(ann.join("Ann"));
    // Ann walks but does not leave before the kill, so a file with her name can come from an
    // autosave alone.
    ann.walk(0.5f);
    // at least one autosave after the walk: 1.2 s of the server's ticks, longer on a slow build
    std::this_thread::sleep_for(1500ms);
    // Looks for the file for up to 30 s more and stops as soon as it is there, so a slow machine
    // costs time but does not fail the test.
    for (auto end = std::chrono::steady_clock::now() + 30s; !hasPlayerFile("Ann") && std::chrono::steady_clock::now() < end;)
      std::this_thread::sleep_for(100ms);
    // SIGKILL cannot be caught, so the server gets no chance to save or tidy up. Its wait() then
    // gives -1, as there is no exit code.
    server.signal(SIGKILL);
    EXPECT_EQ(server.wait(), -1);
  }
  ASSERT_TRUE(hasPlayerFile("Ann")) << "written by the autosave, not by leaving";
  auto autosaved = playerRecord("Ann");
  ASSERT_TRUE(autosaved->playerPlaced());
  // The world file has to be readable too, not just the player's, since the restarted server
  // begins from it.
  ASSERT_TRUE(SerializationManager::Load(world));

  ServerProcess again(world, data.path);
  std::uint16_t port = again.waitListening();
  ASSERT_NE(port, 0) << "the killed server's world lock went with it";
  {
    TestClient ann(port);
    ASSERT_TRUE(ann.join("Ann"));
    ann.leave();
  }
  std::this_thread::sleep_for(300ms);
  // She joined and left without walking, so her new file should repeat the autosaved position.
  // Half a unit allows for settling on the ground.
  EXPECT_NEAR(Vec3::distance(playerRecord("Ann")->playerPosition, autosaved->playerPosition), 0, 0.5f);
  again.signal(SIGTERM);
  EXPECT_EQ(again.wait(), 0);
}

TEST_F(Server, APlayerProvesThePasswordWithoutSendingItAndAWrongProofIsRefusedASecondLater) {
  const std::string file = data.path + "/password";
  // The file ends in a line break while the password typed below does not, so the server must
  // leave the break out.
  std::ofstream(file) << "open sesame\n";
  // Readable by the owner alone; the test after this one shows that the server will not start with
  // a wider mode.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  ServerProcess server(world, data.path, {"--password-file", file});
  std::uint16_t port = server.waitListening();
  ASSERT_NE(port, 0);
  for (const char* typed : {"open sesame", "open sesam"}) {
    SCOPED_TRACE(typed);
    TestClient client(port);
    // Compared through std::string, since comparing two char pointers would compare addresses and
    // not text.
    client.hello(typed == std::string("open sesame") ? "Ann" : "Eve");
    auto challenge = client.next();
    ASSERT_TRUE(challenge && std::holds_alternative<ChallengeMessage>(*challenge));
    const auto& asked = std::get<ChallengeMessage>(*challenge);
    std::string error;
    // The password stays on this side. The key is derived from it and the server's salt, and what
    // is sent is a proof made with that key for the nonce of this challenge.
    auto key = engine::net::PasswordKey::derive(typed, asked.salt, error);
    ASSERT_TRUE(key) << error;
    client.send(ProofMessage{key->prove(asked.nonce)});
    // The clock starts after the proof is sent, so the time taken to derive the key does not count
    // towards the delay.
    auto began = std::chrono::steady_clock::now();
    auto answer = client.next();
    ASSERT_TRUE(answer);
    if (typed == std::string("open sesame")) {
      EXPECT_TRUE(std::holds_alternative<WelcomeMessage>(*answer));
    } else {
      ASSERT_TRUE(std::holds_alternative<RefusedMessage>(*answer));
      EXPECT_EQ(std::get<RefusedMessage>(*answer).reason, RefusalReason::Password);
      // The delay is meant to be a second; 900 ms leaves room for the clock starting a little
      // after the proof has gone.
      EXPECT_GE(std::chrono::steady_clock::now() - began, 900ms);
    }
  }
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait(), 0);
}

TEST_F(Server, AskedForAPasswordItCannotKeepSecretItDoesNotStartOpen) {
  const std::string file = data.path + "/password";
  std::ofstream(file) << "open sesame\n";
  // Group and others may read this one, which is the single difference from the test before.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  ServerProcess server(world, data.path, {"--password-file", file});
  // A port of 0 means that it never began to listen. Exit code 2 and the text on stderr then tell
  // this refusal from a crash.
  EXPECT_EQ(server.waitListening(), 0);
  EXPECT_EQ(server.wait(), 2);
  std::ifstream log(data.path + "/server-stderr.txt");
  std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("may be read by others"), std::string::npos) << said;
}

// Players as the game's own session meets them: who is there, and chat relayed under the sender's name.
class Players : public Server {
 protected:
  std::unique_ptr<ClientSession> join(std::uint16_t port, const std::string& name) {
    // The session is held by pointer, so its address stays the same while the pump functions keep
    // raw pointers to it.
    auto session = std::make_unique<ClientSession>(JoinRequest{{"127.0.0.1", port}, name, contentHash(), {}});
    // Waits for the end of Connecting, not for success, so a refusal is reported at once instead
    // of after 10 s.
    pump([&] { return session->state() != ClientSession::State::Connecting; }, {session.get()});
    // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(session->state(), ClientSession::State::Connected) << session->message();
    return session;
  }
  // Updates the sessions until `done` holds or 10 s pass; whether it held.
  template <class Done>
  bool pump(Done done, std::vector<ClientSession*> sessions) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
      // Every session passed in gets its turn before `done` is asked. One that is left out
      // receives nothing, so callers list whoever the condition depends on.
      for (ClientSession* s : sessions) s->update(2);
      if (done()) return true;
    }
    return false;
  }
  // For showing that something does not happen: the full time passes while the sessions go on
  // reading, so a late message would be noticed.
  void pumpFor(std::chrono::milliseconds time, std::vector<ClientSession*> sessions) {
    for (auto end = std::chrono::steady_clock::now() + time; std::chrono::steady_clock::now() < end;)
      for (ClientSession* s : sessions) s->update(2);
  }
  static std::vector<std::string> names(const ClientSession& s) {
    std::vector<std::string> out;
    for (const RosterEntry& e : s.roster()) out.push_back(e.name);
    return out;
  }
  static std::vector<std::string> heard(const ClientSession& s) {
    std::vector<std::string> out;
    for (const ChatLine& line : s.chat()) out.push_back(line.from + ": " + line.text);
    return out;
  }
};

TEST_F(Players, JoinedAndLeftKeepEveryRosterAndTheWelcomesIdsNameThePlayers) {
  ServerProcess server(world, data.path);
  std::uint16_t port = server.waitListening();
  ASSERT_NE(port, 0);
  auto ann = join(port, "Ann");
  ASSERT_TRUE(pump([&] { return ann->roster().size() == 1; }, {ann.get()}));
  // The list includes the client itself, under the id its welcome gave it, and that is how a
  // client finds itself among the names.
  EXPECT_EQ(ann->roster()[0], (RosterEntry{ann->welcome().playerId, "Ann"}));

  auto bob = join(port, "Bob");
  // Both are pumped until both lists are complete, since the news of a join reaches the two
  // sessions at different moments.
  ASSERT_TRUE(pump([&] { return ann->roster().size() == 2 && bob->roster().size() == 2; }, {ann.get(), bob.get()}));
  EXPECT_EQ(names(*ann), (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_EQ(names(*bob), (std::vector<std::string>{"Ann", "Bob"})) << "the newcomer hears of those already there";
  EXPECT_EQ(bob->roster()[1].id, bob->welcome().playerId);
  EXPECT_NE(ann->welcome().playerId, bob->welcome().playerId);

  bob->leave();
  ASSERT_TRUE(pump([&] { return ann->roster().size() == 1; }, {ann.get()}));
  EXPECT_EQ(names(*ann), std::vector<std::string>{"Ann"});
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait(), 0);
}

TEST_F(Players, ChatReachesEveryoneUnderTheSendersNameWithinItsLengthAndRate) {
  ServerProcess server(world, data.path);
  std::uint16_t port = server.waitListening();
  ASSERT_NE(port, 0);
  auto ann = join(port, "Ann");
  auto bob = join(port, "Bob");

  EXPECT_TRUE(ann->say("<color=red>by the warehouse</color>"));
  // One byte over the limit of 200. say() refuses it on the client's side, so neither this nor the
  // empty line reaches the server or shows up in the counts below.
  EXPECT_FALSE(ann->say(std::string(201, 'x'))) << "too long to send";
  EXPECT_FALSE(ann->say("")) << "nothing to send";
  ASSERT_TRUE(pump([&] { return !bob->chat().empty() && !ann->chat().empty(); }, {ann.get(), bob.get()}));
  EXPECT_EQ(heard(*bob), std::vector<std::string>{"Ann: <color=red>by the warehouse</color>"});
  // The sender's copy also comes back from the server, which is why the wait above includes Ann's
  // own chat.
  EXPECT_EQ(heard(*ann), heard(*bob)) << "the sender hears its own line as the others do";

  // A burst of five passes, the rest of a flood is dropped; a second later one more passes.
  for (int i = 1; i <= 8; ++i) EXPECT_TRUE(bob->say("line " + std::to_string(i)));
  // Six is Ann's own line and the five of Bob's that pass. say() returned true for all eight,
  // because it is the server that drops the rest.
  ASSERT_TRUE(pump([&] { return ann->chat().size() >= 6; }, {ann.get(), bob.get()}));
  // Does two jobs: a sixth line that got through would have time to show up, and Bob's allowance
  // refills by one for the line he says next.
  pumpFor(1200ms, {ann.get(), bob.get()});
  EXPECT_EQ(ann->chat().size(), 6u);
  EXPECT_EQ(heard(*ann).back(), "Bob: line 5");
  EXPECT_TRUE(bob->say("a second later"));
  ASSERT_TRUE(pump([&] { return ann->chat().size() == 7; }, {ann.get(), bob.get()}));
  EXPECT_EQ(heard(*ann).back(), "Bob: a second later");

  // A client that sends a line over 200 bytes sent a malformed packet: it goes, the others chat on.
  TestClient rogue(port);
  ASSERT_TRUE(rogue.join("Rogue"));
  // Encoded and sent directly, because a session would refuse a line of this length before sending
  // it.
  std::string tooLong = encodeMessage(ChatMessage{std::string(201, 'x'), {}});
  rogue.sendBytes(tooLong);
  EXPECT_TRUE(rogue.disconnected());
  EXPECT_TRUE(ann->say("still here"));
  // Eight lines: Ann's first, five of the burst, the one a second later and this one.
  ASSERT_TRUE(pump([&] { return bob->chat().size() == 8; }, {ann.get(), bob.get()}));
  EXPECT_EQ(heard(*bob).back(), "Ann: still here");
  EXPECT_EQ(bob->state(), ClientSession::State::Connected);
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait(), 0);
}

}  // namespace

TEST_F(Server, AClientIsToldTheInventoryItsFileHoldsAndFindsItAgainOnRejoining) {
  const SaveData carried = carryingPlayer();
  PlayerFiles::save(world, "Ann", carried);
  // Made with the conversion to network form that is also applied to the saved file below, so the
  // comparison covers what a client can be told.
  const NetInventory expected = netInventoryOf(PlayerFiles::playerPart(carried));
  ServerProcess server(world, data.path);
  std::uint16_t port = server.waitListening();
  ASSERT_NE(port, 0);
  // The first visit reads the file prepared here, the second the one the server wrote itself, so
  // loss in either direction shows.
  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE(visit);
    TestClient ann(port);
    ASSERT_TRUE(ann.join("Ann"));
    auto inventory = ann.told(EventKind::Inventory);
    ASSERT_TRUE(inventory);
    EXPECT_EQ(titles(inventory->inventory.hotbar), (std::vector<std::string>{"Pistol", ""}));
    EXPECT_EQ(titles(inventory->inventory.backpack), std::vector<std::string>{"Water Bottle"});
    EXPECT_EQ(titles(inventory->inventory.clothing), (std::vector<std::string>{"", "Jacket", "", "", ""}));
    EXPECT_EQ(inventory->inventory.equipped.title, "Pistol");
    // Proves that the nested magazine came along with the gun and not just the gun's title.
    EXPECT_EQ(roundsInHand(inventory->inventory), 12);
    ann.walk(0.5f);
    ann.leave();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(netInventoryOf(*playerRecord("Ann")), expected) << "the file holds what it held";
  }
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait(), 0);
}

TEST_F(Server, AClientsButtonsFireItsGunAndPickItsHotbarCellOnTheServer) {
  PlayerFiles::save(world, "Ann", carryingPlayer());
  ServerProcess server(world, data.path);
  std::uint16_t port = server.waitListening();
  ASSERT_NE(port, 0);
  TestClient ann(port);
  ASSERT_TRUE(ann.join("Ann"));
  // Waits for the first inventory before pressing anything, so the player is known to be holding
  // the gun.
  ASSERT_TRUE(ann.told(EventKind::Inventory));
  ann.press(ButtonFire);
  // Passes over inventories that still show 12 rounds. The condition would accept any lower
  // number, so the next check insists on 11.
  auto shot = ann.toldWhere(EventKind::Inventory, [](const EventMessage& e) { return roundsInHand(e.inventory) < 12; });
  ASSERT_TRUE(shot) << "the shot took a round";
  EXPECT_EQ(roundsInHand(shot->inventory), 11) << "one press of a pistol is one shot";

  // Leaves the hand empty and then goes back, so the switch to the first cell is a real change
  // that the server has to report.
  ann.press(ButtonHotbar2);
  auto emptyHand = ann.toldWhere(EventKind::Inventory, [](const EventMessage& e) { return e.inventory.equipped.title.empty(); });
  ASSERT_TRUE(emptyHand) << "the empty second cell empties the hand";
  ann.press(ButtonHotbar1);
  EXPECT_TRUE(ann.toldWhere(EventKind::Inventory, [](const EventMessage& e) { return e.inventory.equipped.title == "Pistol"; }));
  ann.leave();
  std::this_thread::sleep_for(300ms);
  // The record holds a general item pointer. The cast gives null if what was saved is not a
  // firearm, and the assertion stops there before the magazine is read.
  auto saved = std::dynamic_pointer_cast<FirearmItemData>(playerRecord("Ann")->equippedItem);
  ASSERT_TRUE(saved && saved->magItem);
  EXPECT_EQ(saved->magItem->currentAmmo, 11) << "and its file keeps the round fired";
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait(), 0);
}

TEST_F(Server, AClientsPlayerThatDiesOnTheServerIsToldSoAndIsResetOrRevivedAsItAsks) {
  // Parched and at death's door: the first thirst tick kills each of them.
  for (const char* name : {"Ann", "Bob"}) {
    SaveData dying = carryingPlayer();
    dying.health = 1;
    dying.thirst = 0;
    PlayerFiles::save(world, name, dying);
  }
  ServerProcess server(world, data.path);
  std::uint16_t port = server.waitListening();
  ASSERT_NE(port, 0);
  TestClient ann(port), bob(port);
  ASSERT_TRUE(ann.join("Ann"));
  ASSERT_TRUE(bob.join("Bob"));
  // Allows 20 s because the death waits for the server's own thirst tick; nothing the clients send
  // brings it about.
  EXPECT_TRUE(ann.told(EventKind::Died, 20s));
  EXPECT_TRUE(bob.told(EventKind::Died, 20s));

  // The client asks and the server answers with an event of the same kind, followed by the new
  // inventory. The test reads them in that order.
  ann.send(EventMessage{EventKind::Reset});
  EXPECT_TRUE(ann.told(EventKind::Reset));
  auto fresh = ann.told(EventKind::Inventory);
  ASSERT_TRUE(fresh) << "a reset player carries nothing";
  EXPECT_TRUE(fresh->inventory.backpack.empty());
  EXPECT_TRUE(fresh->inventory.equipped.title.empty());
  bob.send(EventMessage{EventKind::Revived});
  EXPECT_TRUE(bob.told(EventKind::Revived));
  // Sent to a living player to show that asking twice changes nothing: the health of 50 and the
  // backpack are checked after this.
  bob.send(EventMessage{EventKind::Revived});  // alive: nothing to revive
  ann.leave();
  bob.leave();
  std::this_thread::sleep_for(300ms);

  auto reset = playerRecord("Ann");
  // A reset fills health to 100 and empties the backpack, whereas Bob's revival below gives 50 and
  // keeps his water, so the two cannot be mixed up.
  EXPECT_EQ(reset->health, 100);
  EXPECT_EQ(reset->thirst, 100);
  EXPECT_TRUE(reset->inventoryItems->empty());
  auto revived = playerRecord("Bob");
  EXPECT_EQ(revived->health, 50);
  EXPECT_EQ(titles(netInventoryOf(*revived).backpack), std::vector<std::string>{"Water Bottle"}) << "a revived player keeps its things";
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait(), 0);
}

TEST_F(Server, AClientsBedIsItsOwnKeptInItsFileAndItsResetWakesThere) {
  {
    // Where the server puts a new player.
    ServerProcess server(world, data.path);
    std::uint16_t port = server.waitListening();
    ASSERT_NE(port, 0);
    TestClient ann(port);
    ASSERT_TRUE(ann.join("Ann"));
    // Plays a second without steering, so that the place saved on leaving is where a new player
    // ends up.
    ann.play(1, {});
    ann.leave();
    std::this_thread::sleep_for(300ms);
    server.signal(SIGTERM);
    // The server must be gone before the world file is edited, as it saves its own picture of the
    // world when it stops.
    ASSERT_EQ(server.wait(), 0);
  }
  // A bed a step ahead of it (a yaw of 0 faces +z).
  auto saved = SerializationManager::Load(world);
  ASSERT_TRUE(saved);
  auto bed = std::make_shared<SpawnerStructureData>();
  bed->buildItem = itemRecord("bed-1", "Bed", "BuildItem");
  // Placed relative to where Ann was saved, since the spawn point is the server's choice and is
  // not known beforehand.
  bed->position = playerRecord("Ann")->playerPosition + Vec3{0, 0, 1.5f};
  bed->health = 200;
  saved->builtStructures->push_back(bed);
  ASSERT_TRUE(SerializationManager::save(world, *saved));

  ServerProcess server(world, data.path);
  std::uint16_t port = server.waitListening();
  ASSERT_NE(port, 0);
  {
    TestClient ann(port);
    ASSERT_TRUE(ann.join("Ann"));
    ann.play(0.5f, {.pitch = -40});  // down at the bed
    // The button is down only in this stretch, with frames before and after it that look the same
    // way without it, so the server sees one press with a clear start and end.
    ann.play(0.3f, {.pitch = -40, .buttons = ButtonInteract});
    ann.play(0.2f, {.pitch = -40});
    ann.leave();
  }
  std::this_thread::sleep_for(300ms);
  auto claim = BedScript::claimIn(*playerRecord("Ann"));
  ASSERT_TRUE(claim) << "the claim is in the player's file";
  // The claim is stored as a position, and it has to match the bed to within 0.1 to be recognised
  // as this one.
  EXPECT_NEAR(Vec3::distance(*claim, bed->position), 0, 0.1f);

  // Parched and at death's door, it dies and is reset: at its bed, which is still its own.
  auto dying = playerRecord("Ann");
  dying->health = 1;
  dying->thirst = 0;
  PlayerFiles::save(world, "Ann", *dying);
  {
    TestClient ann(port);
    ASSERT_TRUE(ann.join("Ann"));
    ASSERT_TRUE(ann.told(EventKind::Died, 20s));
    ann.send(EventMessage{EventKind::Reset});
    ASSERT_TRUE(ann.told(EventKind::Reset));
    // Half a second of play after the reset, so the position saved on leaving is that of the
    // player who woke up.
    ann.play(0.5f, {});
    ann.leave();
  }
  std::this_thread::sleep_for(300ms);
  auto reset = playerRecord("Ann");
  EXPECT_NEAR(Vec3::distance(reset->playerPosition, bed->position), 0, 1.5f) << "woke at its bed";
  EXPECT_TRUE(BedScript::claimIn(*reset));
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait(), 0);
  // Loaded after the server has stopped, so this is its final save of the world.
  auto after = SerializationManager::Load(world);
  ASSERT_TRUE(after);
  for (const auto& built : *after->builtStructures)
    if (auto claimed = std::dynamic_pointer_cast<SpawnerStructureData>(built)) {
      // The claim lives in Ann's file alone. Were the flag set in the world file, the bed would
      // count as taken by the world's own player.
      EXPECT_FALSE(claimed->takenByPlayer) << "the world's own player has no claim on a client's bed";
    }
}
