#pragma once
// The short exchanges with the controller that open and close the link, and the address handshake
// that opens every exchange of the recorder.
#include "recorder/acquisition/receive_feedback.h"
#include "recorder/acquisition/receive_texts.h"

namespace recorder::acquisition {

// The boxes a failed handshake shows: the calling dialog's own texts.
struct HandshakeBoxes {
  FailureBox time_out;     // no reply within the time-out
  FailureBox no_response;  // the fifth reply that is not the address character
};

HandshakeBoxes ReceiveHandshakeBoxes(const ReceiveTexts& texts);

// The box for a byte that did not come within the time-out.
FailureBox TimeOutBox(const ReceiveTexts& texts);

// The box for a letter whose answer was wrong or did not come.
FailureBox WrongSignBox(const ReceiveTexts& texts);

// Flushes the UART and sends the address character; up to four other bytes may come before its
// echo. 1 on the echo, 0 after the failure box.
int AddressHandshake(char address_char, const HandshakeBoxes& boxes, FailureReporter& reporter);

// The handshake, then "K" (link start) or "L" (link end) answered by the same letter. 1 or 0.
int LinkStart(char address_char, const ReceiveTexts& texts, FailureReporter& reporter);
int LinkEnd(char address_char, const ReceiveTexts& texts, FailureReporter& reporter);

}  // namespace recorder::acquisition
