#pragma once
// What the simulated controller knows: its stored blocks, its shaft, its zero point and its status.
#include <cstdint>
#include <optional>
#include <string>

#include "protocol/control.h"
#include "protocol/records.h"
#include "sim/options.h"

namespace sim {

class ControllerModel {
 public:
  explicit ControllerModel(const Options& options);

  char address_char() const { return address_char_; }
  bool has_ramp_block() const { return address_char_ == ADDRESS_QTAM; }
  const std::string& version() const { return version_; }

  // The stored blocks; nothing where no valid block is stored.
  const std::optional<protocol::RampRecord>& ramp() const { return ramp_; }
  const std::optional<protocol::SwitchPointRecord>& switch_points() const { return switch_points_; }
  const std::optional<protocol::TableRecord>& table() const { return table_; }
  void StoreRamp(protocol::RampRecord record) { ramp_ = std::move(record); }
  void StoreSwitchPoints(protocol::SwitchPointRecord record) { switch_points_ = std::move(record); }
  void StoreTable(protocol::TableRecord record);

  // The ramp the axis runs with: the stored one, or the factory values when none is stored (QTEM
  // controllers have fixed ramp values).
  protocol::RampRecord active_ramp() const;

  int position_count() const;
  bool start_by_command() const;
  bool linear() const;
  bool count_left() const;  // turning left increases the count
  // Increments in the table's travel range: turn_count × 4096.
  std::int64_t range() const;
  // The position value of position number 1..position_count, or nothing when it is not set.
  std::optional<std::int64_t> PositionValue(int number) const;
  // The number of the position nearest to the shaft (1 when the table is empty).
  int NearestPosition() const;

  // The shaft in increments from power-on; positions count from the zero point.
  double shaft() const { return shaft_; }
  void set_shaft(double shaft) { shaft_ = shaft; }
  std::int64_t relative_position() const;
  void TakeZeroPoint();

  // The status byte; its switch-point bits always show the switch outputs.
  protocol::ControlStatus status() const;
  void set_status(protocol::ControlStatus status) { status_ = status; }

 private:
  std::int64_t Wrap(std::int64_t value) const;
  // Output 1 follows L1 and L2, output 2 R1 and R2.
  protocol::ControlStatus SwitchOutputs() const;
  bool SwitchPointActive(const protocol::SwitchPoint& point) const;

  char address_char_;
  std::string version_;
  std::optional<protocol::RampRecord> ramp_;
  std::optional<protocol::SwitchPointRecord> switch_points_;
  std::optional<protocol::TableRecord> table_;
  double shaft_ = 0;
  std::int64_t zero_point_ = 0;
  protocol::ControlStatus status_ = protocol::STATUS_READY | protocol::STATUS_IN_POSITION;
};

}  // namespace sim
