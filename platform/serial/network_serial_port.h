#pragma once
// A serial line behind a serial device server, reached over TCP: raw bytes on a socket:// port,
// telnet with the COM-PORT option on an rfc2217:// port, whose line settings are set at every open
// and checked against what the server answers. A connection that is refused, closed or reset is a
// line that has gone ("connection to HOST:PORT lost: reason"); the next open connects again.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial/network_address.h"
#include "platform/serial/system_serial_port.h"
#include "platform/serial/telnet_link.h"

namespace platform {

// How long an open may take to connect and to agree on the line with the server, in all.
inline constexpr int kNetworkOpenTimeoutMs = 3000;

class NetworkSerialPort final : public SystemSerialPort {
 public:
  explicit NetworkSerialPort(NetworkAddress address);
  ~NetworkSerialPort() override;
  NetworkSerialPort(const NetworkSerialPort&) = delete;
  NetworkSerialPort& operator=(const NetworkSerialPort&) = delete;

  // Both ports are the one line; the settings go to an rfc2217:// server and must come back as sent.
  base::Result<OpenedLine> Open(int port, const LineSettings& settings) override;
  void Close() override;
  bool IsOpen() const override { return fd_ >= 0; }
  std::size_t Read(std::span<std::uint8_t> into) override;
  bool Write(std::uint8_t byte) override;
  void DiscardInput() override;
  const std::string& GoneReason() const override { return gone_; }
  int fd() const override { return fd_; }

 private:
  base::Status AgreeOnLine(const LineSettings& settings);
  base::Status CheckAnswers(const std::vector<ComPortCommand>& commands) const;
  template <class Done>
  bool WaitUntil(Done done, std::chrono::steady_clock::time_point deadline);
  std::size_t TakeFromSocket(std::span<std::uint8_t> into);
  std::size_t ReceiveForTelnet(std::size_t most);
  bool FlushOutgoing();
  std::vector<std::uint8_t>& Outgoing() { return telnet_ ? telnet_->outgoing() : raw_outgoing_; }
  std::string Lost(std::string_view reason) const;
  void NoteGone(std::string_view reason);
  std::string LineMode(const LineSettings& settings) const;

  NetworkAddress address_;
  int fd_ = -1;
  std::unique_ptr<TelnetLink> telnet_;  // on an rfc2217:// line while it is open
  std::vector<std::uint8_t> raw_outgoing_;
  std::string gone_;
};

}  // namespace platform
