#pragma once
// Where a serial line behind a serial device server is reached: "socket://HOST:PORT" for a raw TCP
// port, "rfc2217://HOST:PORT" for a telnet port that also carries the line settings. HOST is a
// name, an IPv4 address or an IPv6 address in brackets.
#include <string>
#include <string_view>

#include "base/result.h"

namespace platform {

struct HostPort {
  std::string host;  // without the brackets of an IPv6 address
  std::string port;  // decimal digits

  // "HOST:PORT" as the user writes it, an IPv6 address in brackets.
  std::string Text() const;
};

enum class NetworkProtocol { Raw, Rfc2217 };

struct NetworkAddress {
  NetworkProtocol protocol = NetworkProtocol::Raw;
  HostPort where;

  std::string Url() const;  // "socket://HOST:PORT" or "rfc2217://HOST:PORT"
};

// Whether device is written as a network line at all (its scheme), well-formed or not.
bool IsNetworkDevice(std::string_view device);

// The address of a network device, or what is wrong with it when it is not one of the two forms.
base::Result<NetworkAddress> ParseNetworkDevice(std::string_view device);

// "HOST:PORT" (or "[IPv6]:PORT"); with any_port, port 0 (any free port, for a server) is taken.
// A failure saying what is wrong when the text is none.
base::Result<HostPort> ParseHostPort(std::string_view text, bool any_port);

}  // namespace platform
