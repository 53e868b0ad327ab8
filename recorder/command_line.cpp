#include "recorder/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>
#include <utility>

namespace recorder {

namespace {

constexpr std::array<std::pair<std::string_view, ForcedMode>, 4> kModeNames{
    {{"vga", ForcedMode::Vga},
     {"ega", ForcedMode::Ega},
     {"cga", ForcedMode::Cga},
     {"hercules", ForcedMode::Hercules}}};

// A path option: taken when it has a value.
bool TakePath(const std::string& arg, std::string_view name,
              const std::function<void(std::filesystem::path)>& take) {
  const auto value = base::LongOptionValue(arg, name);
  if (!value || value->empty()) return false;
  take(*value);
  return true;
}

bool TakeModeOption(const std::string& arg, RecorderOptions& options) {
  const auto value = base::LongOptionValue(arg, "--mode");
  if (!value) return false;
  for (const auto& [name, mode] : kModeNames) {
    if (*value == name) {
      options.mode = mode;
      return true;
    }
  }
  return false;  // refused as an unknown option
}

// The window around the target in which a move counts as arrived: a number above 0.
bool TakeWindowOption(const std::string& arg, RecorderOptions& options) {
  const auto value = base::LongOptionValue(arg, "--window");
  double window = 0;
  if (!value || value->empty()) return false;
  const auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), window);
  if (ec != std::errc() || end != value->data() + value->size() || !(window > 0) || !std::isfinite(window))
    return false;
  options.window = window;
  return true;
}

bool TakeOwnOption(const std::string& arg, RecorderOptions& options) {
  if (base::LongOptionValue(arg, "--mode")) return TakeModeOption(arg, options);
  if (base::LongOptionValue(arg, "--window")) return TakeWindowOption(arg, options);
  if (arg == "--stop-on-limit") {
    options.stop_on_limit = true;
    return true;
  }
  return TakePath(arg, "--open", [&](std::filesystem::path p) { options.open.push_back(std::move(p)); }) ||
         TakePath(arg, "--export", [&](std::filesystem::path p) { options.export_dir = std::move(p); }) ||
         TakePath(arg, "--record-dir", [&](std::filesystem::path p) { options.record_dir = std::move(p); }) ||
         TakePath(arg, "--limits", [&](std::filesystem::path p) { options.limits = std::move(p); });
}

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
  RecorderOptions options;
  static_cast<base::CommonOptions&>(options) =
      base::TakeCommonOptions(args, [&](const std::string& arg) { return TakeOwnOption(arg, options); });
  return options;
}

StartWay ApplyRecorderArguments(const std::vector<std::string>& args, RecorderSettings& settings) {
  if (args.empty()) return StartWay::PortQuestion;
  if (args.front().find_first_of("?h") != std::string::npos) return StartWay::Usage;
  const std::size_t looked_at = std::min(args.size(), kArgumentsLookedAt);
  for (std::size_t i = 0; i < looked_at; ++i) ApplyArgument(args[i], settings);
  return StartWay::Arguments;
}

}  // namespace recorder
