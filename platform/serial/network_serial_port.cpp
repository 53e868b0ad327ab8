/*
 * Carries a serial line over a TCP connection, as plain bytes or, when telnet_ is set, through a
 * telnet layer. Open connects and, for RFC 2217, waits until the server has confirmed the
 * settings; Read and Write afterwards never wait for the socket. Bytes to send gather in a buffer
 * that FlushOutgoing empties as far as the socket allows. The first loss of the connection is kept
 * in gone_, after which Read gives 0 and Write false until the next Open.
 */
#include "platform/serial/network_serial_port.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <utility>

#include "platform/serial/tcp_socket.h"

namespace platform {
namespace {

constexpr std::size_t kChunk = 256;

using Deadline = std::chrono::steady_clock::time_point;

// Cut to whole milliseconds and never negative, since poll() would take a negative time as no
// limit. With 0.9 ms left it gives 0, which WaitUntil treats as the deadline passed.
int MsUntil(Deadline deadline) {
  using namespace std::chrono;
  return static_cast<int>(
      std::max<milliseconds::rep>(0, duration_cast<milliseconds>(deadline - steady_clock::now()).count()));
}

// An interrupted call counts as "not now" too: nothing was transferred and the connection still
// stands, so the caller tries again later.
bool OnlyNotNow(int error_number) {
  return error_number == EAGAIN || error_number == EWOULDBLOCK || error_number == EINTR;
}

}  // namespace

NetworkSerialPort::NetworkSerialPort(NetworkAddress address) : address_(std::move(address)) {}

NetworkSerialPort::~NetworkSerialPort() { Close(); }

base::Result<OpenedLine> NetworkSerialPort::Open(int, const LineSettings& settings) {
  Close();
  // Close leaves gone_ as it is, so a loss on the previous connection has to be cleared here, or
  // the new one would count as lost from the start.
  gone_.clear();
  const base::Result<int> connected = ConnectTcp(address_.where, kNetworkOpenTimeoutMs);
  if (!connected) return base::Failure{Lost(connected.error())};
  fd_ = *connected;
  if (address_.protocol == NetworkProtocol::Rfc2217) {
    telnet_ = std::make_unique<TelnetLink>();
    if (const base::Status agreed = AgreeOnLine(settings); !agreed) {
      Close();
      return base::Failure{agreed.error()};
    }
  }
  return OpenedLine{LineMode(settings)};
}

// The server is asked for binary mode and the COM-PORT option, then for each setting; it answers
// each in order, so once the settings are answered its word on binary mode has come as well.
base::Status NetworkSerialPort::AgreeOnLine(const LineSettings& settings) {
  // One deadline covers both waits below; connecting was given its own timeout before.
  const Deadline deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kNetworkOpenTimeoutMs);
  const std::string within = " within " + std::to_string(kNetworkOpenTimeoutMs / 1000) + " s";
  telnet_->AskForSerialLine();
  if (!WaitUntil([this] { return telnet_->com_port_agreed(); }, deadline))
    return base::Failure{!gone_.empty()
                             ? gone_
                             : address_.Url() + " did not take the COM-PORT option (RFC 2217)" + within +
                                   ": is it a telnet port with RFC 2217, as ser2net's " + "telnet(rfc2217)?"};
  const std::vector<ComPortCommand> commands = ComPortCommandsFor(settings);
  // All settings go out before the first answer is awaited, so the wait is for about one round
  // trip and not four.
  for (const ComPortCommand& command : commands) telnet_->SendComPortCommand(command);
  const auto answered = [&] {
    return std::all_of(commands.begin(), commands.end(),
                       [this](const ComPortCommand& c) { return telnet_->AnswerTo(c.code) != nullptr; });
  };
  if (!WaitUntil(answered, deadline)) {
    // A lost connection is the real reason for the missing answers, so it is reported first.
    if (!gone_.empty()) return base::Failure{gone_};
    // The search always finds one: with the connection intact, the wait fails only after
    // answered() was false, and nothing is received after that check.
    const auto unanswered = std::find_if(commands.begin(), commands.end(), [this](const ComPortCommand& c) {
      return telnet_->AnswerTo(c.code) == nullptr;
    });
    return base::Failure{address_.Url() + " did not answer the setting of " +
                         DescribeComPortValue(unanswered->code, unanswered->value) + within};
  }
  if (base::Status taken = CheckAnswers(commands); !taken) return taken;
  if (!telnet_->binary_both_ways())
    return base::Failure{address_.Url() + " refused binary mode, which the line's 8-bit bytes need"};
  return {};
}

// Every command must have its answer already, as the pointer is used unchecked; AgreeOnLine makes
// sure of it. The bytes are compared exactly, so a server that answers 9600 to a request for
// 115200 fails the open.
base::Status NetworkSerialPort::CheckAnswers(const std::vector<ComPortCommand>& commands) const {
  for (const ComPortCommand& command : commands) {
    const std::vector<std::uint8_t>& answer = *telnet_->AnswerTo(command.code);
    if (answer != command.value)
      return base::Failure{address_.Url() + " did not take " +
                           DescribeComPortValue(command.code, command.value) + ": the server answered " +
                           DescribeComPortValue(command.code, answer)};
  }
  return {};
}

// Sleeps in poll() on the connection until done() holds, the line has gone or the deadline passed.
template <class Done>
bool NetworkSerialPort::WaitUntil(Done done, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // Input may have made the telnet layer queue replies, so they are sent before each sleep.
    // done() is asked before the clock, so an answer that came just at the deadline still counts.
    FlushOutgoing();
    if (!gone_.empty()) return false;
    if (done()) return true;
    const int left_ms = MsUntil(deadline);
    if (left_ms == 0) return false;
    // POLLOUT is asked for only while bytes wait: an idle connection is nearly always writable,
    // and poll() would return at once again and again.
    pollfd polled{fd_, static_cast<short>(POLLIN | (Outgoing().empty() ? 0 : POLLOUT)), 0};
    // A hang-up or an error is also read from, because it is the recv that finds the reason and
    // sets gone_.
    if (::poll(&polled, 1, left_ms) > 0 && (polled.revents & (POLLIN | POLLHUP | POLLERR)))
      ReceiveForTelnet(kChunk);
  }
}

// May be called repeatedly, as fd_ becomes -1 with the first close. Bytes not yet sent are
// dropped.
void NetworkSerialPort::Close() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  telnet_.reset();
  raw_outgoing_.clear();
}

std::size_t NetworkSerialPort::Read(std::span<std::uint8_t> into) {
  if (fd_ < 0 || into.empty() || !gone_.empty()) return 0;
  if (!telnet_) return TakeFromSocket(into);
  // The telnet layer may have answers of its own to send for what came in (negotiations).
  if (telnet_->data().empty()) ReceiveForTelnet(into.size());
  FlushOutgoing();
  std::deque<std::uint8_t>& data = telnet_->data();
  // More may be waiting than the caller has room for, such as data that came along with the
  // answers during Open; the rest stays for the next Read.
  const std::size_t count = std::min(into.size(), data.size());
  std::copy_n(data.begin(), count, into.begin());
  data.erase(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(count));
  return count;
}

// Never more than `most` bytes, so that the data they decode to fits where the caller reads into;
// gives how many came from the socket.
std::size_t NetworkSerialPort::ReceiveForTelnet(std::size_t most) {
  std::array<std::uint8_t, kChunk> chunk{};
  const std::size_t count = TakeFromSocket(std::span(chunk).first(std::min(most, chunk.size())));
  telnet_->Receive(std::span(chunk).first(count));
  if (!telnet_->error().empty()) NoteGone(telnet_->error());
  return count;
}

// The span must not be empty: recv would then give 0, which is taken here as the server's end of
// the connection.
std::size_t NetworkSerialPort::TakeFromSocket(std::span<std::uint8_t> into) {
  const ssize_t count = ::recv(fd_, into.data(), into.size(), MSG_DONTWAIT);
  if (count > 0) return static_cast<std::size_t>(count);
  if (count == 0)
    NoteGone("the server closed the connection");
  else if (!OnlyNotNow(errno))
    NoteGone(SocketErrorText(errno));
  return 0;
}

bool NetworkSerialPort::Write(std::uint8_t byte) {
  // A new byte is taken only once all earlier ones have left, which keeps the buffer from growing
  // while the server does not read. False therefore means either a full socket or a lost
  // connection, and the byte was not queued.
  if (fd_ < 0 || !gone_.empty() || !FlushOutgoing()) return false;
  if (telnet_)
    telnet_->SendData(byte);
  else
    raw_outgoing_.push_back(byte);
  // What the socket cannot take now goes with the next write, as from a transmitter's buffer.
  FlushOutgoing();
  return gone_.empty();
}

// True when nothing is left to send.
bool NetworkSerialPort::FlushOutgoing() {
  std::vector<std::uint8_t>& outgoing = Outgoing();
  while (!outgoing.empty() && gone_.empty()) {
    // MSG_NOSIGNAL makes a send on a broken connection fail with EPIPE instead of raising SIGPIPE.
    // A send may take only part of the buffer; the loop goes on with the rest.
    const ssize_t sent = ::send(fd_, outgoing.data(), outgoing.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent > 0) {
      outgoing.erase(outgoing.begin(), outgoing.begin() + sent);
    } else if (sent < 0 && OnlyNotNow(errno)) {
      return false;
    } else {
      NoteGone(SocketErrorText(errno));
    }
  }
  return outgoing.empty() && gone_.empty();
}

void NetworkSerialPort::DiscardInput() {
  if (fd_ < 0) return;
  std::array<std::uint8_t, kChunk> chunk{};
  if (!telnet_) {
    while (gone_.empty() && TakeFromSocket(chunk) > 0) {
    }
    return;
  }
  // Through the telnet layer, which must see every command that comes; only the data is dropped.
  while (gone_.empty() && ReceiveForTelnet(kChunk) > 0) telnet_->data().clear();
  // Needed besides the loop, whose body does not run when the socket has nothing new: data decoded
  // earlier would stay.
  telnet_->data().clear();
  FlushOutgoing();
}

std::string NetworkSerialPort::Lost(std::string_view reason) const {
  return "connection to " + address_.where.Text() + " lost: " + std::string(reason);
}

void NetworkSerialPort::NoteGone(std::string_view reason) {
  // Only the first reason is kept, since later errors merely follow from it.
  if (gone_.empty()) gone_ = Lost(reason);
}

// For a telnet line each setting must have been answered, so this is called after AgreeOnLine has
// succeeded. The last comma becomes a semicolon: "the server answered the baud rate 9600, 8 data
// bits, no parity, 1 stop bit; binary both ways".
std::string NetworkSerialPort::LineMode(const LineSettings& settings) const {
  std::string mode = address_.Url() + ": a network line, TCP_NODELAY";
  if (!telnet_) return mode + "; the server's port is to be set to the line's settings";
  mode += "; the server answered";
  for (const ComPortCommand& command : ComPortCommandsFor(settings)) {
    mode += ' ';
    mode += DescribeComPortValue(command.code, *telnet_->AnswerTo(command.code));
    mode += ',';
  }
  mode.back() = ';';
  return mode + " binary both ways";
}

}  // namespace platform
