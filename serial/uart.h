#pragma once
// The UART driver: one serial port, a receive ring that is filled from the device on every call,
// and waits that end after a time-out counted in timer ticks. One driver instance is active at a
// time, bound to its device and clock by a UartSession; the seven operations work on it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/clock/clock.h"
#include "platform/serial/serial_port.h"

namespace serial {

// What UartGetByte and UartPutByte give after a time-out; its low byte is 0.
inline constexpr std::uint16_t UART_TIMEOUT = 0xFF00;

inline constexpr std::size_t kToolReceiveCapacity = 4095;
inline constexpr std::size_t kRecorderReceiveCapacity = 8095;
inline constexpr std::uint16_t kInitialTimeoutTenths = 10;
// The driver sleeps in the kernel until the reply comes (see serial/reply_watch.h).
inline constexpr std::uint32_t kDefaultReplyWatchCharacters = 0;

struct UartState;  // defined by the driver's source

class UartSession {
 public:
  UartSession(platform::SerialPort& device, platform::Clock& clock, std::size_t capacity,
              std::uint16_t initial_timeout_tenths = kInitialTimeoutTenths);
  ~UartSession();  // closes the port if it is still open
  UartSession(const UartSession&) = delete;
  UartSession& operator=(const UartSession&) = delete;

 private:
  std::unique_ptr<UartState> state_;
  UartState* previous_;
};

// Port 2 is COM2, anything else COM1; for the other arguments see UartLineSettings. 1 when the
// device opened, 0 when not: the program goes on either way and its transfers time out.
int UartOpen(int port, int baud, int parity, int data_bits, int stop_bits);
// Why the last UartOpen failed, naming the device; empty when it worked.
const std::string& UartOpenError();
void UartClose();  // only acts when the port is open

std::uint16_t UartPutByte(std::uint8_t byte);  // the byte, or UART_TIMEOUT (then it is not sent)
std::uint16_t UartGetByte();                   // 0x0000 .. 0x00FF, or UART_TIMEOUT
void UartFlush();                              // drops the ring and what the device holds
std::uint16_t UartRxCount();
void UartSetTimeout(std::uint16_t tenths);
// How many character times after a sent byte the driver looks for the reply without sleeping
// (0: it sleeps until the reply is there); takes effect at the next UartOpen.
void UartSetReplyWatch(std::uint32_t characters);

}  // namespace serial
