/*
 * Checks how a target number becomes digit bytes tagged by decimal place, and how random draws
 * yield a target that differs from the previous one.
 */
#include "protocol/control.h"

#include <gtest/gtest.h>

#include <vector>

namespace protocol {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(TargetDigitBytesTest, UnitsFirstTaggedByPlaceWithoutLeadingZeros) {
  struct Case {
    int target;
    std::optional<Bytes> bytes;
  } cases[] = {
      {0, Bytes{0x10}},
      {5, Bytes{0x15}},
      {47, Bytes{0x17, 0x24}},
      {312, Bytes{0x12, 0x21, 0x33}},
      {100, Bytes{0x10, 0x20, 0x31}},
      {999, Bytes{0x19, 0x29, 0x39}},
      {1000, std::nullopt},
      {-1, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TargetDigitBytes(c.target), c.bytes) << c.target;
}

// A draw r becomes r % limit + 1, so 13 gives 4 with limit 10. With limit 1 and previous target 1,
// drawing again could never end, hence the early refusal.
TEST(DrawNewTargetTest, DrawsAgainOnThePreviousTargetAndGivesUpWhenNoOtherExists) {
  std::vector<int> randoms{13, 13, 4};  // with limit 10: 4, 4, 5
  std::size_t next = 0;
  // at() throws if more numbers are drawn than were supplied.
  auto draw = [&] { return randoms.at(next++); };
  EXPECT_EQ(DrawNewTarget(10, 4, draw), 5);
  EXPECT_EQ(next, 3u);
  EXPECT_EQ(DrawNewTarget(0, 0, draw), std::nullopt);
  EXPECT_EQ(DrawNewTarget(1, 1, draw), std::nullopt);
  EXPECT_EQ(next, 3u) << "nothing drawn when no target can come";
  randoms.push_back(7);
  EXPECT_EQ(DrawNewTarget(1, 0, draw), 1);
  EXPECT_EQ(TargetLimit(1024), 999);
  EXPECT_EQ(TargetLimit(10), 10);
}

}  // namespace
}  // namespace protocol
