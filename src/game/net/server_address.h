#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

constexpr std::uint16_t defaultServerPort = 27015;

// Where a client joins: a host name or an IP address, and a port.
struct ServerAddress {
  std::string host;
  std::uint16_t port = defaultServerPort;
  // HOST:PORT as the player would type it again (an IPv6 address in brackets).
  std::string text() const;
};

// "HOST", "HOST:PORT", "[IPV6]" or "[IPV6]:PORT"; none, with `error` saying what is wrong for the player,
// when the host is neither a name nor an address or the port is not 1 to 65535.
std::optional<ServerAddress> parseServerAddress(std::string_view text, std::string& error);
