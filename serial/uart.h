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
// device opened, 0 when not: the program goes on either way, and its exchanges then end at once
// (see UartLineLost).
int UartOpen(int port, int baud, int parity, int data_bits, int stop_bits);
void UartClose();  // releases an open port; a lost line is forgotten, not opened again

std::uint16_t UartPutByte(std::uint8_t byte);  // the byte, or UART_TIMEOUT (then it is not sent)
std::uint16_t UartGetByte();                   // 0x0000 .. 0x00FF, or UART_TIMEOUT
// Drops the ring and what the device holds. Every exchange starts with it, so it first opens a lost
// line again (UartReconnect).
void UartFlush();
std::uint16_t UartRxCount();
void UartSetTimeout(std::uint16_t tenths);
// How many character times after a sent byte the driver looks for the reply without sleeping
// (0: it sleeps until the reply is there); takes effect at the next UartOpen.
void UartSetReplyWatch(std::uint32_t characters);

// --- whether the line is there, beside the results above ---------------------------------------

// Empty while the line is there (and before the first UartOpen, and after UartClose). Otherwise the
// line is lost, and this says why, naming the device: the last UartOpen failed ("/dev/ttyUSB0 is in
// use by process 1234 (minicom)"), or the open device went away ("/dev/ttyUSB0 is gone: the device
// hung up"). While the line is lost, UartGetByte and UartPutByte give UART_TIMEOUT at once instead
// of waiting out the time-out, UartRxCount gives 0, and the device is released, so that the adapter
// can come back.
const std::string& UartLineLost();
// A lost line is opened again, with the device and settings of the last UartOpen: a replugged
// adapter works again, or a device that another program held is had once it is free. 0 when the
// line is still lost (why in UartLineLost), else 1.
int UartReconnect();

}  // namespace serial
