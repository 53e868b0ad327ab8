#pragma once
// The ramp-parameter change dialog: maximum speed, target speed and lag distance stepped with the
// keys F1 to F6 or held mouse buttons, the kv factor they give, and OK to write the record.
#include <cstdint>
#include <span>
#include <string_view>

#include "recorder/commands/command_link.h"
#include "recorder/commands/ramp_exchange.h"

namespace recorder::commands {

// The dialog's working copies.
struct RampValues {
  int max = 0;
  int target = 0;
  int lag = 0;  // quarter degrees
};

inline constexpr int kMaxSpeedLimit = 999;
inline constexpr int kLagLimit = 1439;  // 359.75 degrees

// The values brought inside the dialog's limits: max 1 .. 999, target 1 .. max, lag 1 .. 1439.
RampValues RampLimited(RampValues values);
// The kv factor of the working copies, as the ramp record carries it.
std::int16_t RampKv(const RampValues& values);
// The lag as the dialog shows it: quarter degrees as degrees with .0, .25, .50 or .75.
std::string RampLagText(int lag);

// Opens over the screen and restores it in every case. OK copies the three values and their kv
// factor into `ramp` and writes it (they stay there when the write fails). 1 when written, 0 when
// cancelled or the write failed. `texts`: the title, then the four row labels.
int RampDialog(RecorderRamp& ramp, const CommandLink& link, std::span<const std::string_view, 5> texts);

}  // namespace recorder::commands
