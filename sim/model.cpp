/*
 * Answers questions about the axis from its stored blocks, shaft, zero point and status byte.
 * Table questions go through one lookup that falls back to factory values, so they have an answer
 * even when no table is stored. Stored and actual positions pass through the same wrapping into
 * the travel range, which makes them comparable. Switch outputs are worked out from these at each
 * status read, not kept.
 */
#include "sim/model.h"

#include <cmath>
#include <cstdlib>

#include "protocol/ramp_math.h"

namespace sim {
namespace {

constexpr const char* kFactoryName = "--------";

protocol::RampRecord FactoryRamp() {
  protocol::RampRecord record;
  record.name = kFactoryName;
  record.kv_factor = protocol::kv_factor(record.block);
  return record;
}

protocol::TableRecord FactoryTable() {
  protocol::TableRecord record;
  record.name = kFactoryName;
  protocol::AngleTable angles{};
  protocol::AngleTablePrepare(record.block, angles, protocol::PREPARED_COUNT_INITIAL);
  // Only the first position_count angles become entries, so the count and the list agree.
  record.entries.assign(angles.begin(), angles.begin() + record.block.position_count);
  return record;
}

protocol::SwitchPointRecord FactorySwitchPoints() {
  protocol::SwitchPointRecord record;
  record.name = kFactoryName;
  return record;
}

// The table the axis runs with even when no valid one is stored.
const protocol::TableRecord& ActiveTable(const std::optional<protocol::TableRecord>& stored) {
  // Built once and kept, because callers get a reference to it.
  static const protocol::TableRecord factory = FactoryTable();
  return stored ? *stored : factory;
}

}  // namespace

ControllerModel::ControllerModel(const Options& options)
    : address_char_(options.address_char), version_(options.version) {
  // Pads a short version with spaces and cuts a long one.
  version_.resize(protocol::VERSION_LENGTH, ' ');
  // A blank controller keeps all three blocks empty.
  if (options.blank) return;
  if (has_ramp_block()) ramp_ = FactoryRamp();
  switch_points_ = FactorySwitchPoints();
  table_ = FactoryTable();
}

void ControllerModel::StoreTable(protocol::TableRecord record) {
  // The count follows the entries, whatever the record said, since NearestPosition loops to the
  // count while PositionValue checks against the list.
  record.block.position_count = static_cast<std::int32_t>(record.entries.size());
  table_ = std::move(record);
}

protocol::RampRecord ControllerModel::active_ramp() const { return ramp_ ? *ramp_ : FactoryRamp(); }

int ControllerModel::position_count() const { return ActiveTable(table_).block.position_count; }
bool ControllerModel::start_by_command() const { return ActiveTable(table_).block.start_mode == 1; }
bool ControllerModel::linear() const { return ActiveTable(table_).block.table_type == 1; }
bool ControllerModel::count_left() const { return ActiveTable(table_).block.count_direction == 0; }

std::int64_t ControllerModel::range() const {
  return static_cast<std::int64_t>(ActiveTable(table_).block.turn_count) * protocol::INCREMENTS_PER_TURN;
}

std::optional<std::int64_t> ControllerModel::PositionValue(int number) const {
  const auto& entries = ActiveTable(table_).entries;
  if (number < 1 || number > static_cast<int>(entries.size())) return std::nullopt;
  const std::int32_t value = entries[static_cast<std::size_t>(number - 1)];
  if (value == protocol::ANGLE_UNSET) return std::nullopt;
  return Wrap(value);
}

int ControllerModel::NearestPosition() const {
  const std::int64_t here = relative_position();
  int nearest = 1;
  std::int64_t best = -1;
  for (int number = 1; number <= position_count(); ++number) {
    const auto value = PositionValue(number);
    if (!value) continue;
    std::int64_t distance = std::llabs(*value - here);
    // On a round axis the way across zero may be shorter: with range 4096, from 4000 to 100 is
    // 3900 one way but 196 the other.
    if (!linear()) distance = std::min(distance, range() - distance);
    // A negative best means nothing found yet; on a tie the lower number stays.
    if (best < 0 || distance < best) {
      best = distance;
      nearest = number;
    }
  }
  return nearest;
}

std::int64_t ControllerModel::relative_position() const { return Wrap(std::llround(shaft_) - zero_point_); }

void ControllerModel::TakeZeroPoint() { zero_point_ = std::llround(shaft_); }

protocol::ControlStatus ControllerModel::status() const {
  // Switch bits passed to set_status are dropped here, so only the computed ones show.
  const auto own =
      static_cast<protocol::ControlStatus>(status_ & ~(protocol::STATUS_SWITCH1 | protocol::STATUS_SWITCH2));
  return static_cast<protocol::ControlStatus>(own | SwitchOutputs());
}

protocol::ControlStatus ControllerModel::SwitchOutputs() const {
  if (!switch_points_) return 0;
  const auto& points = switch_points_->block.points;
  protocol::ControlStatus outputs = 0;
  if (SwitchPointActive(points[0]) || SwitchPointActive(points[1])) outputs |= protocol::STATUS_SWITCH1;
  if (SwitchPointActive(points[2]) || SwitchPointActive(points[3])) outputs |= protocol::STATUS_SWITCH2;
  return outputs;
}

// A point with logic 1 is active while the axis stands in position at its position number; logic 0
// inverts it. A point at position 0 is not set and never active.
bool ControllerModel::SwitchPointActive(const protocol::SwitchPoint& point) const {
  if (point.position == 0) return false;
  const bool standing = (status_ & protocol::STATUS_IN_POSITION) != 0;
  // An unset position compares unequal to any number, so it never counts as reached.
  const bool at_point = standing && PositionValue(point.position) == relative_position();
  // With logic 0 the point is therefore active during travel too, when at_point is false.
  return at_point == (point.logic != 0);
}

std::int64_t ControllerModel::Wrap(std::int64_t value) const {
  if (linear() || range() <= 0) return value;
  // The remainder keeps the sign of the value: with range 4096, -100 stays -100 and becomes 3996
  // below.
  const std::int64_t wrapped = value % range();
  return wrapped < 0 ? wrapped + range() : wrapped;
}

}  // namespace sim
