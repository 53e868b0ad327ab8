// The driver on a real pseudo-terminal reached through a link, as a USB adapter is reached through
// its device name: what it makes of a device that goes away and comes back under the same name.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/serial/real_pty.h"
#include "platform/serial/real_serial_port.h"
#include "platform/testing/fake_clock.h"
#include "serial/uart.h"

namespace {

namespace fs = std::filesystem;

class ReplugRig {
 public:
  ReplugRig() : port_(link_.string()), session_(port_, clock_, serial::kToolReceiveCapacity) {
    Plug();
    EXPECT_EQ(serial::UartOpen(1, 9600, 'e', 8, 1), 1) << serial::UartLineLost();
  }
  ~ReplugRig() { fs::remove(link_); }

  // A new device under the same name.
  void Plug() {
    base::Result<std::unique_ptr<platform::RealPty>> opened = platform::RealPty::Open();
    ASSERT_TRUE(opened) << opened.error();
    pty_ = std::move(*opened);
    fs::remove(link_);
    fs::create_symlink(pty_->slave_path(), link_);
  }
  void Pull() { pty_.reset(); }
  // What the far end has received, waiting up to a second for it to cross the kernel.
  std::string ReceivedAtFarEnd() {
    pollfd far_end{pty_->master_fd(), POLLIN, 0};
    if (::poll(&far_end, 1, 1000) != 1) return {};
    std::array<char, 64> chunk{};
    const ssize_t n = ::read(pty_->master_fd(), chunk.data(), chunk.size());
    return n > 0 ? std::string(chunk.data(), static_cast<std::size_t>(n)) : std::string();
  }
  const fs::path& link() const { return link_; }

 private:
  fs::path link_ = fs::temp_directory_path() / ("uart_replug_" + std::to_string(::getpid()));
  std::unique_ptr<platform::RealPty> pty_;
  platform::FakeClock clock_;
  platform::TermiosSerialPort port_;
  serial::UartSession session_;
};

// Pulled out and plugged in again while no exchange ran: the next exchange works on the new device
// at once, not only the one after it.
TEST(UartOnARealLine, AnAdapterRepluggedBetweenTwoExchangesWorksAtTheNextOne) {
  ReplugRig rig;
  rig.Pull();
  rig.Plug();
  serial::UartFlush();
  EXPECT_EQ(serial::UartLineLost(), "");
  EXPECT_EQ(serial::UartPutByte('c'), 'c');
  EXPECT_EQ(rig.ReceivedAtFarEnd(), "c");
}

// Pulled out during an exchange: the wait ends at once with the device's name and why.
TEST(UartOnARealLine, AnAdapterPulledOutDuringAWaitEndsItWithWhy) {
  ReplugRig rig;
  rig.Pull();
  EXPECT_EQ(serial::UartGetByte(), serial::UART_TIMEOUT);
  EXPECT_EQ(serial::UartLineLost(), rig.link().string() + " is gone: the device hung up");
}

}  // namespace
