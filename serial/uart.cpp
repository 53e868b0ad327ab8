#include "serial/uart.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "serial/line_settings.h"
#include "serial/receive_ring.h"
#include "serial/reply_watch.h"
#include "serial/tick_timeout.h"

namespace serial {

// What UartOpen was asked for, so that a lost line can be opened again the same way.
struct OpenRequest {
  int port;
  platform::LineSettings settings;
};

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
  std::optional<OpenRequest> last_open;  // none before the first UartOpen and after UartClose
  std::string lost;                      // why the line is lost; empty while it is there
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

// The device is released at once, so that it can be had again when it comes back; what came
// before belongs to an exchange that cannot be finished.
void LoseLine(UartState& uart, std::string why) {
  uart.lost = std::move(why);
  CloseDevice(uart);
  uart.ring.Clear();
}

// Whether the line is lost, noticing a device that has gone since the last look.
bool LineLost(UartState& uart) {
  if (uart.open && !uart.device.GoneReason().empty()) LoseLine(uart, uart.device.GoneReason());
  return !uart.lost.empty();
}

int OpenDevice(UartState& uart, const OpenRequest& request) {
  // Opening again without a close would leave the first descriptor behind.
  if (uart.open) CloseDevice(uart);
  uart.ring.Clear();
  uart.last_open = request;
  uart.reply_watch = ReplyWatch(CharacterTimeUs(request.settings), uart.watch_characters);
  const base::Result<platform::OpenedLine> opened = uart.device.Open(request.port, request.settings);
  uart.open = opened.ok();
  uart.lost = opened.error();
  if (uart.open) uart.device.DiscardInput();
  return uart.open ? 1 : 0;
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
  return OpenDevice(*active, {UartPortNumber(port), UartLineSettings(baud, parity, data_bits, stop_bits)});
}

void UartClose() {
  if (active == nullptr) return;
  if (active->open) CloseDevice(*active);
  // A port given up on purpose is not lost: nothing opens it behind the program's back.
  active->last_open.reset();
  active->lost.clear();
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
    if (LineLost(uart) || timeout.Expired()) return UART_TIMEOUT;
    timeout.IdleUntilNextTick();
  }
}

std::uint16_t UartGetByte() {
  if (active == nullptr) return UART_TIMEOUT;
  UartState& uart = *active;
  TickTimeout timeout(uart.clock, uart.timeout_tenths);
  for (;;) {
    DrainDevice(uart);
    if (LineLost(uart) || timeout.Expired()) return UART_TIMEOUT;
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
  UartReconnect();
  // The ring is emptied first so that the drain has room for whatever came after the discard.
  active->ring.Clear();
  active->device.DiscardInput();
  DrainDevice(*active);
  active->ring.Clear();
}

std::uint16_t UartRxCount() {
  if (active == nullptr) return 0;
  DrainDevice(*active);
  if (LineLost(*active)) return 0;
  return static_cast<std::uint16_t>(active->ring.count());
}

void UartSetTimeout(std::uint16_t tenths) {
  if (active != nullptr) active->timeout_tenths = tenths;
}

void UartSetReplyWatch(std::uint32_t characters) {
  if (active != nullptr) active->watch_characters = characters;
}

const std::string& UartLineLost() {
  static const std::string kThere;
  return active != nullptr ? active->lost : kThere;
}

int UartReconnect() {
  if (active == nullptr) return 1;
  // A device that went away while nobody read from it (an adapter pulled out and plugged in
  // again between two exchanges) is only seen by looking.
  DrainDevice(*active);
  if (!LineLost(*active)) return 1;
  return active->last_open && OpenDevice(*active, *active->last_open) == 1 ? 1 : 0;
}

}  // namespace serial
