#pragma once
// TCP sockets for serial lines over the network, set up for a protocol in which every byte waits
// for its echo: no Nagle delay, keepalive, non-blocking, closed on exec.
#include <string>

#include "base/result.h"
#include "platform/serial/network_address.h"

namespace platform {

// A connected socket to where, tried address by address, or the reason in lower-case words
// ("connection refused", "no such host") when none answered within timeout_ms.
base::Result<int> ConnectTcp(const HostPort& where, int timeout_ms);

// A socket listening on where (port 0: one the kernel picks), or why not, naming the address.
base::Result<int> ListenTcp(const HostPort& where);

// The next client of a listening socket, set up as ConnectTcp's are; -1 when none is waiting.
int AcceptTcp(int listening_fd);

// The address a socket is bound to, as HOST:PORT.
HostPort LocalAddress(int fd);

// What a failed socket call's errno means, in lower-case words.
std::string SocketErrorText(int error_number);

}  // namespace platform
