#include "sim/motion.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

constexpr double kIncrementsPerTurn = protocol::INCREMENTS_PER_TURN;
constexpr double kMsPerMinute = 60000;
constexpr double kQuarterDegreesPerTurn = 1440;
// Sample period units per millisecond: the recorder turns increments per sample into rpm with
// 3 × 13819 / sample_period, so one unit is 60 / (4096 × 41457) s.
constexpr double kPeriodUnitsPerMs = kIncrementsPerTurn * 3.0 * 13819.0 / kMsPerMinute;
constexpr int kMaxMsPerSample = 11;  // the largest sample period that fits its 16-bit field
constexpr double kMinGain = 0.002, kMaxGain = 0.5;
constexpr double kInPositionBand = 0.5;
constexpr double kPlannedSamples = 2700;  // leaves room below the frame's 2828 for a slow settle

double IncrementsPerMs(double rpm) { return std::max(rpm, 1.0) * kIncrementsPerTurn / kMsPerMinute; }

// The swing past the target: overshoot × h(u) / h(peak) with h(u) = e^(−σu) sin(ωu), u counted in
// samples from the swing's start. Damping ratio 0.4 (ω = 2.29 σ); the first swing peaks after
// kSwingPeakSamples, on a sample, so that the recorded overshoot is the one asked for.
constexpr double kSwingRatio = 2.29;  // ω / σ
constexpr int kSwingPeakSamples = 30;
const double kSwingPhase = std::atan(kSwingRatio);  // ω × the peak's time
const double kSwingOmega = kSwingPhase / kSwingPeakSamples;
const double kSwingSigma = kSwingOmega / kSwingRatio;
const double kSwingPeak = std::exp(-kSwingPhase / kSwingRatio) * std::sin(kSwingPhase);

double SwingShape(double u) { return std::exp(-kSwingSigma * u) * std::sin(kSwingOmega * u) / kSwingPeak; }

// Samples until the ringing stays inside the in-position band, and one to line the start up.
double SwingSamples(int overshoot) {
  if (overshoot <= 0) return 0;
  return std::log(overshoot / (kInPositionBand * kSwingPeak)) / kSwingSigma + 1;
}

}  // namespace

Move::Move(double distance, const protocol::RampRecord& ramp, std::optional<int> alarm_after, int overshoot)
    : distance_(std::max(distance, 0.0)),
      settling_ms_(std::max<int>(ramp.block.settling_time, 0)),
      overshoot_(std::max(overshoot, 0)),
      alarm_after_(alarm_after) {
  const auto& block = ramp.block;
  const double speed = IncrementsPerMs(block.target_speed);
  const double lag = std::max<double>(block.lag_distance, 1) * kIncrementsPerTurn / kQuarterDegreesPerTurn;
  gain_ = std::clamp(speed / lag, kMinGain, kMaxGain);
  speed_limit_ = IncrementsPerMs(block.max_speed);

  const double planned_ms = distance_ / speed + std::log(lag / kInPositionBand + 1) / gain_ + settling_ms_;
  const double samples_before_swing =
      std::max(kPlannedSamples - SwingSamples(overshoot_), kPlannedSamples / 4);
  ms_per_sample_ =
      std::clamp(static_cast<int>(std::ceil(planned_ms / samples_before_swing)), 1, kMaxMsPerSample);
  command_step_ = std::max(1, static_cast<int>(std::lround(speed * ms_per_sample_)));
  const long divisor = std::max(1L, std::lround(kPeriodUnitsPerMs * ms_per_sample_ / command_step_));

  header_.ramp_divisor = static_cast<std::int16_t>(divisor);
  header_.kv_factor = ramp.kv_factor;
  header_.max_speed = block.max_speed;
  header_.target_speed = block.target_speed;
  header_.lag_distance = block.lag_distance;
  // A whole multiple of the divisor, so that the recorder's command step comes out exact.
  header_.sample_period = static_cast<std::int16_t>(divisor * command_step_);
  header_.target_position = static_cast<std::int32_t>(std::lround(distance_));
  Record();
}

void Move::StepMs() {
  if (finished_) return;
  ++elapsed_ms_;
  command_ = std::min(distance_, static_cast<double>(command_step_) * elapsed_ms_ / ms_per_sample_);
  if (in_position_)
    ++settled_ms_;
  else if (swing_start_ms_)
    Swing();
  else
    Follow();
  if (elapsed_ms_ % ms_per_sample_ == 0) Record();
  if (alarm_after_ && static_cast<int>(samples_.size()) >= *alarm_after_) return Finish(true);
  if (in_position_ && settled_ms_ >= settling_ms_) Finish(false);
}

void Move::Follow() {
  actual_ += std::clamp(gain_ * (command_ - actual_), -speed_limit_, speed_limit_);
  if (command_ < distance_ || std::abs(distance_ - actual_) >= kInPositionBand) return;
  actual_ = distance_;
  if (overshoot_ == 0) {
    in_position_ = true;
    return;
  }
  // At the target until the next sample, where the swing starts.
  swing_start_ms_ = (elapsed_ms_ + ms_per_sample_ - 1) / ms_per_sample_ * ms_per_sample_;
}

void Move::Swing() {
  const double u =
      static_cast<double>(elapsed_ms_ - std::min(elapsed_ms_, *swing_start_ms_)) / ms_per_sample_;
  actual_ = distance_ + overshoot_ * SwingShape(u);
  if (u < SwingSamples(overshoot_) - 1) return;
  actual_ = distance_;
  in_position_ = true;
}

void Move::Record() {
  if (samples_.size() < protocol::CURVE_MAX_SAMPLES)
    samples_.push_back(static_cast<std::int32_t>(std::lround(actual_)));
}

void Move::Finish(bool alarm) {
  finished_ = true;
  alarmed_ = alarm;
  // The recorder leaves out a frame's last sample: one more keeps the end of the move in view.
  Record();
}

std::vector<std::uint8_t> Move::CurveFrame() const { return protocol::EncodeCurveFrame(header_, samples_); }

std::vector<std::uint8_t> RecordedMove(double distance, const protocol::RampRecord& ramp) {
  Move move(distance, ramp, std::nullopt);
  while (!move.finished()) move.StepMs();
  return move.CurveFrame();
}

}  // namespace sim
