#pragma once
// The telnet layer of a serial line behind an RFC 2217 server, on libtelnet: the negotiation of
// binary mode both ways and of the COM-PORT option, the data bytes (0xFF doubled on the way out and
// undoubled on the way in, every telnet command taken out of the stream) and the server's answers
// to COM-PORT commands. It does no I/O of its own, so that the line's descriptor stays the only
// thing a wait sleeps on: what arrives is handed in, and what is to go out collects in outgoing().
#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/serial/com_port_settings.h"

struct telnet_t;
union telnet_event_t;

namespace platform {

class TelnetLink {
 public:
  TelnetLink();
  ~TelnetLink();
  TelnetLink(const TelnetLink&) = delete;
  TelnetLink& operator=(const TelnetLink&) = delete;

  // Asks for binary mode both ways and offers the COM-PORT option.
  void AskForSerialLine();
  // Takes bytes from the server: their data to data(), their commands answered or noted.
  void Receive(std::span<const std::uint8_t> bytes);
  void SendData(std::uint8_t byte);
  void SendComPortCommand(const ComPortCommand& command);

  std::deque<std::uint8_t>& data() { return data_; }
  std::vector<std::uint8_t>& outgoing() { return outgoing_; }

  bool binary_both_ways() const { return binary_out_ && binary_in_; }
  bool com_port_agreed() const { return com_port_; }
  // The value of the server's latest answer to the command with this code; null before one came.
  const std::vector<std::uint8_t>* AnswerTo(std::uint8_t code) const;
  // A stream the telnet layer could not make sense of; empty while all is well.
  const std::string& error() const { return error_; }

 private:
  static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* self);
  void Handle(const telnet_event_t& event);
  void NoteNegotiation(int type, std::uint8_t option);
  void NoteSubnegotiation(std::uint8_t option, std::span<const std::uint8_t> bytes);

  telnet_t* telnet_;
  std::deque<std::uint8_t> data_;
  std::vector<std::uint8_t> outgoing_;
  std::map<std::uint8_t, std::vector<std::uint8_t>> answers_;
  bool binary_out_ = false;
  bool binary_in_ = false;
  bool com_port_ = false;
  std::string error_;
};

}  // namespace platform
