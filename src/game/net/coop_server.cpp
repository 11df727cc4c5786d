/*
 * Runs the network side of a hosted world: service turns transport events into clients and
 * messages, and update then moves the session on by a frame. A peer goes from its Hello, through a
 * challenge when a password is set, to welcome, which loads its record, spawns its body and starts
 * its life; leave saves and undoes this. listen must succeed before anything is sent, and
 * takeScene must run before a player is welcomed, since spawnPlayer builds bodies in the room it
 * makes.
 */
#include "game/net/coop_server.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "common/random.h"
#include "engine/assets/catalogue.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/net/input_queue.h"
#include "game/net/player_files.h"
#include "game/net/player_life.h"
#include "game/net/server_limits.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/persistence/serialization_manager.h"
#include "game/player/local_parts.h"
#include "game/player/player_controller.h"
#include "game/player/player_movement_handler.h"
#include "game/player/spawn_handler.h"
#include "game/world/envoirnment_controller.h"
#include "game/world/regions/region_manager.h"

using engine::net::Channel;
using engine::net::PeerId;

// One connected peer, from its Connected event until leave takes it out of clients_. It is held by
// pointer, so its address stays put while clients_ grows or shrinks; the callbacks given to life
// refer to it.
struct CoopServer::Client {
  PeerId peer = 0;
  std::string name;
  bool host = false;
  bool welcomed = false;
  std::optional<engine::net::ChallengeNonce> nonce;  // sent, the proof not yet answered
  std::optional<double> refuseAt;                    // a wrong proof's refusal, due then
  std::optional<double> welcomeBy;                   // let go when not welcomed by then
  AskGuard guard;
  std::uint32_t playerId = 0;
  engine::Ref<playerController> player;
  std::shared_ptr<SaveData> record;
  InputQueue inputs;
  std::optional<PlayerLife> life;
};

namespace {

std::string shown(const std::string& name) { return SerializationManager::printableName(name); }

// Rates and delays are of real time: a server running behind, then catching up, must neither read its
// clients as faster nor answer them sooner.
double wallSeconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

const char* refusalText(RefusalReason reason) {
  switch (reason) {
    case RefusalReason::Version: return "another protocol version";
    case RefusalReason::Content: return "other content";
    case RefusalReason::NameInUse: return "the name is in play";
    case RefusalReason::Full: return "the server is full";
    case RefusalReason::Password: return "a wrong password";
    case RefusalReason::Flooding: return "flooding";
  }
  return "";
}

}  // namespace

CoopServer::CoopServer(CoopServerSettings settings) : settings_(std::move(settings)) {}

// Defined here because destroying clients_ needs the whole Client type, which the header only
// declares.
CoopServer::~CoopServer() = default;

bool CoopServer::listen(std::string& error) {
  host_ = engine::net::NetHost::listen("0.0.0.0", settings_.port, serverHostLimits(settings_.maxPlayers), error);
  return host_ != nullptr;
}

std::uint16_t CoopServer::port() const { return host_ ? host_->port() : 0; }

void CoopServer::takeScene() {
  engine::Runtime& runtime = engine::Runtime::current();
  if (SpawnHandler* spawner = SpawnHandler::instance.get()) {
    spawnPoints_ = spawner->mapSpawnPoints;
    engine::destroy(spawner);
  }
  engine::Object* room = runtime.create("Arriving players");
  // Inactive before a body is put in it, or the body would wake with its local parts still on.
  room->setActive(false);
  waitingRoom_ = room;
  // The first read of the scene finds every kind's templates and objects: done now, not as the first
  // player arrives.
  replication_.warmUp();
}

bool CoopServer::sceneReady() const { return SaveLoadManager::instance && !SaveLoadManager::instance->isWaitingForPrewarm; }

std::size_t CoopServer::playerCount() const {
  return static_cast<std::size_t>(std::count_if(clients_.begin(), clients_.end(), [](const auto& c) { return c->welcomed; }));
}

CoopServer::Client* CoopServer::find(PeerId peer) {
  for (auto& c : clients_)
    if (c->peer == peer) return c.get();
  return nullptr;
}

bool CoopServer::nameInUse(const std::string& name) const {
  return std::any_of(clients_.begin(), clients_.end(), [&](const auto& c) { return c->welcomed && c->name == name; });
}

void CoopServer::send(PeerId peer, Channel channel, const NetMessage& message) {
  std::string bytes = encodeMessage(message);
  host_->send(peer, channel, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

void CoopServer::service(std::uint32_t waitMs) {
  if (!host_) return;
  // Only the first wait may block: with waitMs 15 it lasts up to 15 ms, and each later pass polls
  // with 0 until no event is left.
  for (std::uint32_t wait = waitMs; auto event = host_->service(wait); wait = 0) {
    switch (event->kind) {
      case engine::net::NetEvent::Kind::Connected:
        clients_.push_back(std::make_unique<Client>());
        clients_.back()->peer = event->peer;
        clients_.back()->welcomeBy = wallSeconds() + welcomeWithinSeconds;
        break;
      case engine::net::NetEvent::Kind::Received:
        // One client's trouble (a record that cannot be read or moved aside) ends that client, not the server.
        try {
          onReceived(event->peer, event->data);
        } catch (const std::exception& e) {
          engine::Log::error("Peer " + std::to_string(event->peer) + " was let go: " + SerializationManager::printable(e.what()));
          // The Client stays in clients_ until the Disconnected event brings it to leave, which
          // still saves it if it was welcomed.
          host_->disconnect(event->peer, 0);
        }
        break;
      case engine::net::NetEvent::Kind::Disconnected: leave(event->peer); break;
    }
  }
}

void CoopServer::onReceived(PeerId peer, const std::vector<std::uint8_t>& data) {
  Client* client = find(peer);
  if (!client) return;
  std::string why;
  std::optional<NetMessage> message = decodeMessage(data, why);
  if (!message) {
    engine::Log::info("Malformed packet from peer " + std::to_string(peer) + ": kind " +
                      (data.empty() ? std::string("none") : std::to_string(data[0])) + ", " +
                      std::to_string(data.size()) + " bytes (" + why + ")");
    host_->disconnect(peer, 0);
    return;
  }
  // The handlers below rely on the guard's verdict for the client's stage: onProof, for one, reads
  // the password and the nonce without checking that they are set.
  AskGuard::Verdict verdict = client->guard.admit(*message, stageOf(*client), wallSeconds());
  if (verdict.action == AskGuard::Action::Flooding) return refuse(*client, RefusalReason::Flooding);
  if (verdict.action == AskGuard::Action::Drop) {
    if (verdict.reason)
      engine::Log::info("Dropped " + std::string(messageName(*message)) + " from " + who(*client) + ": " + verdict.reason);
    return;
  }
  if (auto* hello = std::get_if<HelloMessage>(&*message)) return onHello(*client, *hello);
  if (auto* proof = std::get_if<ProofMessage>(&*message)) return onProof(*client, *proof);
  if (auto* chat = std::get_if<ChatMessage>(&*message)) return onChat(*client, *chat);
  if (auto* input = std::get_if<InputMessage>(&*message)) return client->inputs.receive(*input);
  if (auto* event = std::get_if<EventMessage>(&*message)) {
    if (client->life) client->life->ask(*event, client->player, client->name);
    return;
  }
  if (auto* ack = std::get_if<AckMessage>(&*message)) {
    if (client->welcomed) replication_.acknowledge(peer, ack->tick);
    return;
  }
  if (std::holds_alternative<ByeMessage>(*message)) {
    // A goodbye is a leaving now: the others hear of it without waiting out the transport's handshake.
    host_->disconnect(peer, 0);
    // leave destroys the Client, so client must not be used after this. The Disconnected event
    // that follows finds no entry and does nothing.
    leave(peer);
  }
}

void CoopServer::broadcast(const NetMessage& message) {
  for (auto& client : clients_)
    if (client->welcomed) send(client->peer, Channel::Reliable, message);
}

void CoopServer::onChat(Client& client, const ChatMessage& chat) {
  // The guard has seen it welcomed and within the chat's rate, the decoder its length; the name is the
  // server's to give.
  broadcast(ChatMessage{chat.text, client.name});
}

// Derives the stage from the fields instead of storing it. A wrong proof sets refuseAt while the
// nonce is still held, which puts the client back from Challenged to HelloSaid, so a second proof
// does not count as an answer to the challenge.
SessionStage CoopServer::stageOf(const Client& client) {
  if (client.welcomed) return SessionStage::Welcomed;
  if (client.nonce && !client.refuseAt) return SessionStage::Challenged;
  return client.name.empty() ? SessionStage::Connected : SessionStage::HelloSaid;
}

std::string CoopServer::who(const Client& client) {
  return client.name.empty() ? "peer " + std::to_string(client.peer) : shown(client.name);
}

// Sets the name before the checks so that the log can name a refused player. The first check that
// fails decides the one reason sent.
void CoopServer::onHello(Client& client, const HelloMessage& hello) {
  client.name = hello.name;
  if (hello.version != protocolVersion) return refuse(client, RefusalReason::Version);
  if (hello.contentHash != settings_.contentHash) return refuse(client, RefusalReason::Content);
  if (nameInUse(hello.name)) return refuse(client, RefusalReason::NameInUse);
  if (playerCount() >= settings_.maxPlayers) return refuse(client, RefusalReason::Full);
  if (!settings_.password) return welcome(client);
  client.nonce = engine::net::PasswordKey::randomNonce();
  send(client.peer, Channel::Reliable, ChallengeMessage{settings_.password->salt(), *client.nonce});
}

void CoopServer::onProof(Client& client, const ProofMessage& proof) {
  if (settings_.password->accepts(*client.nonce, proof.proof)) {
    client.nonce.reset();
    // Another may have taken the name or the last place while this one typed its password.
    if (nameInUse(client.name)) return refuse(client, RefusalReason::NameInUse);
    if (playerCount() >= settings_.maxPlayers) return refuse(client, RefusalReason::Full);
    return welcome(client);
  }
  // The refusal is put off, not slept through: update sends it once real time reaches refuseAt,
  // one second on, and other clients are served meanwhile.
  client.refuseAt = wallSeconds() + refusalDelaySeconds;
}

// Ends the connection but leaves the Client in clients_, so update can call this while looping
// over them; leave erases it when the Disconnected event comes.
void CoopServer::refuse(Client& client, RefusalReason reason) {
  engine::Log::info("Refused " + who(client) + ": " + refusalText(reason));
  send(client.peer, Channel::Reliable, RefusedMessage{reason});
  host_->disconnect(client.peer, 0);
}

// Order matters here: the record is loaded before the body that uses it, and the WelcomeMessage,
// which tells the client its id, is sent ahead of the events that come from life.
void CoopServer::welcome(Client& client) {
  client.host = !settings_.hostName.empty() && client.name == settings_.hostName;
  try {
    // The host plays on the world's own record, so what recordPlayer writes into it is saved with
    // the world; anyone else has a record in a file of their own.
    client.record = client.host ? SaveData::current() : PlayerFiles::load(settings_.world, client.name);
  } catch (const std::exception& e) {
    std::string aside = PlayerFiles::setAside(settings_.world, client.name);
    engine::Log::error("The record of " + shown(client.name) + " cannot be read (" +
                       SerializationManager::printable(e.what()) + "); it was kept as " +
                       SerializationManager::printable(aside) + " and the player starts afresh");
    client.record = PlayerFiles::load(settings_.world, client.name);
  }
  client.player = spawnPlayer(client.name, client.record);
  client.welcomed = true;
  client.welcomeBy.reset();
  const EnvoirnmentController* day = EnvoirnmentController::instance.get();
  WelcomeMessage message;
  // Zero stands for no player: spawnPlayer gives null when the template has no playerController.
  message.playerId = client.playerId = client.player ? replication_.idOf(client.player->object()) : 0;
  message.world = settings_.world;
  message.tick = static_cast<std::uint32_t>(engine::Time::frameCount());
  // Without a day controller the time in the current save is used; either is held to 0 to 24, so
  // 24.5 is sent as 24.
  message.timeOfDay = std::clamp(day ? day->time : SaveData::current()->timeOfDay, 0.0f, 24.0f);
  send(client.peer, Channel::Reliable, message);
  // The first callback sends an event to this client alone, marked with its own id; the second
  // makes a new body from the same record. Both refer to client, which lasts as long as life, its
  // member.
  client.life.emplace(
      [this, &client](EventMessage event) {
        event.actor = client.playerId;
        send(client.peer, Channel::Reliable, event);
      },
      [this, &client] {
        // Made again, the player is the same one to every client.
        engine::Ref<playerController> again = spawnPlayer(client.name, client.record);
        if (again) replication_.adopt(again->object(), client.playerId);
        return again;
      });
  client.life->welcomed(*client.record);
  engine::Log::info("Player " + shown(client.name) + " joined");
  // The newcomer hears of those already there, then everyone of the newcomer, itself too.
  for (auto& other : clients_)
    if (other->welcomed && other.get() != &client)
      send(client.peer, Channel::Reliable, EventMessage{.kind = EventKind::Joined, .actor = other->playerId, .text = other->name});
  broadcast(EventMessage{.kind = EventKind::Joined, .actor = client.playerId, .text = client.name});
}

// Builds the body in the waiting room, strips and fills it there, then releases it into the scene.
// A record with a placed player decides the spot; otherwise a spawn point is picked, and with none
// the default Vec3 stands.
engine::Ref<playerController> CoopServer::spawnPlayer(const std::string& name, const std::shared_ptr<SaveData>& record) {
  engine::Object& original = engine::AssetCatalogue::get().templateAt(playerTemplatePath);
  engine::Object* body = engine::instantiate(original, waitingRoom_.get());
  body->setName("Player " + name);
  stripLocalParts(*body);
  auto* controller = body->get<playerController>();
  if (controller) {
    controller->record = record;
    controller->input.receive(InputFrame{});  // from the first frame on, the client's controls
  }
  Vec3 at, rotation;
  if (record->playerPlaced()) {
    at = record->playerPosition;
    rotation = record->playerRotation;
  } else if (!spawnPoints_.empty()) {
    float n = static_cast<float>(spawnPoints_.size());
    if (const auto& point = spawnPoints_[static_cast<std::size_t>(Random::range(0.0f, n - 1))]) at = point->position();
  }
  // Out of the inactive room the body can wake, so the stripping, the record and the first input
  // have to come before this.
  body->setParent(nullptr);
  body->setPosition(at);
  // Only the yaw comes back, as for the local player: the view turns the body.
  if (auto* movement = body->get<playerMovementHandler>()) movement->currentMouseLookOffset = rotation.y;
  if (RegionManager::instance) RegionManager::instance->addPlayer(*body);
  return controller;
}

// Reads position and rotation from the living body, so it has to run before the body is destroyed.
// Without a body the record keeps its last values.
void CoopServer::recordPlayer(Client& client) {
  if (!client.player || !client.record) return;
  const playerController& player = *client.player;
  client.record->playerPosition = player.isDriving ? player.leavingPosition() : player.object().position();
  client.record->playerRotation = player.object().eulerAngles();
}

bool CoopServer::savePlayer(Client& client) {
  recordPlayer(client);
  if (client.host) return true;  // the world's record, written with the world
  try {
    PlayerFiles::save(settings_.world, client.name, *client.record);
    return true;
  } catch (const std::exception& e) {
    engine::Log::error("The record of " + shown(client.name) + " cannot be saved: " + SerializationManager::printable(e.what()));
    return false;
  }
}

bool CoopServer::saveAll() {
  // Every save, also one made by leave, starts the autosave interval again.
  autosave_.restart();
  bool saved = true;
  // savePlayer stands before saved in the condition so that it runs even after a failure: if the
  // first of three players fails, the other two are still written.
  for (auto& client : clients_)
    if (client->welcomed) saved = savePlayer(*client) && saved;
  if (!SaveLoadManager::instance) return false;
  return static_cast<bool>(SaveLoadManager::instance->updateSave()) && saved;
}

void CoopServer::leave(PeerId peer) {
  auto it = std::find_if(clients_.begin(), clients_.end(), [&](const auto& c) { return c->peer == peer; });
  if (it == clients_.end()) return;
  std::unique_ptr<Client> client = std::move(*it);
  // Out of the list before the broadcast and saveAll, so neither reaches it: the Left event goes
  // to the others only, and this client needs a savePlayer call of its own.
  clients_.erase(it);
  if (!client->welcomed) return;
  replication_.forget(peer);
  engine::Log::info("Player " + shown(client->name) + " left");
  broadcast(EventMessage{.kind = EventKind::Left, .actor = client->playerId, .text = client->name});
  // For the host this only brings the record up to date, and saveAll then writes it, so the order
  // counts. The body is destroyed last because its position is read here.
  savePlayer(*client);
  saveAll();
  if (client->player) {
    if (RegionManager::instance) RegionManager::instance->removePlayer(client->player->object());
    engine::destroy(&client->player->object());
  }
}

void CoopServer::update(float seconds) {
  // clock_ sums the frame time given to update and paces the inputs, while the deadlines below use
  // real time.
  clock_ += seconds;
  const double now = wallSeconds();
  for (auto& client : clients_) {
    if (client->refuseAt && now >= *client->refuseAt) {
      client->refuseAt.reset();
      client->nonce.reset();
      refuse(*client, RefusalReason::Password);
    }
    // A peer that never finishes its hello would hold its slot for good.
    if (client->welcomeBy && now >= *client->welcomeBy) {
      client->welcomeBy.reset();
      engine::Log::info("Let go " + who(*client) + ": not welcomed within " +
                        std::to_string(static_cast<int>(welcomeWithinSeconds)) + " s");
      host_->disconnect(client->peer, 0);
    }
    if (!client->welcomed) continue;
    // One frame a tick, as the client played them.
    if (auto frame = client->inputs.next(clock_); frame && client->player) client->player->input.receive(*frame);
    client->life->update(client->player);
    // Other players are recorded only when they are saved; the host's record is the world's own
    // and is kept up with the body on each update.
    if (client->host) recordPlayer(*client);
  }
  if (replication_.due(seconds) && playerCount() > 0) sendSnapshots();
  if (autosave_.due(seconds) && saveAll())
    engine::Log::info("Saved the world " + shown(settings_.world) + " and its players");
}

void CoopServer::sendSnapshots() {
  // Gathered once for the whole round; each client's snapshot is then built from it for that
  // client's own player.
  replication_.gather();
  auto tick = static_cast<std::uint32_t>(engine::Time::frameCount());
  for (auto& client : clients_)
    if (client->welcomed && client->player)
      send(client->peer, Channel::Unreliable,
           replication_.snapshotFor(client->peer, *client->player, tick, client->inputs.lastApplied()));
}

// Writes no records, so saveAll has to come first if they are to be kept. Peers not yet welcomed
// get the goodbye too. The ten rounds wait at most 10 ms each, about 100 ms in all, and drop
// whatever events arrive.
void CoopServer::shutdown() {
  if (!host_) return;
  for (auto& client : clients_) {
    send(client->peer, Channel::Reliable, ByeMessage{});
    host_->disconnect(client->peer, 0);
  }
  // Long enough for the goodbyes to go out; the clients' answers are not waited for.
  for (int i = 0; i < 10; ++i) host_->service(10);
}
