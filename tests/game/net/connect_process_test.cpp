// `ashgrove --connect` as a player or a script starts it, against a server stub in this process.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "engine/core/content.h"
#include "engine/net/password_key.h"
#include "game/net/content_hash.h"
#include "game/net/player_files.h"
#include "support/player_records.h"
#include "support/process.h"
#include "support/server_process.h"
#include "support/stub_server.h"
#include "support/temp_dir.h"

namespace {

using namespace testing_support;
using engine::net::PasswordKey;

// The tests compare the client's report with these fields, such as player 7 and the time of day
// 13.5, so they follow a change made here.
const WelcomeMessage welcome{7, "Ashgrove Valley", 1200, 13.5f, 20};


// Runs the real executable as a child and judges it from outside, by exit code, output and the
// report it writes. Each test gets a new fixture and so a fresh data folder, which keeps saves and
// reports of one test out of the next.
class Connect : public ::testing::Test {
 protected:
  // Blocks until the client has exited, so whatever answers it has to run beside this call. A
  // folder given replaces the fixture's own, which two clients running at once need. The flags are
  // pasted in as they are, so quoting is up to the caller.
  Outcome join(std::uint16_t port, const std::string& flags = "", const std::string& name = "Ada",
               const std::string& folder = "") {
    return run(std::string(ASHGROVE_EXE) + " --headless --data-dir " + (folder.empty() ? data.path : folder) +
               " --connect 127.0.0.1:" + std::to_string(port) + " --name " + name + " " + flags);
  }
  // A missing or empty report makes the parse throw, which fails the test there instead of giving
  // empty values to compare.
  nlohmann::json report(const std::string& file = "") {
    std::ifstream in(file.empty() ? data.path + "/report.json" : file);
    return nlohmann::json::parse(in);
  }
  TempDir data;
};

}  // namespace

TEST_F(Connect, AWelcomedClientReportsItsPlayerAndWorldAndHelloCarriesTheContentAsTheServerHashesIt) {
  ServedStub server([](StubServer& s, PeerId peer, const NetMessage& m) {
    if (std::holds_alternative<HelloMessage>(m)) s.send(peer, welcome);
  });
  Outcome out = join(server.port(), "--frames 20 --report " + data.path + "/report.json");
  // The stub is stopped before its messages are read, so that nothing is still being added to
  // them.
  server.stop();
  ASSERT_EQ(out.exitCode, 0) << out.output;
  EXPECT_NE(out.output.find("Joined the world \"Ashgrove Valley\" as player 7"), std::string::npos) << out.output;
  nlohmann::json connection = report()["connection"];
  EXPECT_EQ(connection["state"], "connected");
  EXPECT_EQ(connection["player_id"], 7);
  EXPECT_EQ(connection["world"], "Ashgrove Valley");
  EXPECT_EQ(connection["server"], "127.0.0.1:" + std::to_string(server.port()));

  auto hellos = server.stub().all<HelloMessage>();
  ASSERT_EQ(hellos.size(), 1u);
  EXPECT_EQ(hellos[0].name, "Ada");
  // The hash is worked out again in this process, which must first be pointed at the content
  // folder. Equal hashes show that client and server would agree about the same files.
  engine::Content::setRoot(ASHGROVE_CONTENT);
  EXPECT_EQ(hellos[0].contentHash, contentHash());
}

TEST_F(Connect, ARefusalOrALostConnectionEndsTheRunWithTheReasonAndStatus1) {
  ServedStub refusing([](StubServer& s, PeerId peer, const NetMessage& m) {
    if (!std::holds_alternative<HelloMessage>(m)) return;
    s.send(peer, RefusedMessage{RefusalReason::Full});
    s.host->disconnect(peer, 0);
  });
  // No frame count is given here or for the lost connection below: the run has to end because of
  // the connection, not because its frames are used up.
  Outcome refused = join(refusing.port(), "--report " + data.path + "/report.json");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("ashgrove: The server is full\n"), std::string::npos) << refused.output;
  EXPECT_EQ(report()["connection"]["state"], "refused");

  // The welcome comes first this time, so the same disconnect counts as a loss and not as a
  // refusal.
  ServedStub dropping([](StubServer& s, PeerId peer, const NetMessage& m) {
    if (!std::holds_alternative<HelloMessage>(m)) return;
    s.send(peer, welcome);
    s.host->disconnect(peer, 0);
  });
  Outcome lost = join(dropping.port());
  EXPECT_EQ(lost.exitCode, 1);
  EXPECT_NE(lost.output.find("ashgrove: Connection lost\n"), std::string::npos) << lost.output;
}

TEST_F(Connect, ThePasswordComesFromAFileOnlyItsOwnerReads) {
  const engine::net::PasswordSalt salt = PasswordKey::randomSalt();
  const engine::net::ChallengeNonce nonce = PasswordKey::randomNonce();
  std::string error;
  const auto key = PasswordKey::derive("correct horse", salt, error);
  ASSERT_TRUE(key) << error;
  // The handler refers to salt, nonce and key in the test's scope, so they are declared before the
  // server and outlive it. Both answers to the proof are wrapped as NetMessage because the two
  // branches of a conditional need one common type.
  ServedStub server([&](StubServer& s, PeerId peer, const NetMessage& m) {
    if (std::holds_alternative<HelloMessage>(m)) s.send(peer, ChallengeMessage{salt, nonce});
    if (auto* proof = std::get_if<ProofMessage>(&m))
      s.send(peer, key->accepts(nonce, proof->proof) ? NetMessage(welcome) : NetMessage(RefusedMessage{RefusalReason::Password}));
  });
  const std::string file = data.path + "/password";
  // The file ends in a newline while the server's key is made from the words alone. The client is
  // welcomed below only if it leaves the line end out of the password.
  std::ofstream(file) << "correct horse\n";
  ::chmod(file.c_str(), 0644);
  // Mode 0644 lets group and others read, so the client must stop with status 1 even though the
  // password inside is right. The same file is accepted once its mode is 0600.
  Outcome open = join(server.port(), "--password-file " + file);
  EXPECT_EQ(open.exitCode, 1);
  EXPECT_NE(open.output.find("has mode 0644 and may be read by others"), std::string::npos) << open.output;

  ::chmod(file.c_str(), 0600);
  Outcome right = join(server.port(), "--frames 20 --password-file " + file);
  EXPECT_EQ(right.exitCode, 0) << right.output;
  EXPECT_EQ(right.output.find("correct horse"), std::string::npos) << "the password is never logged";
}

// Status 2 marks a command line that cannot be used, as against status 1 for a connection that was
// refused or lost.
TEST_F(Connect, ABadAddressOrNameIsRefusedBeforeAnythingStarts) {
  const struct {
    const char* flags;
    const char* message;
  } cases[] = {
      {"--connect host:70000 --name Ada", "--connect: the port \"70000\" is not a number from 1 to 65535"},
      {"--connect 'bad host' --name Ada", "--connect: \"bad host\" is neither a host name nor an IP address"},
      {"--connect host", "--connect HOST[:PORT] and --name NAME go together"},
      {"--connect host --name ''", "--name expects 1 to 24 characters, without control characters"},
      {"--connect host --name Ada --world Mine", "--connect plays the server's world"},
      {"--password-file f", "--password-file is the password of a server to --connect to"},
  };
  for (const auto& c : cases) {
    // The command is built here and not by join(), which adds a valid address and a name of its
    // own and would hide the flags under test.
    Outcome out = run(std::string(ASHGROVE_EXE) + " --headless --data-dir " + data.path + " " + c.flags);
    EXPECT_EQ(out.exitCode, 2) << c.flags;
    EXPECT_NE(out.output.find(c.message), std::string::npos) << c.flags << ": " << out.output;
  }
}

TEST_F(Connect, AfterTheWelcomeTheClientPlaysTheServersWorldWhereTheServerPutsItAndMakesAndSavesNothing) {
  HoldingServer server(welcome, HoldingServer::byTheFirstSpawn);
  const std::string script = data.path + "/walk.txt";
  // W held long, as the player is placed only once the world is built and the first snapshot is in,
  // which a busy machine makes later
  std::ofstream(script) << "200 press W\n370 release W\n";
  // The script lets go of W at frame 370 of 400, which leaves 30 frames for the client's predicted
  // steps to be corrected before the report is made.
  Outcome out = join(server.port(), "--frames 400 --input-script " + script + " --report " + data.path + "/report.json");
  const StubServer& stub = server.stop();
  ASSERT_EQ(out.exitCode, 0) << out.output;
  nlohmann::json r = report();
  EXPECT_EQ(r["scene"], "Game");
  EXPECT_EQ(r["world"], "Ashgrove Valley");
  // The clock runs on while the client plays, so the hour may differ by up to one from the 13.5 of
  // the welcome.
  EXPECT_NEAR(r["time_of_day"].get<float>(), welcome.timeOfDay, 1) << "the day goes on from the server's hour";
  EXPECT_EQ(r["zombies"]["total"], 0) << "zombies are the server's to make";
  EXPECT_EQ(r["vehicles"], 0);
  ASSERT_TRUE(r["player"].is_object()) << r;
  nlohmann::json connection = r["connection"];
  EXPECT_EQ(connection["state"], "connected");
  EXPECT_GT(connection["snapshot_tick"].get<int>(), 0);
  ASSERT_TRUE(connection["position"].is_array()) << connection;
  const Vec3 at = HoldingServer::byTheFirstSpawn;
  const float expected[] = {at.x, at.y, at.z};
  // W was held, yet both the position from the server and the player in the scene must be at the
  // spawn: where the two disagree, the server's placing wins over the client's own steps.
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(connection["position"][axis].get<float>(), expected[axis], 0.1f) << axis;
    EXPECT_NEAR(r["player"]["position"][axis].get<float>(), expected[axis], 0.1f) << axis;
  }
  EXPECT_TRUE(connection["reconciliation_error"].is_number());

  // Its inputs went to the server, numbered, W as a step forward, and nothing of the world was written here.
  auto inputs = stub.all<InputMessage>();
  // Asserted first because back() on an empty list is undefined.
  ASSERT_FALSE(inputs.empty());
  EXPECT_GT(inputs.back().frames.back().sequence, 100u);
  EXPECT_TRUE(std::any_of(inputs.begin(), inputs.end(), [](const InputMessage& m) { return m.frames.back().moveY == 1; }));
  // The folder may exist as long as it is empty; a file in it would mean that the client had saved
  // a world that is the server's. The locks are held to the same rule.
  EXPECT_FALSE(std::filesystem::exists(data.path + "/savegame") && !std::filesystem::is_empty(data.path + "/savegame"));
  EXPECT_FALSE(std::filesystem::exists(data.path + "/locks") && !std::filesystem::is_empty(data.path + "/locks"));
  EXPECT_EQ(out.output.find("Saved the world"), std::string::npos) << out.output;
}

TEST_F(Connect, AConnectionLostInTheWorldEndsAHeadlessRunWithTheReason) {
  HoldingServer server(welcome, HoldingServer::byTheFirstSpawn, 100);
  // The 20000 frames are only an upper bound. The report must show fewer, which proves that the
  // loss ended the run and not the count.
  Outcome out = join(server.port(), "--frames 20000 --report " + data.path + "/report.json");
  server.stop();
  EXPECT_EQ(out.exitCode, 1);
  EXPECT_NE(out.output.find("ashgrove: Connection lost\n"), std::string::npos) << out.output;
  nlohmann::json r = report();
  EXPECT_EQ(r["scene"], "Game");
  EXPECT_EQ(r["connection"]["state"], "lost");
  EXPECT_LT(r["frames"].get<int>(), 20000);
  EXPECT_TRUE(r["player"].is_object()) << "lost in the world, not on its way there";
}

// The real server, started as its operator would: the client is welcomed into its world and told what its
// player carries there.
TEST_F(Connect, TheServerWelcomesTheClientIntoItsWorldAndTellsItItsInventory) {
  TempDir serverData;
  // Sets the data path of this process to the server's folder, so that PlayerFiles writes the
  // record where the server will look. The record is written before the server starts, so it is
  // there when Ada joins.
  engine::Application::setPersistentDataPath(serverData.path);
  SaveData ada;
  auto water = std::make_shared<itemData>();
  water->id = "water-1";
  water->title = "Water Bottle";
  water->type = "ConsumableItem";
  ada.inventoryItems = ItemList{water};
  PlayerFiles::save("Shared", "Ada", ada);
  ServerProcess server("Shared", serverData.path);
  std::uint16_t port = server.waitListening();
  ASSERT_NE(port, 0) << "the server did not start";

  Outcome out = join(port, "--frames 60 --report " + data.path + "/report.json");
  ASSERT_EQ(out.exitCode, 0) << out.output;
  nlohmann::json connection = report()["connection"];
  EXPECT_EQ(connection["state"], "connected") << connection;
  EXPECT_EQ(connection["world"], "Shared");
  // The server picks the number, so the test asks just for one that is not zero. The type is
  // checked first, as a report without an id would otherwise pass as different from zero.
  EXPECT_TRUE(connection["player_id"].is_number() && connection["player_id"] != 0) << connection;
  EXPECT_EQ(connection["inventory"]["backpack"], nlohmann::json::array({"Water Bottle"})) << connection;
  EXPECT_EQ(connection["inventory"]["equipped"], nullptr) << connection;
}

namespace {

// Expects an array of at least three numbers in the order x, y, z; callers check that a position
// is there or let the failed access end the test.
Vec3 vec(const nlohmann::json& at) { return {at[0].get<float>(), at[1].get<float>(), at[2].get<float>()}; }

}  // namespace

TEST_F(Connect, AClientWalkingByAScriptEndsWhereTheServerHasItsPlayer) {
  TempDir serverData;
  ServerProcess server("Shared", serverData.path);
  std::uint16_t port = server.waitListening();
  ASSERT_NE(port, 0) << "the server did not start";
  // From here on PlayerFiles in this process names the server's files, so path() and load() below
  // see what the server writes.
  engine::Application::setPersistentDataPath(serverData.path);
  const std::string record = PlayerFiles::path("Shared", "Ada");
  // Where the client ends and where the server, once it has let the player go, recorded it.
  auto play = [&](const std::string& script) -> std::pair<Vec3, Vec3> {
    // Removing the old record first means that a file found afterwards comes from this visit.
    // Without it the second run could be compared with the place saved by the first.
    std::filesystem::remove(record);
    const std::string file = data.path + "/script.txt";
    std::ofstream(file) << script;
    Outcome out = join(port, "--frames 420 --input-script " + file + " --report " + data.path + "/report.json");
    EXPECT_EQ(out.exitCode, 0) << out.output;
    nlohmann::json at = report()["connection"]["position"];
    // The server writes the record some time after the client has exited, so the file is polled
    // for up to 200 times 50 ms, ten seconds in all.
    for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!at.is_array() || !std::filesystem::exists(record)) {
      // ASSERT macros return nothing and cannot be used in a lambda that returns a pair, hence the
      // recorded failure and an early return.
      ADD_FAILURE() << "no position from the client or no record from the server\n" << out.output;
      return {};
    }
    return {vec(at), PlayerFiles::load("Shared", "Ada")->playerPosition};
  };
  // An empty script gives the place where a player stands who does nothing, the reference for how
  // far the second run walked.
  auto [stood, stoodOnServer] = play("");
  EXPECT_LT(Vec3::distance(stood, stoodOnServer), 0.1f);
  // Forward for two seconds once in the world, a second aside, then still while the server catches up.
  auto [walked, walkedOnServer] = play("200 press W\n320 release W\n320 press D\n380 release D\n");
  EXPECT_GT(Vec3::distance(walked, stood), 5.0f) << "the player walked";
  EXPECT_LT(Vec3::distance(walked, walkedOnServer), 0.1f);
}

TEST_F(Connect, AClientSeesAnotherByNameWhereThatOneHasWalkedTo) {
  // The clients run at the same time, so Bea gets a data folder of her own.
  TempDir serverData, beaData;
  // Two players last seen a few metres apart in the town, so each is in the other's view.
  const Vec3 ada = HoldingServer::byTheFirstSpawn;
  placePlayers(serverData.path, "Shared", {{"Ada", ada}, {"Bea", ada + Vec3{3, 0, 0}}});
  ServerProcess server("Shared", serverData.path);
  std::uint16_t port = server.waitListening();
  ASSERT_NE(port, 0) << "the server did not start";

  // Ada walks, then stands until well after Bea, who watches, has made her report and gone.
  const std::string walk = data.path + "/walk.txt", adaReport = data.path + "/ada.json", beaReport = beaData.path + "/bea.json";
  std::ofstream(walk) << "200 press W\n300 release W\n";
  // Ada's run blocks, so it goes to another thread while Bea's runs on this one. The lambda refers
  // to locals of the test; get() waits for it before any of them go.
  auto walker = std::async(std::launch::async, [&] {
    return join(port, "--frames 900 --input-script " + walk + " --report " + adaReport, "Ada");
  });
  Outcome watcher = join(port, "--frames 520 --report " + beaReport, "Bea", beaData.path);
  Outcome walked = walker.get();
  ASSERT_EQ(walked.exitCode, 0) << walked.output;
  ASSERT_EQ(watcher.exitCode, 0) << watcher.output;

  nlohmann::json seen = report(beaReport)["connection"]["others"]["players"];
  ASSERT_EQ(seen.size(), 1u) << seen;
  EXPECT_EQ(seen[0]["name"], "Ada");
  // Ada stops at frame 300 and reports at 900, while Bea reports at 520. Ada's last position can
  // therefore stand for the one Bea saw, provided the two started at about the same time.
  const Vec3 adaAt = vec(report(adaReport)["connection"]["position"]);
  EXPECT_GT(Vec3::distance(adaAt, ada), 3.0f) << "Ada walked";
  EXPECT_LT(Vec3::distance(vec(seen[0]["position"]), adaAt), 0.5f) << "Bea sees Ada where Ada has got to";
}
