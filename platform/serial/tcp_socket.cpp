/*
 * Opens TCP sockets for connecting, listening and accepting, and words their failures. ConnectTcp
 * and ListenTcp both resolve the host to an address list first; ConnectTcp then tries the entries
 * in turn, while ListenTcp takes the first. Sockets are non-blocking from creation, so a pending
 * connect is waited for with poll under a time limit. A descriptor returned belongs to the caller,
 * who has to close it.
 */
#include "platform/serial/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

namespace platform {
namespace {

// A server that vanishes without closing its connections (a device server powered off) is noticed
// after about half a minute instead of the kernel's two hours; an exchange in progress ends earlier
// by its own time-out.
constexpr int kKeepaliveIdleS = 15;
// With these three values the limit is 15 s of silence plus 3 probes 5 s apart: 15 + 3 * 5 = 30 s.
constexpr int kKeepaliveIntervalS = 5;
constexpr int kKeepaliveProbes = 3;

void SetUpForEchoes(int fd) {
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &kKeepaliveIdleS, sizeof kKeepaliveIdleS);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &kKeepaliveIntervalS, sizeof kKeepaliveIntervalS);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &kKeepaliveProbes, sizeof kKeepaliveProbes);
}

using AddressList = std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)>;

base::Result<AddressList> Resolve(const HostPort& where, bool passive) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV | (passive ? AI_PASSIVE : 0);
  addrinfo* found = nullptr;
  const int status = ::getaddrinfo(where.host.c_str(), where.port.c_str(), &hints, &found);
  // getaddrinfo returns codes of its own; errno holds the cause only when the code is EAI_SYSTEM.
  if (status != 0)
    return base::Failure{status == EAI_NONAME || status == EAI_NODATA ? std::string("no such host")
                         : status == EAI_SYSTEM                       ? SocketErrorText(errno)
                                                                      : std::string(::gai_strerror(status))};
  return AddressList{found, &::freeaddrinfo};
}

// How a non-blocking connect ended within timeout_ms: 0, or the error number.
int FinishConnect(int fd, int timeout_ms) {
  pollfd polled{fd, POLLOUT, 0};
  int ready = 0;
  // The deadline is fixed once, so a signal does not restart the wait: with 3000 ms and an
  // interruption after 1200, the next poll gets about 1800.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  do {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // A negative time-out would make poll wait without end, hence the floor of 0.
    ready = ::poll(&polled, 1, static_cast<int>(std::max<long>(0, left.count())));
  } while (ready < 0 && errno == EINTR);
  if (ready == 0) return ETIMEDOUT;
  if (ready < 0) return errno;
  // poll reports a failed connect as ready too; SO_ERROR tells success (0) from the reason for
  // failure.
  int error = 0;
  socklen_t size = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
  return error;
}

// On failure the descriptor is closed here, -1 is returned and *error holds the reason.
int ConnectTo(const addrinfo& address, int timeout_ms, int* error) {
  const int fd =
      ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
  if (fd < 0) {
    *error = errno;
    return -1;
  }
  *error = ::connect(fd, address.ai_addr, address.ai_addrlen) == 0 ? 0 : errno;
  if (*error == EINPROGRESS) *error = FinishConnect(fd, timeout_ms);
  if (*error != 0) {
    ::close(fd);
    return -1;
  }
  SetUpForEchoes(fd);
  return fd;
}

}  // namespace

std::string SocketErrorText(int error_number) {
  switch (error_number) {
    case ECONNREFUSED:
      return "connection refused";
    case ECONNRESET:
      return "connection reset";
    case ETIMEDOUT:
      return "no answer (timed out)";
    case EHOSTUNREACH:
      return "no route to the host";
    case ENETUNREACH:
      return "the network is unreachable";
    case EPIPE:
      return "the server closed the connection";
    default:
      break;
  }
  std::string text = std::strerror(error_number);
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

// timeout_ms starts afresh for each address and does not cover the name lookup. When every address
// fails, the text describes the last one tried.
base::Result<int> ConnectTcp(const HostPort& where, int timeout_ms) {
  const base::Result<AddressList> addresses = Resolve(where, false);
  if (!addresses) return base::Failure{addresses.error()};
  // "localhost" may stand for ::1 and 127.0.0.1, and a server may listen on only one of them.
  int error = 0;
  for (const addrinfo* address = addresses->get(); address != nullptr; address = address->ai_next) {
    const int fd = ConnectTo(*address, timeout_ms, &error);
    if (fd >= 0) return fd;
  }
  return base::Failure{SocketErrorText(error)};
}

base::Result<int> ListenTcp(const HostPort& where) {
  const base::Result<AddressList> addresses = Resolve(where, true);
  std::string reason = addresses.error();
  if (addresses) {
    const addrinfo& address = **addresses;
    const int fd =
        ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
    const int on = 1;
    // SO_REUSEADDR has to precede bind to let it take a port whose old connections are still in
    // TIME_WAIT. The chain stops at the first failing call, so errno below is that call's.
    if (fd >= 0 && ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 &&
        ::bind(fd, address.ai_addr, address.ai_addrlen) == 0 && ::listen(fd, 1) == 0)
      return fd;
    // errno is read before close, which may overwrite it.
    reason = SocketErrorText(errno);
    if (fd >= 0) ::close(fd);
  }
  return base::Failure{"cannot listen on " + where.Text() + ": " + reason};
}

// The flags are given to accept4 because on Linux a client socket does not inherit non-blocking
// mode from the listener.
int AcceptTcp(int listening_fd) {
  const int fd = ::accept4(listening_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd >= 0) SetUpForEchoes(fd);
  return fd;
}

// The numeric flags avoid a name lookup. After listening on port 0 this yields the port the kernel
// picked.
HostPort LocalAddress(int fd) {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  std::array<char, NI_MAXHOST> host{};
  std::array<char, NI_MAXSERV> port{};
  ::getnameinfo(reinterpret_cast<sockaddr*>(&address), size, host.data(), host.size(), port.data(),
                port.size(), NI_NUMERICHOST | NI_NUMERICSERV);
  return {host.data(), port.data()};
}

}  // namespace platform
