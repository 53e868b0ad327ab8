#pragma once
// Test serial port: every byte written goes at once to a peer that answers synchronously; reads
// take what the peer has to send by the clock's current time.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/serial/serial_peer.h"
#include "platform/serial/serial_port.h"

namespace platform {

class LoopbackSerialPort final : public SerialPort {
 public:
  LoopbackSerialPort(SerialPeer* peer, Clock& clock) : peer_(peer), clock_(clock) {}

  base::Result<OpenedLine> Open(int port, const LineSettings& settings) override;
  int opened_port() const { return port_; }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  std::size_t Read(std::span<std::uint8_t> into) override;
  bool Write(std::uint8_t byte) override;
  void DiscardInput() override;
  const std::string& GoneReason() const override { return gone_; }

  void set_peer(SerialPeer* peer) { peer_ = peer; }
  void set_open_failure(std::string message) { open_failure_ = std::move(message); }
  void set_transmitter_stuck(bool stuck) { stuck_ = stuck; }
  // The line goes away, as a pulled adapter's would, with this reason: reads and writes carry
  // nothing until the next Open.
  void set_gone(std::string reason) { gone_ = std::move(reason); }
  const std::vector<std::uint8_t>& written() const { return written_; }
  // Runs of hours write megabytes; they keep none of it.
  void set_keep_written(bool keep) { keep_written_ = keep; }
  const LineSettings& settings() const { return settings_; }
  int open_count() const { return open_count_; }

 private:
  // Peers keep their time in milliseconds.
  std::uint64_t NowMs() const { return clock_.MonotonicUs() / 1000; }

  SerialPeer* peer_;
  Clock& clock_;
  bool open_ = false;
  bool stuck_ = false;
  bool keep_written_ = true;
  int open_count_ = 0;
  int port_ = 0;
  std::string open_failure_;
  std::string gone_;
  LineSettings settings_{};
  std::vector<std::uint8_t> written_;
};

}  // namespace platform
