#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/net/net_host.h"

// What the server's network host accepts: two peers beyond the players, so a full server can still say
// so before it lets the extra one go; packets of at most 64 KiB; a peer silent for 10 s is gone; and an
// outgoing bandwidth of `outgoingBytesPerPeer` for each peer, which the transport's throttle shares out.
constexpr std::uint32_t outgoingBytesPerPeer = 32 * 1024;  // a snapshot stream's 128 kbit/s, twice over for events

engine::net::HostLimits serverHostLimits(std::size_t maxPlayers);
