#pragma once
// The controller's ramp parameters as the recorder reads and writes them: the 41-character ramp
// record behind the address character and 'r' / 'R', every character echoed, with its check byte and
// the end exchange.
#include <cstdint>

#include "protocol/blocks.h"
#include "recorder/commands/command_link.h"

namespace recorder::commands {

// The recorder's one ramp record, kept for the whole run.
struct RecorderRamp {
  protocol::RampBlock block;
  std::int16_t kv_factor = protocol::KV_FACTOR_INITIAL;
};

// 1 when a valid record came and is stored in `ramp`, else 0 after a failure box ("Time Out" for a
// character that did not come, "Keine gültige Antwort" for every other fault); `ramp` then stays.
int RampRead(RecorderRamp& ramp, const CommandLink& link);

// Sends `ramp` under the name "********", every character's echo checked. 1, or 0 after the box.
int RampWrite(const RecorderRamp& ramp, const CommandLink& link);

}  // namespace recorder::commands
