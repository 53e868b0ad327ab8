#pragma once
// The serial device of the operating system: a tty opened exclusively and locked, in raw mode,
// non-blocking, with the driver's low-latency mode while it is open. It notices when the device goes
// away under it: an adapter pulled out hangs its tty up and loses its device node.
#include <termios.h>

#include <string>
#include <string_view>

#include "platform/serial/system_serial_port.h"

namespace platform {

// The raw-mode terminal settings for a line setting: speed, character size, parity, stop bits,
// no flow control, reads that never wait. A rate outside 300 .. 19200 is refused.
base::Result<termios> MakeTermios(const LineSettings& settings);

// What went wrong when opening device failed with error_number, in words the user can act on.
std::string DescribeOpenError(std::string_view device, int error_number);

class TermiosSerialPort final : public SystemSerialPort {
 public:
  explicit TermiosSerialPort(std::string port1_device = "/dev/ttyS0", std::string port2_device = "/dev/ttyS1");
  ~TermiosSerialPort() override;
  TermiosSerialPort(const TermiosSerialPort&) = delete;
  TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

  base::Result<OpenedLine> Open(int port, const LineSettings& settings) override;
  void Close() override;
  bool IsOpen() const override { return fd_ >= 0; }
  std::size_t Read(std::span<std::uint8_t> into) override;
  bool Write(std::uint8_t byte) override;
  void DiscardInput() override;
  const std::string& GoneReason() const override { return gone_; }

  // The device that Open opens for port 1 (COM1) or 2 (COM2).
  const std::string& DeviceOf(int port) const { return port == 2 ? port2_device_ : port1_device_; }
  int fd() const override { return fd_; }
  const std::string& device() const { return device_; }  // the device of the last open

 private:
  base::Status Configure(const LineSettings& settings);
  std::string AskForLowLatency();  // says which latency mode is in force
  static void SharpenTimerSlack();  // for the waits of every echo
  void RestoreLatency();
  void LookForGone();  // after a read that brought nothing
  bool NodeLeadsToOpenDevice() const;
  void NoteGone(std::string_view why);

  std::string port1_device_;
  std::string port2_device_;
  std::string device_;
  int fd_ = -1;
  bool low_latency_to_restore_ = false;
  std::string gone_;
};

}  // namespace platform
