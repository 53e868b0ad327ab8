/*
 * Maps each open argument on its own to a setting the device layer knows, without ever reporting
 * an error. For example, 14400 baud, parity 'x', 9 data bits and 3 stop bits become 9600, odd, 8
 * and 1.
 */
#include "serial/line_settings.h"

#include <algorithm>
#include <array>

namespace serial {

namespace {

// A rate added here is accepted at once; one missing here, such as 38400, silently becomes 9600.
constexpr std::array kSupportedBauds{300, 600, 1200, 2400, 4800, 9600, 19200};

int BaudOrDefault(int baud) {
  const bool supported = std::find(kSupportedBauds.begin(), kSupportedBauds.end(), baud) != kSupportedBauds.end();
  return supported ? baud : 9600;
}

platform::Parity ParityOf(int parity) {
  if (parity == 'E' || parity == 'e') return platform::Parity::Even;
  if (parity == 'N' || parity == 'n') return platform::Parity::None;
  return platform::Parity::Odd;
}

int DataBitsOrDefault(int data_bits) { return data_bits >= 5 && data_bits <= 7 ? data_bits : 8; }

int StopBitsOrDefault(int stop_bits) { return stop_bits == 2 ? 2 : 1; }

}  // namespace

int UartPortNumber(int port) { return port == 2 ? 2 : 1; }

platform::LineSettings UartLineSettings(int baud, int parity, int data_bits, int stop_bits) {
  return {BaudOrDefault(baud), ParityOf(parity), DataBitsOrDefault(data_bits), StopBitsOrDefault(stop_bits)};
}

}  // namespace serial
