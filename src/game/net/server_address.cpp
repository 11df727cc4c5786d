/*
 * Splits what the player typed into host and port, then checks each part, and writes an address
 * back in the same form. Brackets are looked for first, then a single colon; the host is judged
 * before the port, so with both wrong the player hears of the host. Without a port the default one
 * stands. `error` is written just on the paths that return none.
 */
#include "game/net/server_address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "game/persistence/serialization_manager.h"

namespace {

// What the player typed, shown back safely.
std::string quoted(std::string_view text) { return SerializationManager::printableName(std::string(text)); }

bool isIpv4(const std::string& host) {
  in_addr out{};
  return inet_pton(AF_INET, host.c_str(), &out) == 1;
}

bool isIpv6(const std::string& host) {
  in6_addr out{};
  return inet_pton(AF_INET6, host.c_str(), &out) == 1;
}

// Letters, digits and inner hyphens, dot-separated labels of at most 63 characters.
bool isHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  // A lone "." becomes empty here, and the loop then refuses it for its empty label.
  if (host.back() == '.') host.remove_suffix(1);  // the root's dot, as in "example.org."
  std::size_t start = 0;
  // `<=` lets the loop see an empty last label: "a.." loses one dot, and the second pass starts at
  // the end of "a." and refuses it.
  while (start <= host.size()) {
    std::size_t end = std::min(host.find('.', start), host.size());
    std::string_view label = host.substr(start, end - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return false;
    start = end + 1;
  }
  // All digits and dots would be an IPv4 address, and it was not one.
  return !std::all_of(host.begin(), host.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; });
}

}  // namespace

std::string ServerAddress::text() const {
  // A colon in the host would run into the one before the port, so "::1" is shown as
  // "[::1]:27015".
  std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  return shown + ":" + std::to_string(port);
}

std::optional<ServerAddress> parseServerAddress(std::string_view text, std::string& error) {
  std::string_view host = text, port;
  bool hasPort = false, bracketed = false;
  if (text.starts_with('[')) {
    std::size_t close = text.find(']');
    std::string_view rest = close == std::string_view::npos ? "" : text.substr(close + 1);
    if (close == std::string_view::npos || (!rest.empty() && !rest.starts_with(':'))) {
      error = "the address " + quoted(text) + " is not [IPV6] or [IPV6]:PORT";
      return std::nullopt;
    }
    // For "[::1]:80" the bracket closes at index 4, so the host is the 3 characters from index 1.
    host = text.substr(1, close - 1);
    bracketed = true;
    hasPort = !rest.empty();
    if (hasPort) port = rest.substr(1);
  } else if (std::count(text.begin(), text.end(), ':') == 1) {
    // More than one colon is an IPv6 address without a port.
    std::size_t colon = text.find(':');
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    // Set even when nothing follows the colon, so "host:" is refused for its empty port instead of
    // getting the default.
    hasPort = true;
  }
  if (host.empty()) {
    error = "the address has no host: give a host name or an IP address, as HOST or HOST:PORT";
    return std::nullopt;
  }
  ServerAddress address;
  address.host = std::string(host);
  if (isIpv6(address.host)) {
    // The transport speaks IPv4 only; say so rather than fail on the lookup.
    error = "IPv6 addresses such as " + address.host + " cannot be joined yet: give an IPv4 address or a host name";
    return std::nullopt;
  }
  if (bracketed || (!isIpv4(address.host) && !isHostName(address.host))) {
    error = quoted(address.host) + " is neither a host name nor an IP address";
    return std::nullopt;
  }
  if (hasPort) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // `from_chars` stops at the first character that is no digit, so the check on `end` refuses
    // "80x"; "70000" parses whole and fails the range.
    if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) {
      error = "the port " + quoted(port) + " is not a number from 1 to 65535";
      return std::nullopt;
    }
    address.port = static_cast<std::uint16_t>(value);
  }
  return address;
}
