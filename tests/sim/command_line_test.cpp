/*
 * Checks that the qtsim argument parser sets the flags for the options it is given, leaves the
 * others off, and reports an unknown option by name.
 */
#include "sim/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace sim {
namespace {

std::optional<QtsimCommandLine> Parse(std::vector<std::string_view> args, std::string* error) {
  return ParseQtsimCommandLine(args, error);
}

TEST(QtsimCommandLine, TakesTheOptionsThatEndAtOnce) {
  std::string error;
  const auto line = Parse({"--list-devices", "--version", "--help"}, &error);
  ASSERT_TRUE(line) << error;
  EXPECT_TRUE(line->list_devices);
  EXPECT_TRUE(line->version);
  EXPECT_TRUE(line->help);
  const auto plain = Parse({"--line-speed"}, &error);
  ASSERT_TRUE(plain) << error;
  EXPECT_FALSE(plain->list_devices || plain->version || plain->help);
}

TEST(QtsimCommandLine, RefusesAnOptionItDoesNotKnow) {
  std::string error;
  // One letter short of a valid option: a shortened name must be refused, not matched by its
  // beginning.
  EXPECT_FALSE(Parse({"--list-device"}, &error));
  EXPECT_EQ(error, "unknown option '--list-device'");
}

}  // namespace
}  // namespace sim
