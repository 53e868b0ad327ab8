#pragma once
// How the driver's open arguments become the port number and the device's line settings. The
// rules are lenient on purpose: an unknown value falls back to the usual setting.
#include "platform/serial/serial_port.h"

namespace serial {

// 2 selects COM2, any other value COM1.
int UartPortNumber(int port);

// Baud 300 .. 19200 as given, any other rate 9600; parity 'E'/'e' even, 'N'/'n' none, anything
// else odd; data bits 5, 6, 7, else 8; stop bits 2, else 1.
platform::LineSettings UartLineSettings(int baud, int parity, int data_bits, int stop_bits);

}  // namespace serial
