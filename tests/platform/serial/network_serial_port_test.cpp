// Serial lines behind a serial device server, against a scripted server on a loopback port that
// the test plays byte by byte: the addresses, the telnet layer's data, the settings' answers and a
// connection that goes away.
#include "platform/serial/network_serial_port.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <string>
#include <vector>

#include "platform/serial/system_serial_port.h"
#include "platform/serial/tcp_socket.h"

namespace {

using platform::HostPort;
using platform::LineSettings;
using platform::NetworkAddress;
using platform::NetworkProtocol;
using platform::NetworkSerialPort;
using Bytes = std::vector<std::uint8_t>;

// Telnet bytes: IAC opens a command, so a data byte of 255 has to travel as two; SB and SE enclose
// a subnegotiation.
constexpr std::uint8_t IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, SE = 240, NOP = 241;
constexpr std::uint8_t BINARY = 0, COM_PORT = 44;
constexpr int kWaitMs = 5000;

// ---- the device strings ----

struct AddressCase {
  std::string device;
  std::string url_or_error;  // the address read back, or what the error says
};

void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.device; }

class DeviceAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(DeviceAddress, IsReadOrRefusedSayingWhy) {
  const auto address = platform::ParseNetworkDevice(GetParam().device);
  if (address)
    EXPECT_EQ(address->Url(), GetParam().url_or_error);
  else
    EXPECT_EQ(address.error(), GetParam().device + ": " + GetParam().url_or_error);
}

// Port 0 and 65536 stand just outside the range and 65535 just inside it; the leading zeros of
// 0065535 must not count as digits too many, and they vanish in the address read back.
INSTANTIATE_TEST_SUITE_P(
    Forms, DeviceAddress,
    ::testing::Values(AddressCase{"socket://ser2net-box:4001", "socket://ser2net-box:4001"},
                      AddressCase{"rfc2217://192.168.7.20:7000", "rfc2217://192.168.7.20:7000"},
                      AddressCase{"rfc2217://[fe80::1]:0065535", "rfc2217://[fe80::1]:65535"},
                      AddressCase{"socket://box", "the port is missing (HOST:PORT)"},
                      AddressCase{"socket://:4001", "the host is missing (HOST:PORT)"},
                      AddressCase{"socket://box:", "the port is missing or not a number (HOST:PORT)"},
                      AddressCase{"socket://box:40x1", "the port is missing or not a number (HOST:PORT)"},
                      AddressCase{"socket://box:0", "the port 0 is out of range (1 to 65535)"},
                      AddressCase{"socket://box:65536", "the port 65536 is out of range (1 to 65535)"},
                      AddressCase{"rfc2217://::1:7000",
                                  "an IPv6 address is written in brackets ([::1]:PORT)"},
                      AddressCase{"rfc2217://[::1:7000", "the IPv6 address has no closing bracket"},
                      AddressCase{"rfc2217://[::1]7000", "the port is missing or not a number (HOST:PORT)"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A null dynamic_cast means another backend was made, which is what a plain device path must give.
// Open is not called, so this checks the choice alone and not a connection.
TEST(SerialLineFactory, TheDeviceStringPicksTheBackend) {
  EXPECT_NE(dynamic_cast<NetworkSerialPort*>(platform::MakeSerialLine("socket://box:4001")->get()), nullptr);
  EXPECT_NE(dynamic_cast<NetworkSerialPort*>(platform::MakeSerialLine("rfc2217://box:7000")->get()), nullptr);
  EXPECT_EQ(dynamic_cast<NetworkSerialPort*>(platform::MakeSerialLine("/dev/ttyUSB0")->get()), nullptr);
  const auto refused = platform::MakeSerialLine("rfc2217://box");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "rfc2217://box: the port is missing (HOST:PORT)");
}

// ---- the scripted server ----

// The far end of one connection, played by the test.
class ServerSide {
 public:
  explicit ServerSide(int fd) : fd_(fd) {}
  ~ServerSide() {
    if (fd_ >= 0) close(fd_);
  }
  void Send(const Bytes& bytes) {
    // MSG_NOSIGNAL turns a send to a client that has gone into a failed assertion instead of a
    // SIGPIPE that would kill the test program.
    ASSERT_EQ(send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }
  // Reads what the client sends until it has ended `count` subnegotiations (or the wait is over).
  Bytes ReadSubnegotiations(int count) {
    // Counts SE bytes in everything heard since the connection opened, not only in this call. It
    // does not parse, so a value holding 240 would count as an end; the settings asked for here,
    // 9600, 8, 3 and 1, hold none.
    while (std::count(heard_.begin(), heard_.end(), SE) < count && ReadSome()) {
    }
    return heard_;
  }
  // Reads until what came since the connection opened ends with `tail` (or the wait is over).
  Bytes ReadUntilEnding(const Bytes& tail) {
    while (!(heard_.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), heard_.rbegin())) &&
           ReadSome()) {
    }
    return heard_;
  }
  // Ends the connection; with reset, as a process killed with unread data does.
  void End(bool reset) {
    // Lingering for zero seconds makes close drop the connection with a reset instead of the
    // ordinary end of stream.
    if (reset) {
      const linger abort{1, 0};
      setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    close(fd_);
    // Keeps the destructor from closing the number a second time, when it may already belong to
    // another descriptor.
    fd_ = -1;
  }

 private:
  // False when the wait runs out, when the client has closed (recv gives 0) or on an error; true
  // only after at least one byte was appended. Both reading loops rely on that to end, and then
  // hand back whatever came, leaving the judgement to the test.
  bool ReadSome() {
    pollfd readable{fd_, POLLIN, 0};
    std::uint8_t chunk[256];
    if (poll(&readable, 1, kWaitMs) != 1) return false;
    const ssize_t count = recv(fd_, chunk, sizeof chunk, 0);
    if (count <= 0) return false;
    heard_.insert(heard_.end(), chunk, chunk + count);
    return true;
  }

  int fd_;
  Bytes heard_;
};

class ScriptedServer {
 public:
  ScriptedServer() {
    // Port 0 lets the kernel pick a free port, so tests running side by side do not collide;
    // where() then asks the socket which one it got.
    const base::Result<int> listened = platform::ListenTcp({"127.0.0.1", "0"});
    EXPECT_TRUE(listened) << listened.error();
    listening_ = listened ? *listened : -1;
  }
  ~ScriptedServer() { close(listening_); }
  HostPort where() const { return platform::LocalAddress(listening_); }
  std::unique_ptr<ServerSide> Accept() {
    // Polls first, so a client that never connects gives a null pointer after the wait instead of
    // blocking in accept for good.
    pollfd readable{listening_, POLLIN, 0};
    if (poll(&readable, 1, kWaitMs) != 1) return nullptr;
    return std::make_unique<ServerSide>(platform::AcceptTcp(listening_));
  }

 private:
  int listening_ = -1;
};

// Frames a COM-PORT body: {102, 8} becomes 255 250 44 102 8 255 240. The body goes in as it is, so
// one holding 255 would have to come with that byte already doubled.
Bytes Subnegotiation(Bytes body) {
  Bytes bytes{IAC, SB, COM_PORT};
  bytes.insert(bytes.end(), body.begin(), body.end());
  bytes.insert(bytes.end(), {IAC, SE});
  return bytes;
}

Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// What ser2net says when a client connects: binary both ways and the COM-PORT option.
const Bytes kGreeting{IAC, DO, BINARY, IAC, WILL, BINARY, IAC, DO, COM_PORT};
// The answers to 9600 baud, 8 data bits, even parity, 1 stop bit.
const Bytes kBaud9600{101, 0, 0, 0x25, 0x80};
// Answer codes are the request codes plus 100: the client asks {2, 8} and the server confirms with
// {102, 8}.
const Bytes kDataBits8{102, 8};
const Bytes kParityEven{103, 3};
const Bytes kStopBits1{104, 1};

const LineSettings k8E1{9600, platform::Parity::Even, 8, 1};

// An rfc2217 line opened against the server's script: its greeting, then, once the four settings
// have come, its answers. What the client sent on the way, and the result.
struct LineOpening {
  base::Result<platform::OpenedLine> result;
  Bytes client_sent;
};

LineOpening OpenAgainst(NetworkSerialPort& port, ScriptedServer& server, const Bytes& greeting,
                        const Bytes& answers, std::unique_ptr<ServerSide>* kept = nullptr) {
  // Open waits for the server's answers, so it runs on its own thread while this one plays the
  // server. The lambda holds port by reference; get() is reached on both ways out, so the call has
  // ended before this function returns.
  auto opened = std::async(std::launch::async, [&] { return port.Open(1, k8E1); });
  auto side = server.Accept();
  if (!side) return {opened.get(), {}};
  side->Send(greeting);
  // Holding the answers back until four subnegotiations have ended makes the server confirm
  // settings already asked for, not ones still to come.
  Bytes client_sent = side->ReadSubnegotiations(4);
  side->Send(answers);
  LineOpening line{opened.get(), std::move(client_sent)};
  // Without kept the server's end closes as side goes out of scope, which happens only after Open
  // has returned its result.
  if (kept != nullptr) *kept = std::move(side);
  return line;
}

NetworkSerialPort Rfc2217PortOf(const ScriptedServer& server) {
  return NetworkSerialPort(NetworkAddress{NetworkProtocol::Rfc2217, server.where()});
}

// Reads until `size` bytes have come or the line has gone quiet for the wait.
Bytes ReadLine(NetworkSerialPort& port, std::size_t size) {
  Bytes got;
  while (got.size() < size) {
    std::uint8_t chunk[16];
    // A count of 0 is not the end: the line may be quiet, or only telnet commands came. The chunk
    // can carry got past `size`, so surplus bytes show up in the callers' exact comparisons.
    const std::size_t count = port.Read(chunk);
    got.insert(got.end(), chunk, chunk + count);
    if (count > 0) continue;
    pollfd readable{port.fd(), POLLIN, 0};
    // A line already known to have gone ends the loop at once; otherwise poll waits for the next
    // bytes or for the end of the connection, which also counts as readable.
    if (!port.GoneReason().empty() || poll(&readable, 1, kWaitMs) != 1) break;
  }
  return got;
}

// ---- the telnet line ----

TEST(Rfc2217Line, AsksForTheSettingsAndCarriesOnlyDataWithFFDoubledOnTheWire) {
  ScriptedServer server;
  NetworkSerialPort port = Rfc2217PortOf(server);
  std::unique_ptr<ServerSide> side;
  const LineOpening line = OpenAgainst(port, server, kGreeting,
                                       Joined({Subnegotiation(kBaud9600), Subnegotiation(kDataBits8),
                                               Subnegotiation(kParityEven), Subnegotiation(kStopBits1)}),
                                       &side);
  ASSERT_TRUE(line.result) << line.result.error();
  // The baud rate goes as four bytes, high byte first: 0x25 * 256 + 0x80 = 9472 + 128 = 9600. Each
  // request is searched for anywhere in the stream, because telnet negotiation may surround it,
  // and their order is not checked.
  for (const Bytes& asked : {Subnegotiation({1, 0, 0, 0x25, 0x80}), Subnegotiation({2, 8}),
                             Subnegotiation({3, 3}), Subnegotiation({4, 1})})
    EXPECT_NE(std::search(line.client_sent.begin(), line.client_sent.end(), asked.begin(), asked.end()),
              line.client_sent.end())
        << ::testing::PrintToString(asked);
  EXPECT_NE(line.result->latency_mode.find("the baud rate 9600, 8 data bits, even parity, 1 stop bit"),
            std::string::npos)
      << line.result->latency_mode;

  // The data between telnet commands of every kind: a no-op, a doubled FF, a notice of the modem
  // lines, a negotiation.
  side->Send(Joined({{'c', IAC, NOP, 0x00}, {IAC, IAC}, Subnegotiation({107, 0x30}), {IAC, WILL, 3, 'K'}}));
  // Of the 17 bytes sent, four are data: the no-op, the modem notice and the WILL vanish, and the
  // doubled FF comes out as one. The 0x00 directly after a command shows that a zero is data too
  // and is not dropped.
  EXPECT_EQ(ReadLine(port, 4), (Bytes{'c', 0x00, 0xFF, 'K'}));

  // 0xFF must go out doubled, while 0xF0, the same value as SE, goes out single because it means
  // something only after an IAC. Three writes thus make four bytes.
  for (std::uint8_t byte : {0xFF, 0x00, 0xF0}) ASSERT_TRUE(port.Write(byte));
  const Bytes wanted{IAC, IAC, 0x00, 0xF0};
  const Bytes heard = side->ReadUntilEnding(wanted);
  EXPECT_TRUE(std::equal(wanted.rbegin(), wanted.rend(), heard.rbegin())) << ::testing::PrintToString(heard);
  EXPECT_TRUE(port.GoneReason().empty()) << port.GoneReason();
}

struct AnswerCase {
  const char* name;
  Bytes greeting;
  Bytes answers;
  std::string error;  // after "rfc2217://HOST:PORT "
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class Rfc2217Refusal : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(Rfc2217Refusal, FailsTheOpenNamingTheSettingAndTheAnswer) {
  ScriptedServer server;
  NetworkSerialPort port = Rfc2217PortOf(server);
  const LineOpening line = OpenAgainst(port, server, GetParam().greeting, GetParam().answers);
  EXPECT_FALSE(line.result);
  EXPECT_EQ(line.result.error(), "rfc2217://" + server.where().Text() + " " + GetParam().error);
  EXPECT_FALSE(port.IsOpen());
}

// Refuses binary in both directions yet still accepts the COM-PORT option, so the settings are
// asked and answered correctly and the missing binary mode is all that can fail the open.
const Bytes kRefusedBinary{IAC, DONT, BINARY, IAC, WONT, BINARY, IAC, DO, COM_PORT};

// Each case spoils one thing and leaves the rest right, so the message can only stem from that.
// 0x12 0xC0 is 18 * 256 + 192 = 4800; ShortAnswer sends the two low bytes of 9600 without the two
// zero bytes before them, which must be refused for its length, not read as 9600.
INSTANTIATE_TEST_SUITE_P(
    Answers, Rfc2217Refusal,
    ::testing::Values(AnswerCase{"Baud", kGreeting,
                                 Joined({Subnegotiation({101, 0, 0, 0x12, 0xC0}), Subnegotiation(kDataBits8),
                                         Subnegotiation(kParityEven), Subnegotiation(kStopBits1)}),
                                 "did not take the baud rate 9600: the server answered the baud rate 4800"},
                      AnswerCase{"DataBits", kGreeting,
                                 Joined({Subnegotiation(kBaud9600), Subnegotiation({102, 7}),
                                         Subnegotiation(kParityEven), Subnegotiation(kStopBits1)}),
                                 "did not take 8 data bits: the server answered 7 data bits"},
                      AnswerCase{"Parity", kGreeting,
                                 Joined({Subnegotiation(kBaud9600), Subnegotiation(kDataBits8),
                                         Subnegotiation({103, 1}), Subnegotiation(kStopBits1)}),
                                 "did not take even parity: the server answered no parity"},
                      AnswerCase{"StopBits", kGreeting,
                                 Joined({Subnegotiation(kBaud9600), Subnegotiation(kDataBits8),
                                         Subnegotiation(kParityEven), Subnegotiation({104, 2})}),
                                 "did not take 1 stop bit: the server answered 2 stop bits"},
                      AnswerCase{"ShortAnswer", kGreeting,
                                 Joined({Subnegotiation({101, 0x25, 0x80}), Subnegotiation(kDataBits8),
                                         Subnegotiation(kParityEven), Subnegotiation(kStopBits1)}),
                                 "did not take the baud rate 9600: the server answered a value of 2 bytes"},
                      AnswerCase{"Binary", kRefusedBinary,
                                 Joined({Subnegotiation(kBaud9600), Subnegotiation(kDataBits8),
                                         Subnegotiation(kParityEven), Subnegotiation(kStopBits1)}),
                                 "refused binary mode, which the line's 8-bit bytes need"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a connection that goes away ----

TEST(NetworkLine, NothingListeningIsALostConnectionNamingHostAndPort) {
  HostPort where;
  {
    // Binds a real port and gives it up at the end of the block, leaving an address on which
    // nothing listens.
    ScriptedServer gone;
    where = gone.where();
  }
  for (const NetworkProtocol protocol : {NetworkProtocol::Raw, NetworkProtocol::Rfc2217}) {
    NetworkSerialPort port(NetworkAddress{protocol, where});
    const base::Result<platform::OpenedLine> result = port.Open(1, k8E1);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error(), "connection to " + where.Text() + " lost: connection refused");
  }
}

struct EndCase {
  NetworkProtocol protocol;
  bool reset;
  std::string reason;
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << (c.protocol == NetworkProtocol::Raw ? "socket " : "rfc2217 ") << c.reason;
}

class ConnectionEnd : public ::testing::TestWithParam<EndCase> {};

// The bytes that came before the end are still read; then the line has gone, for reading and for
// writing, with the reason.
TEST_P(ConnectionEnd, IsALineThatHasGoneWithTheReason) {
  ScriptedServer server;
  NetworkSerialPort port(NetworkAddress{GetParam().protocol, server.where()});
  std::unique_ptr<ServerSide> side;
  if (GetParam().protocol == NetworkProtocol::Raw) {
    // A raw line waits for no answers, and the kernel completes the connection before it is
    // accepted, so Open can run on this thread ahead of Accept.
    ASSERT_TRUE(port.Open(1, k8E1));
    side = server.Accept();
  } else {
    const LineOpening line = OpenAgainst(port, server, kGreeting,
                                         Joined({Subnegotiation(kBaud9600), Subnegotiation(kDataBits8),
                                                 Subnegotiation(kParityEven), Subnegotiation(kStopBits1)}),
                                         &side);
    ASSERT_TRUE(line.result) << line.result.error();
  }
  ASSERT_TRUE(side);
  side->Send({'c'});
  EXPECT_EQ(ReadLine(port, 1), Bytes{'c'});
  ASSERT_TRUE(port.Write('k'));
  side->ReadUntilEnding({'k'});  // a close with unread bytes would be a reset
  side->End(GetParam().reset);

  // This read is what lets the port notice the end: ReadLine's first Read may find nothing, the
  // poll then wakes on the close or reset, and the next Read meets it. GoneReason is asked only
  // afterwards.
  EXPECT_EQ(ReadLine(port, 1), Bytes{});
  EXPECT_EQ(port.GoneReason(), "connection to " + server.where().Text() + " lost: " + GetParam().reason);
  EXPECT_FALSE(port.Write('K'));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ConnectionEnd,
    ::testing::Values(EndCase{NetworkProtocol::Raw, false, "the server closed the connection"},
                      EndCase{NetworkProtocol::Raw, true, "connection reset"},
                      EndCase{NetworkProtocol::Rfc2217, false, "the server closed the connection"},
                      EndCase{NetworkProtocol::Rfc2217, true, "connection reset"}),
    [](const auto& info) {
      return std::string(info.param.protocol == NetworkProtocol::Raw ? "Socket" : "Rfc2217") +
             (info.param.reset ? "Reset" : "Closed");
    });

}  // namespace
