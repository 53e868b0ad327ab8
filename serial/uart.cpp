#include "serial/uart.h"

#include <algorithm>
#include <array>
#include <span>

#include "serial/line_settings.h"
#include "serial/receive_ring.h"
#include "serial/reply_watch.h"
#include "serial/tick_timeout.h"

namespace serial {

struct UartState {
  UartState(platform::SerialPort& device, platform::Clock& clock, std::size_t capacity, std::uint16_t tenths)
      : device(device), clock(clock), ring(capacity), timeout_tenths(tenths) {}

  platform::SerialPort& device;
  platform::Clock& clock;
  ReceiveRing ring;
  ReplyWatch reply_watch;
  std::uint16_t timeout_tenths;
  std::uint32_t watch_characters = kDefaultReplyWatchCharacters;
  bool open = false;
  std::string open_error;
};

namespace {

UartState* active = nullptr;

// Takes what the device has received, as far as the ring has room: the rest waits in the
// device (the kernel's buffer) until the program has read on, so a burst that arrives faster
// than the program reads is not lost. A short read means the device is empty.
void DrainDevice(UartState& uart) {
  std::array<std::uint8_t, 256> chunk{};
  for (;;) {
    const std::size_t room = std::min(chunk.size(), uart.ring.room());
    if (room == 0) return;
    const std::size_t taken = uart.device.Read(std::span(chunk).first(room));
    for (std::size_t i = 0; i < taken; ++i) uart.ring.Push(chunk[i]);
    if (taken < room) return;
  }
}

void CloseDevice(UartState& uart) {
  uart.device.Close();
  uart.open = false;
}

}  // namespace

UartSession::UartSession(platform::SerialPort& device, platform::Clock& clock, std::size_t capacity,
                         std::uint16_t initial_timeout_tenths)
    : state_(std::make_unique<UartState>(device, clock, capacity, initial_timeout_tenths)), previous_(active) {
  active = state_.get();
}

UartSession::~UartSession() {
  if (state_->open) CloseDevice(*state_);
  active = previous_;
}

int UartOpen(int port, int baud, int parity, int data_bits, int stop_bits) {
  if (active == nullptr) return 0;
  UartState& uart = *active;
  // Opening again without a close would leave the first descriptor behind.
  if (uart.open) CloseDevice(uart);
  uart.ring.Clear();
  const platform::LineSettings settings = UartLineSettings(baud, parity, data_bits, stop_bits);
  uart.reply_watch = ReplyWatch(CharacterTimeUs(settings), uart.watch_characters);
  const platform::OpenResult result = uart.device.Open(UartPortNumber(port), settings);
  uart.open = result.ok;
  uart.open_error = result.ok ? std::string() : result.message;
  if (uart.open) uart.device.DiscardInput();
  return uart.open ? 1 : 0;
}

const std::string& UartOpenError() {
  static const std::string kNoError;
  return active != nullptr ? active->open_error : kNoError;
}

void UartClose() {
  if (active != nullptr && active->open) CloseDevice(*active);
}

std::uint16_t UartPutByte(std::uint8_t byte) {
  if (active == nullptr) return UART_TIMEOUT;
  UartState& uart = *active;
  TickTimeout timeout(uart.clock, uart.timeout_tenths);
  for (;;) {
    DrainDevice(uart);
    if (uart.device.Write(byte)) {
      uart.reply_watch.Sent(uart.clock.MonotonicUs());
      return byte;
    }
    if (timeout.Expired()) return UART_TIMEOUT;
    timeout.IdleUntilNextTick();
  }
}

std::uint16_t UartGetByte() {
  if (active == nullptr) return UART_TIMEOUT;
  UartState& uart = *active;
  TickTimeout timeout(uart.clock, uart.timeout_tenths);
  for (;;) {
    DrainDevice(uart);
    if (timeout.Expired()) return UART_TIMEOUT;
    if (const auto value = uart.ring.Pop()) {
      uart.reply_watch.Answered();
      return *value;
    }
    if (uart.reply_watch.Watching(uart.clock.MonotonicUs()))
      uart.clock.WaitUs(0);  // looks at the device without sleeping
    else
      timeout.IdleUntilNextTick();
  }
}

void UartFlush() {
  if (active == nullptr) return;
  // The ring is emptied first so that the drain has room for whatever came after the discard.
  active->ring.Clear();
  active->device.DiscardInput();
  DrainDevice(*active);
  active->ring.Clear();
}

std::uint16_t UartRxCount() {
  if (active == nullptr) return 0;
  DrainDevice(*active);
  return static_cast<std::uint16_t>(active->ring.count());
}

void UartSetTimeout(std::uint16_t tenths) {
  if (active != nullptr) active->timeout_tenths = tenths;
}

void UartSetReplyWatch(std::uint32_t characters) {
  if (active != nullptr) active->watch_characters = characters;
}

}  // namespace serial
