// Verified sends of random valid blocks of every kind, one after another against one simulated
// controller: every block goes out, comes back and compares equal field by field, so the read-back
// never reports a difference that is not there. The test suite makes 60 round trips; SOAK_ROUND_TRIPS
// sets how many (make soak: 1000).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "controller/parameter_files.h"
#include "tests/qtctl/qtctl_rig.h"

namespace qtctl {
namespace {

using protocol::BlockKind;

int RoundTrips() {
  const char* trips = std::getenv("SOAK_ROUND_TRIPS");
  return trips != nullptr ? std::atoi(trips) : 60;
}

class RandomBlocks {
 public:
  explicit RandomBlocks(std::uint32_t seed) : random_(seed) {}

  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // A file's bytes of a block of the kind that lies within every limit.
  std::vector<std::uint8_t> File(BlockKind kind) {
    switch (kind) {
      case BlockKind::Ramp: {
        protocol::RampBlock ramp;
        ramp.max_speed = Word(1, 0x7FFF);
        ramp.target_speed = Word(1, ramp.max_speed);
        ramp.lag_distance = Word(1, 0x7FFF);
        ramp.release_control = Word(0, 1);
        ramp.settling_time = Word(0, 0x7FFF);
        ramp.switch_off_mode = Word(0, 1);
        ramp.standstill_factor = Word(0, 7);
        return controller::EncodeRampFile(ramp);
      }
      case BlockKind::SwitchPoints: {
        protocol::SwitchPointBlock points;
        for (protocol::SwitchPoint& point : points.points) {
          point.logic = Word(0, 1);
          point.position = static_cast<std::uint16_t>(Between(0, 0xFFFF));
        }
        return controller::EncodeSwitchPointFile(points);
      }
      case BlockKind::Table: {
        protocol::TableBlock table;
        table.position_width = Between(1, 79);
        table.count_direction = Between(0, 1);
        table.start_mode = Between(0, 1);
        table.table_type = Between(0, 1);
        table.travel_to_centre = Between(0, 1);
        table.distribution = Between(0, 1);
        // Mostly tables of a usual size, now and then a full one.
        table.position_count = Between(0, 9) == 0 ? Between(0, 1440) : Between(0, 64);
        table.turn_count = Between(1, 256);
        protocol::AngleTable angles{};
        const auto largest = static_cast<int>(protocol::LargestPositionValue(table.turn_count));
        for (int i = 0; i < table.position_count; ++i)
          angles[static_cast<std::size_t>(i)] =
              Between(0, 19) == 0 ? protocol::ANGLE_UNSET : Between(0, largest);
        return controller::EncodeTableFile(table, angles);
      }
    }
    return {};
  }

 private:
  std::int16_t Word(int low, int high) { return static_cast<std::int16_t>(Between(low, high)); }

  std::mt19937 random_;
};

TEST(VerifiedSoak, RandomValidBlocksOfEveryKindComeBackWithoutASingleDifference) {
  testing::QtctlRig rig;
  RandomBlocks blocks(20261231);
  const char* names[] = {"SOAK.RPM", "SOAK.SPM", "SOAK.TBM"};
  int sent = 0;
  for (int trip = 0; trip < RoundTrips(); ++trip) {
    // Ten trips to a controller of one model, then ten to one of the other.
    const bool qtam = (trip / 10) % 2 == 0;
    if (trip % 10 == 0) rig.StartController(qtam ? 'c' : 'd');
    const auto kind = static_cast<BlockKind>(qtam ? blocks.Between(0, 2) : blocks.Between(1, 2));
    const std::string name = names[protocol::KindIndex(kind)];
    rig.Write(name, blocks.File(kind));
    const int status = rig.Qtctl({qtam ? "--model=qtam" : "--model=qtem", "--json", "send", rig.File(name)});
    ASSERT_EQ(status, 0) << "round trip " << trip << ": " << rig.out.str() << rig.err.str();
    ASSERT_NE(rig.out.str().find("\"verified\":true,\"differences\":[]"), std::string::npos) << rig.out.str();
    ++sent;
  }
  EXPECT_EQ(sent, RoundTrips());
}

}  // namespace
}  // namespace qtctl
