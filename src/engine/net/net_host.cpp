/*
 * Wraps an ENet host so that callers deal in numeric peer ids and plain events instead of library
 * pointers. Both listen and connect go through makeState, which takes a share of the library and
 * opens the host; the State then owns both and gives them back when destroyed. A peer's id is held
 * twice, in the peers map for calls that name an id and in the ENet peer's data field for events
 * that arrive with a pointer, and the two must change together. Sending queues packets, and
 * service moves them, so it has to be called regularly.
 */
#include "engine/net/net_host.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace engine::net {
namespace {

constexpr std::size_t channelCount = 2;

// The library keeps process-wide state; hosts share one initialisation.
class LibraryUse {
 public:
  // The first user initialises ENet, and a failure leaves the count at 0, so a later call tries
  // again. A success needs one matching release: two hosts take the count to 2, and ENet shuts
  // down when the second of them goes.
  bool acquire() {
    std::lock_guard lock(mutex_);
    if (users_ == 0 && enet_initialize() != 0) return false;
    ++users_;
    return true;
  }
  void release() {
    std::lock_guard lock(mutex_);
    if (--users_ == 0) enet_deinitialize();
  }

 private:
  std::mutex mutex_;
  int users_ = 0;
};

LibraryUse& library() {
  static LibraryUse use;
  return use;
}

bool resolve(const std::string& address, std::uint16_t port, ENetAddress& out, std::string& error) {
  out.port = port;
  if (address.empty() || address == "0.0.0.0") {
    out.host = ENET_HOST_ANY;
    return true;
  }
  if (enet_address_set_host(&out, address.c_str()) != 0) {
    error = "cannot resolve the address \"" + address + "\"";
    return false;
  }
  return true;
}

std::uintptr_t idOf(const ENetPeer* peer) { return reinterpret_cast<std::uintptr_t>(peer->data); }

}  // namespace

struct NetHost::State {
  ENetHost* host = nullptr;
  HostLimits limits;
  // Starts at 1 because 0, a null data pointer, marks an ENet peer that has no id yet.
  PeerId nextId = 1;
  std::unordered_map<PeerId, ENetPeer*> peers;

  ~State() {
    // When the host could not be opened, makeState has already released the library, so releasing
    // here too would count it twice.
    if (!host) return;
    enet_host_destroy(host);
    library().release();
  }

  PeerId adopt(ENetPeer* peer) {
    PeerId id = nextId++;
    peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
    // Minimum and maximum are the same, so ENet's resend limit, left at its default by the 0, does
    // not shift the moment a peer times out.
    enet_peer_timeout(peer, 0, limits.timeoutMs, limits.timeoutMs);
    peers[id] = peer;
    return id;
  }

  ENetPeer* find(PeerId id) const {
    auto it = peers.find(id);
    return it == peers.end() ? nullptr : it->second;
  }

  // The library notices a silent peer only when a resend falls due, and resends come further apart each
  // time, so its timeout runs out up to half as late again; this keeps it to the limit. A live peer
  // answers the pings sent twice a second.
  std::optional<NetEvent> dropSilentPeer() {
    const enet_uint32 now = enet_time_get();
    for (auto it = peers.begin(); it != peers.end(); ++it) {
      ENetPeer* peer = it->second;
      bool live = peer->state == ENET_PEER_STATE_CONNECTED || peer->state == ENET_PEER_STATE_DISCONNECT_LATER;
      // A receive time of 0 means nothing has arrived yet. ENET_TIME_DIFFERENCE copes with the
      // clock wrapping. With the limit at 10000, a peer last heard 9999 ms ago stays and one at
      // 10000 goes.
      if (!live || peer->lastReceiveTime == 0 || ENET_TIME_DIFFERENCE(now, peer->lastReceiveTime) < limits.timeoutMs)
        continue;
      NetEvent gone{NetEvent::Kind::Disconnected, it->first};
      // ENet keeps the data pointer when it resets a peer slot, so a stale id here would make the
      // next connection in that slot look already adopted.
      peer->data = nullptr;
      // Resets the peer at once and raises no ENet event, which is why the Disconnected event is
      // built by hand. The erase then ends the iterator, hence one peer per call.
      enet_peer_disconnect_now(peer, 0);
      peers.erase(it);
      return gone;
    }
    return std::nullopt;
  }
};

std::unique_ptr<NetHost::State> NetHost::makeState(const void* bindAddress, std::size_t peers,
                                                  const HostLimits& limits, std::string& error) {
  auto* bind = static_cast<const ENetAddress*>(bindAddress);
  if (!library().acquire()) {
    error = "the network library could not start";
    return nullptr;
  }
  auto state = std::make_unique<NetHost::State>();
  state->limits = limits;
  state->host = enet_host_create(bind, peers, channelCount, 0, limits.outgoingBytesPerSecond);
  if (!state->host) {
    library().release();
    error = bind ? "cannot listen on port " + std::to_string(bind->port) + " (in use, or not allowed)"
                 : "cannot open a network socket";
    return nullptr;
  }
  state->host->maximumPacketSize = limits.maxPacketBytes;
  // The room one peer may take up with packets waiting to be delivered: a 64 KiB packet limit
  // gives 256 KiB.
  state->host->maximumWaitingData = limits.maxPacketBytes * 4;
  return state;
}

NetHost::NetHost(std::unique_ptr<State> state) : state_(std::move(state)) {}
NetHost::~NetHost() = default;

std::unique_ptr<NetHost> NetHost::listen(const std::string& address, std::uint16_t port, const HostLimits& limits,
                                         std::string& error) {
  ENetAddress bind{};
  if (!resolve(address, port, bind, error)) return nullptr;
  auto state = makeState(&bind, limits.maxPeers, limits, error);
  if (!state) return nullptr;
  return std::unique_ptr<NetHost>(new NetHost(std::move(state)));
}

std::unique_ptr<NetHost> NetHost::connect(const std::string& address, std::uint16_t port, const HostLimits& limits,
                                          std::string& error) {
  ENetAddress target{};
  if (!resolve(address, port, target, error)) return nullptr;
  if (target.host == ENET_HOST_ANY) {
    error = "no address to connect to";
    return nullptr;
  }
  auto state = makeState(nullptr, 1, limits, error);
  if (!state) return nullptr;
  ENetPeer* peer = enet_host_connect(state->host, &target, channelCount, 0);
  if (!peer) {
    error = "cannot start a connection";
    return nullptr;
  }
  state->adopt(peer);
  return std::unique_ptr<NetHost>(new NetHost(std::move(state)));
}

std::uint16_t NetHost::port() const {
  ENetAddress bound{};
  if (enet_socket_get_address(state_->host->socket, &bound) != 0) return 0;
  return bound.port;
}

std::optional<NetEvent> NetHost::service(std::uint32_t timeoutMs) {
  if (auto silent = state_->dropSilentPeer()) return silent;
  ENetEvent event;
  while (enet_host_service(state_->host, &event, timeoutMs) > 0) {
    NetEvent out;
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        out.kind = NetEvent::Kind::Connected;
        // A client's one peer was adopted when it started connecting.
        out.peer = idOf(event.peer) ? static_cast<PeerId>(idOf(event.peer)) : state_->adopt(event.peer);
        return out;
      case ENET_EVENT_TYPE_RECEIVE:
        out.kind = NetEvent::Kind::Received;
        out.peer = static_cast<PeerId>(idOf(event.peer));
        out.channel = event.channelID == 0 ? Channel::Reliable : Channel::Unreliable;
        out.data.assign(event.packet->data, event.packet->data + event.packet->dataLength);
        enet_packet_destroy(event.packet);
        return out;
      case ENET_EVENT_TYPE_DISCONNECT:
        out.kind = NetEvent::Kind::Disconnected;
        out.peer = static_cast<PeerId>(idOf(event.peer));
        out.reason = event.data;
        state_->peers.erase(out.peer);
        event.peer->data = nullptr;
        return out;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
  return std::nullopt;
}

bool NetHost::send(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes) {
  ENetPeer* target = state_->find(peer);
  // A peer that disconnect has been called for is refused as well, since it is no longer in the
  // connected state while its queue drains.
  if (!target || target->state != ENET_PEER_STATE_CONNECTED || bytes.size() > state_->limits.maxPacketBytes)
    return false;
  enet_uint32 flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
  if (!packet) return false;
  // ENet takes the packet over only on success, so a failed send has to free it here.
  if (enet_peer_send(target, static_cast<enet_uint8>(channel), packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  return true;
}

void NetHost::disconnect(PeerId peer, std::uint32_t reason) {
  // After what is queued for it, so a refusal sent just before reaches the peer.
  if (ENetPeer* target = state_->find(peer)) enet_peer_disconnect_later(target, reason);
}

std::size_t NetHost::connectedPeers() const {
  std::size_t count = 0;
  for (auto& [id, peer] : state_->peers)
    if (peer->state == ENET_PEER_STATE_CONNECTED) ++count;
  return count;
}

std::uint32_t NetHost::roundTripMs(PeerId peer) const {
  ENetPeer* target = state_->find(peer);
  return target ? target->roundTripTime : 0;
}

NetHost::Traffic NetHost::traffic() const {
  const ENetHost& host = *state_->host;
  return {host.totalSentPackets, host.totalSentData, host.totalReceivedPackets, host.totalReceivedData};
}

}  // namespace engine::net
