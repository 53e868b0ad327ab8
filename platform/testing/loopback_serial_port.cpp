/*
 * Joins the code under test directly to a peer object, keeping no input of its own, so a read
 * without a peer gives 0 bytes.
 */
#include "platform/testing/loopback_serial_port.h"

#include <array>

namespace platform {

base::Result<OpenedLine> LoopbackSerialPort::Open(int port, const LineSettings& settings) {
  // A refused open changes nothing: settings, port, open count and gone reason stay.
  if (!open_failure_.empty()) return base::Failure{open_failure_};
  settings_ = settings;
  port_ = port;
  gone_.clear();
  open_ = true;
  ++open_count_;
  return OpenedLine{};
}

std::size_t LoopbackSerialPort::Read(std::span<std::uint8_t> into) {
  if (!open_ || !gone_.empty() || peer_ == nullptr) return 0;
  return peer_->Transmit(into, NowMs());
}

bool LoopbackSerialPort::Write(std::uint8_t byte) {
  if (!open_ || !gone_.empty() || stuck_) return false;
  // Recorded even without a peer, but not when the write is refused.
  if (keep_written_) written_.push_back(byte);
  if (peer_ != nullptr) peer_->Receive(byte, NowMs());
  return true;
}

void LoopbackSerialPort::DiscardInput() {
  std::array<std::uint8_t, 256> sink{};
  while (Read(sink) > 0) {
  }
}

}  // namespace platform
