/*
 * Turns the text of one fault into a Fault, or into nothing plus a message in *error. ParseFault
 * works from left to right: TakeField cuts a piece off the front of the remaining text, FindFault
 * looks the name up in the table, and the table entry decides whether ParseCount reads the next
 * piece as a value. Whatever is left after that must be the word always.
 */
#include "sim/options.h"

#include <array>
#include <charconv>

namespace sim {
namespace {

struct FaultName {
  std::string_view name;
  FaultKind kind;
  bool takes_value;
};

constexpr std::array<FaultName, 13> kFaultNames{{
    {"no-answer", FaultKind::NoAnswer, false},
    {"wrong-echo", FaultKind::WrongEcho, true},
    {"wrong-bcc", FaultKind::WrongBcc, false},
    {"missing-eot", FaultKind::MissingEot, false},
    {"block-invalid", FaultKind::BlockInvalid, false},
    {"early-end", FaultKind::EarlyEnd, true},
    {"alarm", FaultKind::Alarm, true},
    {"delay", FaultKind::Delay, true},
    {"cut-curve", FaultKind::CutCurve, true},
    {"stray-bytes", FaultKind::StrayBytes, true},
    {"not-ready", FaultKind::NotReady, false},
    {"overshoot", FaultKind::Overshoot, true},
    {"corrupt-store", FaultKind::CorruptStore, false},
}};

// Exact, case-sensitive match. The pointer leads into the constant table, so it stays valid; an
// unknown name gives null.
const FaultName* FindFault(std::string_view name) {
  for (const auto& entry : kFaultNames)
    if (entry.name == name) return &entry;
  return nullptr;
}

std::optional<int> ParseCount(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects trailing characters, as in "12x", and the error code covers empty and
  // overflowing text.
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// Splits at the first ':'; the rest is empty when there is none.
std::string_view TakeField(std::string_view& rest) {
  const auto colon = rest.find(':');
  const std::string_view field = rest.substr(0, colon);
  rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
  return field;
}

}  // namespace

std::optional<Fault> ParseFault(std::string_view text, std::string* error) {
  // TakeField leaves the same empty rest for "alarm:5" and "alarm:5:", so a trailing colon has to
  // be caught before splitting.
  if (text.ends_with(':')) {
    *error = "bad fault '" + std::string(text) + "' (KIND[:VALUE][:always])";
    return std::nullopt;
  }
  std::string_view rest = text;
  const std::string_view name = TakeField(rest);
  const FaultName* entry = FindFault(name);
  if (entry == nullptr) {
    *error = "unknown fault '" + std::string(name) +
             "' (one of no-answer, wrong-echo, wrong-bcc, missing-eot, block-invalid, early-end, alarm, "
             "delay, cut-curve, stray-bytes, not-ready, overshoot, corrupt-store)";
    return std::nullopt;
  }
  Fault fault{entry->kind, 0, false};
  if (entry->takes_value) {
    const auto value = ParseCount(TakeField(rest));
    if (!value) {
      *error = "fault '" + std::string(name) + "' needs a whole number >= 0 as its value";
      return std::nullopt;
    }
    fault.value = *value;
  }
  if (!rest.empty()) {
    // The left side runs first and shortens rest, so the second test sees what follows the word. A
    // value on a kind that takes none, as in "no-answer:3", also ends here.
    if (TakeField(rest) != "always" || !rest.empty()) {
      *error = "bad fault '" + std::string(text) + "' (KIND[:VALUE][:always])";
      return std::nullopt;
    }
    fault.always = true;
  }
  return fault;
}

}  // namespace sim
