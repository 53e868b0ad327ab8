#pragma once
// A serial device as the UART driver sees it: open with line settings, non-blocking byte I/O.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/result.h"

namespace platform {

enum class Parity : char { None = 'N', Even = 'E', Odd = 'O' };

struct LineSettings {
  int baud = 9600;       // one of 300, 600, 1200, 2400, 4800, 9600, 19200
  Parity parity = Parity::Even;
  int data_bits = 8;     // 5 .. 8
  int stop_bits = 1;     // 1 or 2
};

// What an open learnt of the line, for the trace.
struct OpenedLine {
  std::string latency_mode = {};  // where the device has one: its receive latency mode
};

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Port 1 is COM1, 2 is COM2; the backend knows which device stands for each. A failure names the
  // device and why it cannot be had.
  virtual base::Result<OpenedLine> Open(int port, const LineSettings& settings) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  // Takes what has arrived, up to into.size() bytes, without waiting. 0 when nothing is there, and
  // also when the line has gone (see GoneReason).
  virtual std::size_t Read(std::span<std::uint8_t> into) = 0;

  // Hands one byte to the line without waiting. False when the transmitter cannot take it now, or
  // when the line has gone.
  virtual bool Write(std::uint8_t byte) = 0;

  // Discards what the device holds received but not yet read.
  virtual void DiscardInput() = 0;

  // Empty while the line is there. Once it has gone since the last Open (a device that hung up or
  // failed, a device node that was removed, a connection that broke), why, in words that name the
  // line, such as "/dev/ttyUSB0 is gone: the device hung up". A line that has gone carries nothing
  // more; only a new Open can bring it back.
  virtual const std::string& GoneReason() const = 0;
};

}  // namespace platform
