#pragma once
// The recorder's question for the serial port, on the text screen before graphics start. It is
// German in both builds.
namespace recorder {

// Asks on the kit's text screen and waits for one key: "2" is COM2, any other key COM1.
int AskPort();

}  // namespace recorder
