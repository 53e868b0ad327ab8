/*
 * Pins the text form of a fault: a kind, then a number for the kinds that need one, then an
 * optional "always", joined by colons. One table gives texts that must parse, with the fields they
 * yield, and the other gives texts that must be refused with a message. A new kind needs an entry
 * in the first table, and one in the second if it demands or forbids a number.
 */
#include "sim/options.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

TEST(ParseFaultTest, TakesEveryKindWithItsValueAndAlways) {
  struct Case {
    const char* text;
    FaultKind kind;
    int value;
    bool always;
  } cases[] = {
      {"no-answer", FaultKind::NoAnswer, 0, false},
      {"no-answer:always", FaultKind::NoAnswer, 0, true},
      {"wrong-echo:3", FaultKind::WrongEcho, 3, false},
      {"wrong-bcc", FaultKind::WrongBcc, 0, false},
      {"missing-eot:always", FaultKind::MissingEot, 0, true},
      {"block-invalid", FaultKind::BlockInvalid, 0, false},
      {"early-end:20", FaultKind::EarlyEnd, 20, false},
      {"alarm:150:always", FaultKind::Alarm, 150, true},
      {"delay:2500", FaultKind::Delay, 2500, false},
      {"cut-curve:0", FaultKind::CutCurve, 0, false},
      {"stray-bytes:4", FaultKind::StrayBytes, 4, false},
      {"not-ready", FaultKind::NotReady, 0, false},
      {"not-ready:always", FaultKind::NotReady, 0, true},
      {"overshoot:40:always", FaultKind::Overshoot, 40, true},
      {"corrupt-store", FaultKind::CorruptStore, 0, false},
      {"corrupt-store:always", FaultKind::CorruptStore, 0, true},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto fault = ParseFault(c.text, &error);
    // Fatal on failure, because the lines below dereference the result.
    ASSERT_TRUE(fault) << c.text << ": " << error;
    EXPECT_EQ(fault->kind, c.kind) << c.text;
    EXPECT_EQ(fault->value, c.value) << c.text;
    EXPECT_EQ(fault->always, c.always) << c.text;
  }
}

TEST(ParseFaultTest, RefusesWhatIsNotAFault) {
  // Refused are a missing, empty, negative or partly numeric value, a value for a kind that takes
  // none, and anything but a single final "always".
  for (const char* text : {"", "noanswer", "wrong-echo", "wrong-echo:x", "wrong-echo:-1", "delay:10ms",
                           "no-answer:5", "alarm:5:sometimes", "alarm:5:always:", "no-answer:",
                           "alarm:5:always:1", "overshoot", "corrupt-store:2"}) {
    std::string error;
    EXPECT_FALSE(ParseFault(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
}  // namespace sim
