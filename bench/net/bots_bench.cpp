#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "app/ashgrove/register.h"
#include "engine/app/application.h"
#include "engine/app/preferences.h"
#include "engine/assets/catalogue.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/net/net_host.h"
#include "engine/net/net_relay.h"
#include "engine/scene/scene_manager.h"
#include "game/net/content_hash.h"
#include "game/net/coop_server.h"
#include "game/net/player_files.h"
#include "game/persistence/scene/enter_world.h"
#include "game/player/player_controller.h"
#include "game/zombies/zombie_brain.h"
#include "support/scratch_folder.h"

// The co-op server in this process with 8 scripted bot clients, each over its own network host on the
// loopback interface, among 50 awake zombies in the town: the server's frame (its thread's CPU time for
// reading the clients, the game's frame and its own upkeep; the bots' work is not counted), and the bytes
// each bot receives and sends, with IP's and UDP's headers. Arg 1 puts a relay with 100 ms each way and
// 2% loss each way between the bots and the server. The loop runs at the server's 60 ticks a second.

namespace {

using engine::net::NetEvent;
using engine::net::NetHost;

constexpr int botCount = 8, zombieCount = 50;
constexpr float tickSeconds = 1.0f / 60.0f;
constexpr const char* world = "BenchCoop";
constexpr Vec3 townSpot{40, 23.05f, 8};
constexpr std::uint64_t ipAndUdpHeaderBytes = 28;
constexpr float interestReach = 64;  // what a client is sent beyond its awake regions

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void sendTo(NetHost& host, engine::net::PeerId peer, engine::net::Channel channel, const NetMessage& message) {
  std::string bytes = encodeMessage(message);
  host.send(peer, channel, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// A client that joins, walks a circle with a jump now and then, sends its 4 newest frames each tick and
// acknowledges every snapshot.
class Bot {
 public:
  Bot(std::string name, std::uint16_t port, float startYaw) : name_(std::move(name)), yaw_(startYaw) {
    std::string error;
    host_ = NetHost::connect("127.0.0.1", port, {}, error);
  }

  void step() {
    if (!host_) return;
    while (auto e = host_->service(0)) {
      if (e->kind == NetEvent::Kind::Connected) {
        server_ = e->peer;
        sendTo(*host_, server_, engine::net::Channel::Reliable, HelloMessage{protocolVersion, contentHash(), name_});
      } else if (e->kind == NetEvent::Kind::Disconnected) {
        gone_ = true;
      } else {
        std::string why;
        auto message = decodeMessage(e->data, why);
        if (!message) continue;
        if (std::holds_alternative<WelcomeMessage>(*message)) welcomed_ = true;
        if (auto* snapshot = std::get_if<SnapshotMessage>(&*message)) {
          ++snapshots_;
          sendTo(*host_, server_, engine::net::Channel::Unreliable, AckMessage{snapshot->tick});
        }
      }
    }
    if (!welcomed_ || gone_) return;
    yaw_ = std::fmod(yaw_ + 0.5f, 360.0f);
    std::uint16_t buttons = ++sequence_ % 180 == 0 ? ButtonJump : 0;
    frames_.push_back({.sequence = sequence_, .frameTime = tickSeconds, .moveY = 1, .yaw = yaw_, .buttons = buttons});
    if (frames_.size() > maxInputFrames) frames_.pop_front();
    sendTo(*host_, server_, engine::net::Channel::Unreliable, InputMessage{{frames_.begin(), frames_.end()}});
    host_->service(0);
  }
  void leave() {
    if (host_ && !gone_) host_->disconnect(server_, 0);
  }

  bool playing() const { return welcomed_ && !gone_; }
  std::uint64_t snapshots() const { return snapshots_; }
  NetHost::Traffic traffic() const { return host_ ? host_->traffic() : NetHost::Traffic{}; }

 private:
  std::string name_;
  std::unique_ptr<NetHost> host_;
  engine::net::PeerId server_ = 0;
  bool welcomed_ = false, gone_ = false;
  float yaw_;
  std::uint32_t sequence_ = 0;
  std::deque<InputFrame> frames_;
  std::uint64_t snapshots_ = 0;
};

std::string botName(int i) { return "Bot " + std::to_string(i + 1); }

// The bots' players start in the town, a couple of metres apart.
void placeBots() {
  for (int i = 0; i < botCount; ++i) {
    SaveData record;
    record.playerPosition = townSpot + Vec3{static_cast<float>(i % 4) * 2.5f, 0, static_cast<float>(i / 4) * 2.5f};
    PlayerFiles::save(world, botName(i), record);
  }
}

// The zombies awake within `reach` of the town's spot.
std::vector<ZombieBrain*> zombiesNear(engine::Runtime& rt, float reach) {
  std::vector<ZombieBrain*> near;
  for (ZombieBrain* z : rt.findAll<ZombieBrain>())
    if (z->enabled() && Vec3::distance(z->object().position(), townSpot) < reach) near.push_back(z);
  return near;
}

// The town's own zombies topped up to `zombieCount`, each after the nearest player.
void wakeZombies(engine::Runtime& rt) {
  engine::Object& zombie = engine::AssetCatalogue::get().templateAt("Templates/Zombies/Zombie");
  for (auto i = zombiesNear(rt, interestReach).size(); i < zombieCount; ++i) {
    float angle = static_cast<float>(i) * 2.39996f, radius = 15 + std::sqrt(static_cast<float>(i)) * 2;
    engine::instantiate(zombie, townSpot + Vec3{std::cos(angle) * radius, 0.5f, std::sin(angle) * radius}, Quat::identity());
  }
  rt.frame(tickSeconds);
  std::vector<playerController*> players = rt.findAll<playerController>();
  for (ZombieBrain* z : zombiesNear(rt, interestReach)) {
    playerController* nearest = nullptr;
    for (playerController* p : players)
      if (!nearest || Vec3::distance(p->object().position(), z->object().position()) <
                          Vec3::distance(nearest->object().position(), z->object().position()))
        nearest = p;
    if (nearest) z->setTarget(&nearest->object());
  }
}

void BM_ServerWith8BotsAnd50Zombies(benchmark::State& state) {
  const bool lossy = state.range(0) == 1;
  engine::Log::setEchoToStderr(false);
  std::string folder = bench_support::scratchFolder("ashgrove-net-bench");
  engine::Application::setPersistentDataPath(folder);
  engine::Preferences::reload();
  engine::NavMesh::setCacheFolder(folder + "/cache/navmesh");
  engine::Runtime rt;
  static bool registered = (registerTypes(), true);
  (void)registered;
  auto& scenes = rt.service<engine::SceneManager>();
  scenes.registerSceneFile(1, gameSceneName, "Scenes/Game");
  if (!enterWorld(world)) return state.SkipWithError("the bench world cannot be made");
  SaveData::current()->timeOfDay = 12;
  placeBots();

  CoopServerSettings settings;
  settings.world = world;
  settings.port = 0;
  settings.contentHash = contentHash();
  CoopServer server(std::move(settings));
  std::string error;
  if (!server.listen(error)) return state.SkipWithError(error.c_str());
  scenes.loadScene(gameSceneName);
  rt.frame(tickSeconds);
  server.takeScene();
  for (int i = 0; i < 1200 && !server.sceneReady(); ++i) rt.frame(tickSeconds);
  if (!server.sceneReady()) return state.SkipWithError("the world did not load");

  std::unique_ptr<engine::net::NetRelay> relay;
  std::uint16_t port = server.port();
  if (lossy) {
    engine::net::NetConditions conditions;
    conditions.oneWayDelayMs = 100;
    conditions.lossRatio = 0.02;
    relay = engine::net::NetRelay::start(port, conditions, error);
    if (!relay) return state.SkipWithError(error.c_str());
    port = relay->port();
  }
  std::vector<std::unique_ptr<Bot>> bots;
  for (int i = 0; i < botCount; ++i) bots.push_back(std::make_unique<Bot>(botName(i), port, static_cast<float>(i) * 45));

  auto next = std::chrono::steady_clock::now();
  // One tick: the bots (not counted), then the server's frame, then the rest of the tick waited out.
  auto tick = [&]() -> double {
    for (auto& bot : bots) bot->step();
    for (playerController* p : rt.findAll<playerController>()) p->heal(playerController::maxStat);
    double began = threadSeconds();
    server.service(0);
    rt.frame(tickSeconds);
    server.update(tickSeconds);
    double spent = threadSeconds() - began;
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(tickSeconds));
    std::this_thread::sleep_until(next);
    return spent;
  };
  auto playing = [&] {
    int n = 0;
    for (auto& bot : bots) n += bot->playing() ? 1 : 0;
    return n;
  };
  for (int i = 0; i < 600 && playing() < botCount; ++i) tick();
  if (playing() < botCount) return state.SkipWithError("not every bot was welcomed");
  wakeZombies(rt);
  for (int i = 0; i < 180; ++i) tick();  // the zombies close in

  std::vector<NetHost::Traffic> before;
  for (auto& bot : bots) before.push_back(bot->traffic());
  // How far the players walked on the server, tick by tick, across the ground.
  std::unordered_map<const playerController*, Vec3> lastAt;
  double walked = 0;
  auto trackPlayers = [&] {
    for (playerController* p : rt.findAll<playerController>()) {
      Vec3 at = p->object().position();
      if (auto was = lastAt.find(p); was != lastAt.end()) walked += std::hypot(at.x - was->second.x, at.z - was->second.z);
      lastAt[p] = at;
    }
  };
  trackPlayers();
  auto began = std::chrono::steady_clock::now();
  for (auto _ : state) {
    state.SetIterationTime(tick());
    trackPlayers();
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  double down = 0, up = 0, snapshots = 0;
  for (int i = 0; i < botCount; ++i) {
    NetHost::Traffic after = bots[i]->traffic();
    down += static_cast<double>(after.bytesReceived - before[i].bytesReceived +
                                ipAndUdpHeaderBytes * (after.datagramsReceived - before[i].datagramsReceived));
    up += static_cast<double>(after.bytesSent - before[i].bytesSent +
                              ipAndUdpHeaderBytes * (after.datagramsSent - before[i].datagramsSent));
    snapshots += static_cast<double>(bots[i]->snapshots());
  }
  state.counters["metres_walked_per_player"] = walked / botCount;
  state.counters["down_kbit_per_s_per_client"] = down * 8 / 1000 / seconds / botCount;
  state.counters["up_kbit_per_s_per_client"] = up * 8 / 1000 / seconds / botCount;
  state.counters["bots_playing"] = playing();
  state.counters["zombies_near"] = static_cast<double>(zombiesNear(rt, interestReach).size());
  state.counters["zombies_awake"] = static_cast<double>(zombiesNear(rt, 1e6f).size());
  state.counters["snapshots_per_client"] = snapshots / botCount;
  for (auto& bot : bots) bot->leave();
  for (int i = 0; i < 30; ++i) tick();
  server.shutdown();
}
BENCHMARK(BM_ServerWith8BotsAnd50Zombies)->Arg(0)->Arg(1)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
