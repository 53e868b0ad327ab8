/*
 * Parses the text form of a network line into protocol, host and port, and writes such an address
 * back as text. ParseNetworkDevice takes off the scheme and leaves the rest to ParseHostPort,
 * which splits at the port's colon and then checks both parts. Failures travel up as text, and the
 * outer call puts the whole device string in front.
 */
#include "platform/serial/network_address.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace platform {
namespace {

constexpr std::string_view kRawScheme = "socket://";
constexpr std::string_view kRfc2217Scheme = "rfc2217://";
constexpr unsigned long kHighestPort = 65535;

bool AllDigits(std::string_view text) {
  // The cast matters: isdigit is undefined for a negative char. Empty text counts as no number, so
  // "host:" is refused.
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The host part and what follows it; an IPv6 address stands in brackets because of its colons.
base::Result<std::pair<std::string_view, std::string_view>> SplitHost(std::string_view text) {
  if (text.starts_with('[')) {
    const auto close = text.find(']');
    if (close == std::string_view::npos) return base::Failure{"the IPv6 address has no closing bracket"};
    // "[::1]:4000" gives "::1" and ":4000". The colon stays in the second part, so that the caller
    // can refuse "[::1]4000".
    return std::pair{text.substr(1, close - 1), text.substr(close + 1)};
  }
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos) return base::Failure{"the port is missing (HOST:PORT)"};
  const std::string_view host = text.substr(0, colon);
  // The split is at the last colon, so a bare "::1:80" leaves "::1" as host; it is refused because
  // the last group could as well belong to the address.
  if (host.find(':') != std::string_view::npos)
    return base::Failure{"an IPv6 address is written in brackets ([::1]:PORT)"};
  return std::pair{host, text.substr(colon)};
}

}  // namespace

std::string HostPort::Text() const {
  return (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + port;
}

std::string NetworkAddress::Url() const {
  return std::string(protocol == NetworkProtocol::Rfc2217 ? kRfc2217Scheme : kRawScheme) + where.Text();
}

bool IsNetworkDevice(std::string_view device) {
  return device.starts_with(kRawScheme) || device.starts_with(kRfc2217Scheme);
}

base::Result<NetworkAddress> ParseNetworkDevice(std::string_view device) {
  for (const auto& [scheme, protocol] : std::array{std::pair{kRawScheme, NetworkProtocol::Raw},
                                                   std::pair{kRfc2217Scheme, NetworkProtocol::Rfc2217}}) {
    if (!device.starts_with(scheme)) continue;
    // The false refuses port 0, which nobody can connect to.
    base::Result<HostPort> where = ParseHostPort(device.substr(scheme.size()), false);
    if (!where) return base::Failure{std::string(device) + ": " + where.error()};
    return NetworkAddress{protocol, std::move(*where)};
  }
  return base::Failure{std::string(device) +
                       ": not a network line (socket://HOST:PORT or rfc2217://HOST:PORT)"};
}

base::Result<HostPort> ParseHostPort(std::string_view text, bool any_port) {
  const auto split = SplitHost(text);
  if (!split) return base::Failure{split.error()};
  const auto [host, rest] = *split;
  if (host.empty()) return base::Failure{"the host is missing (HOST:PORT)"};
  constexpr std::size_t kMostDigits = 9;  // far beyond the highest port, well within stoul
  // The length limit counts the colon as well. Nine digits are at most 999999999, which fits a
  // 32-bit unsigned long, so stoul cannot throw.
  if (!rest.starts_with(':') || !AllDigits(rest.substr(1)) || rest.size() > 1 + kMostDigits)
    return base::Failure{"the port is missing or not a number (HOST:PORT)"};
  const unsigned long port = std::stoul(std::string(rest.substr(1)));
  if (port > kHighestPort || (port == 0 && !any_port))
    return base::Failure{"the port " + std::string(rest.substr(1)) + " is out of range (1 to 65535)"};
  // The host is copied out of the caller's text, and the port is written anew, so "0080" becomes
  // "80".
  return HostPort{std::string(host), std::to_string(port)};
}

}  // namespace platform
