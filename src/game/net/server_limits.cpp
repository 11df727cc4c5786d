/*
 * Derives the host's limits from the player count: 8 players give 10 peers and 327,680 outgoing
 * bytes a second.
 */
#include "game/net/server_limits.h"

engine::net::HostLimits serverHostLimits(std::size_t maxPlayers) {
  engine::net::HostLimits limits;
  limits.maxPeers = maxPlayers + 2;
  limits.maxPacketBytes = 64 * 1024;
  limits.timeoutMs = 10000;
  limits.outgoingBytesPerSecond = static_cast<std::uint32_t>(limits.maxPeers) * outgoingBytesPerPeer;
  return limits;
}
