#include "platform/serial/telnet_link.h"

#include <libtelnet.h>

namespace platform {
namespace {

// What this end agrees to: binary both ways (the protocol's bytes are 8-bit), the COM-PORT option
// as its client, and suppress go-ahead, as every character-at-a-time telnet line has it. Echo and
// the rest are refused: the server's echo would be taken for the controller's.
const telnet_telopt_t kAgreedOptions[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {kComPortOption, TELNET_WILL, TELNET_DONT},
    {-1, 0, 0},
};

const char* Chars(const std::uint8_t* bytes) { return reinterpret_cast<const char*>(bytes); }
std::span<const std::uint8_t> Bytes(const char* buffer, std::size_t size) {
  return {reinterpret_cast<const std::uint8_t*>(buffer), size};
}

}  // namespace

TelnetLink::TelnetLink() : telnet_(telnet_init(kAgreedOptions, &TelnetLink::OnEvent, 0, this)) {}

TelnetLink::~TelnetLink() { telnet_free(telnet_); }

void TelnetLink::AskForSerialLine() {
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_BINARY);
  telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_BINARY);
  telnet_negotiate(telnet_, TELNET_WILL, kComPortOption);
}

void TelnetLink::Receive(std::span<const std::uint8_t> bytes) {
  if (!bytes.empty()) telnet_recv(telnet_, Chars(bytes.data()), bytes.size());
}

void TelnetLink::SendData(std::uint8_t byte) { telnet_send(telnet_, Chars(&byte), 1); }

void TelnetLink::SendComPortCommand(const ComPortCommand& command) {
  telnet_begin_sb(telnet_, kComPortOption);
  telnet_send(telnet_, Chars(&command.code), 1);
  telnet_send(telnet_, Chars(command.value.data()), command.value.size());
  telnet_finish_sb(telnet_);
}

const std::vector<std::uint8_t>* TelnetLink::AnswerTo(std::uint8_t code) const {
  const auto found = answers_.find(static_cast<std::uint8_t>(code + kComPortAnswerOffset));
  return found == answers_.end() ? nullptr : &found->second;
}

void TelnetLink::OnEvent(telnet_t*, telnet_event_t* event, void* self) {
  static_cast<TelnetLink*>(self)->Handle(*event);
}

void TelnetLink::Handle(const telnet_event_t& event) {
  switch (event.type) {
    case TELNET_EV_DATA: {
      const auto bytes = Bytes(event.data.buffer, event.data.size);
      data_.insert(data_.end(), bytes.begin(), bytes.end());
      break;
    }
    case TELNET_EV_SEND: {
      const auto bytes = Bytes(event.data.buffer, event.data.size);
      outgoing_.insert(outgoing_.end(), bytes.begin(), bytes.end());
      break;
    }
    case TELNET_EV_WILL:
    case TELNET_EV_WONT:
    case TELNET_EV_DO:
    case TELNET_EV_DONT:
      NoteNegotiation(event.type, event.neg.telopt);
      break;
    case TELNET_EV_SUBNEGOTIATION:
      NoteSubnegotiation(event.sub.telopt, Bytes(event.sub.buffer, event.sub.size));
      break;
    case TELNET_EV_ERROR:
      if (error_.empty()) error_ = std::string("telnet: ") + event.error.msg;
      break;
    default:
      break;  // go-aheads, warnings and the like carry nothing for the line
  }
}

void TelnetLink::NoteNegotiation(int type, std::uint8_t option) {
  if (option == TELNET_TELOPT_BINARY && (type == TELNET_EV_DO || type == TELNET_EV_DONT))
    binary_out_ = type == TELNET_EV_DO;
  if (option == TELNET_TELOPT_BINARY && (type == TELNET_EV_WILL || type == TELNET_EV_WONT))
    binary_in_ = type == TELNET_EV_WILL;
  if (option == kComPortOption && (type == TELNET_EV_DO || type == TELNET_EV_DONT))
    com_port_ = type == TELNET_EV_DO;
}

// The server's latest word under each answer code is kept; its notices of line and modem state
// come the same way and are never asked for.
void TelnetLink::NoteSubnegotiation(std::uint8_t option, std::span<const std::uint8_t> bytes) {
  if (option != kComPortOption || bytes.empty() || bytes[0] <= kComPortAnswerOffset) return;
  answers_[bytes[0]] = std::vector<std::uint8_t>(bytes.begin() + 1, bytes.end());
}

}  // namespace platform
