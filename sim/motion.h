#pragma once
// One positioning move of the simulated axis. The commanded position rises by a fixed whole step per
// sample at the target speed; the actual position follows it through a proportional position
// controller whose gain gives the ramp's lag distance at the target speed and whose output is
// limited by the maximum speed. Stepped a millisecond at a time; every sample is recorded for the
// curve frame the recorder fetches. An underdamped axis swings past its target once it gets there
// and rings down around it, its first swing the overshoot asked for.
#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/curve_frame.h"
#include "protocol/records.h"

namespace sim {

class Move {
 public:
  // distance: increments to travel (>= 0) in the direction of travel. alarm_after: the move stops
  // with an alarm once that many samples are recorded. overshoot: increments past the target at the
  // first swing, exactly so in the recorded samples; 0 for an axis that creeps in.
  Move(double distance, const protocol::RampRecord& ramp, std::optional<int> alarm_after, int overshoot = 0);

  void StepMs();
  bool finished() const { return finished_; }
  bool alarmed() const { return alarmed_; }
  double travelled() const { return actual_; }

  const protocol::CurveHeader& header() const { return header_; }
  const std::vector<std::int32_t>& samples() const { return samples_; }
  std::vector<std::uint8_t> CurveFrame() const;

 private:
  void Record();
  void Finish(bool alarm);
  void Follow();
  void Swing();

  double distance_;
  int ms_per_sample_ = 1;
  int command_step_ = 1;    // increments per sample
  double gain_ = 0;         // per millisecond
  double speed_limit_ = 0;  // increments per millisecond
  int settling_ms_ = 0;
  int overshoot_ = 0;
  std::optional<std::int64_t> swing_start_ms_;  // set once the axis reaches the target
  std::optional<int> alarm_after_;
  protocol::CurveHeader header_;

  std::int64_t elapsed_ms_ = 0;
  double command_ = 0;
  double actual_ = 0;
  bool in_position_ = false;
  int settled_ms_ = 0;
  bool finished_ = false;
  bool alarmed_ = false;
  std::vector<std::int32_t> samples_;
};

// A jog travels this far.
inline constexpr double kJogIncrements = 41;

// The recording of a whole move of `distance` increments with the ramp: what a controller that
// has been positioning holds.
std::vector<std::uint8_t> RecordedMove(double distance, const protocol::RampRecord& ramp);

}  // namespace sim
