/*
 * Turns the recorder's command line into settings in two passes over one argument list.
 * TakeRecorderOptions has to run first: it passes the list to base::TakeOptions with a table whose
 * rows each name a function that checks a value and stores it in RecorderOptions, or returns false
 * to refuse it. ApplyRecorderArguments then reads what is left as short arguments and tells how to
 * start. UnknownOptionText builds its list from the same table.
 */
#include "recorder/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

namespace recorder {

namespace {

// TakeMode and the text in kModeChoices both work from this table, so a new name needs a change
// only here, with the array size raised to match.
constexpr std::array<std::pair<std::string_view, ForcedMode>, 4> kModeNames{
    {{"vga", ForcedMode::Vga},
     {"ega", ForcedMode::Ega},
     {"cga", ForcedMode::Cga},
     {"hercules", ForcedMode::Hercules}}};

// "vga|ega|cga|hercules": the values of --mode as the list of long options shows them.
constexpr std::size_t kModeChoicesLength = [] {
  // 3 bars and 3 + 3 + 3 + 8 letters make 20 characters.
  std::size_t length = kModeNames.size() - 1;  // the bars between the names
  for (const auto& [name, mode] : kModeNames) length += name.size();
  return length;
}();
// No terminating zero is stored, so the option table passes the text on with its size.
constexpr std::array<char, kModeChoicesLength> kModeChoices = [] {
  std::array<char, kModeChoicesLength> text{};
  std::size_t at = 0;
  for (const auto& [name, mode] : kModeNames) {
    if (at != 0) text[at++] = '|';
    for (const char c : name) text[at++] = c;
  }
  return text;
}();

// Another value is refused: the option then counts as unknown.
bool TakeMode(RecorderOptions& options, const std::string& value) {
  for (const auto& [name, mode] : kModeNames) {
    if (value == name) {
      options.mode = mode;
      return true;
    }
  }
  return false;
}

// The window around the target in which a move counts as arrived: a number above 0.
bool TakeWindow(RecorderOptions& options, const std::string& value) {
  double window = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), window);
  // from_chars stops at the first character it cannot use, so "2x" leaves end short of the value's
  // end and is refused. It also reads "nan" and "inf": !(window > 0) stops the first, isfinite the
  // second.
  if (value.empty() || ec != std::errc() || end != value.data() + value.size() || !(window > 0) ||
      !std::isfinite(window))
    return false;
  options.window = window;
  return true;
}

bool TakeStopOnLimit(RecorderOptions& options, const std::string&) {
  options.stop_on_limit = true;
  return true;
}

// The path options refuse an empty value.
bool TakeOpen(RecorderOptions& options, const std::string& file) {
  if (file.empty()) return false;
  options.open.emplace_back(file);
  return true;
}

// A folder or file the option names; an empty value is refused.
template <std::optional<std::filesystem::path> RecorderOptions::*path>
bool TakePath(RecorderOptions& options, const std::string& value) {
  if (value.empty()) return false;
  options.*path = value;
  return true;
}

const std::array<base::LongOption<RecorderOptions>, 7> kRecorderOptions{{
    {"--mode", std::string_view(kModeChoices.data(), kModeChoices.size()), TakeMode},
    {"--open", "FILE", TakeOpen},
    {"--export", "DIR", TakePath<&RecorderOptions::export_dir>},
    {"--record-dir", "DIR", TakePath<&RecorderOptions::record_dir>},
    {"--window", "W", TakeWindow},
    {"--limits", "FILE", TakePath<&RecorderOptions::limits>},
    {"--stop-on-limit", "", TakeStopOnLimit},
}};

void ApplyArgument(const std::string& arg, RecorderSettings& settings) {
  if (arg == "1") settings.port = 1;
  if (arg == "2") settings.port = 2;
  if (arg == "e" || arg == "E") settings.language = 'e';
  if (arg == "d" || arg == "D") settings.language = 'd';
  if (arg == "b" || arg == "B") settings.black_and_white = true;
}

constexpr std::size_t kArgumentsLookedAt = 3;

}  // namespace

RecorderOptions TakeRecorderOptions(std::vector<std::string>& args) {
  return base::TakeOptions<RecorderOptions>(args, kRecorderOptions);
}

std::string UnknownOptionText(std::string_view program_name, std::string_view option) {
  return base::UnknownOptionMessage(program_name, option,
                                    base::LongOptionList<RecorderOptions>(kRecorderOptions));
}

StartWay ApplyRecorderArguments(const std::vector<std::string>& args, RecorderSettings& settings) {
  if (args.empty()) return StartWay::PortQuestion;
  // Checked before any setting changes. A long option still in front, such as --open=hall, would
  // count as a request for usage because of its h.
  if (args.front().find_first_of("?h") != std::string::npos) return StartWay::Usage;
  const std::size_t looked_at = std::min(args.size(), kArgumentsLookedAt);
  // Applied in order: "1", "2", "e" gives port 2 and English.
  for (std::size_t i = 0; i < looked_at; ++i) ApplyArgument(args[i], settings);
  return StartWay::Arguments;
}

}  // namespace recorder
