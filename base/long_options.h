#pragma once
// The long options that every program of the suite takes (--device, --sim, --trace, --list-devices,
// --help, --version), taken out of the argument list before the program's one-letter rules look at it.
// A program adds its own long options as a table; the same tables make the list of long options
// that the message on an unknown option shows, so the two cannot differ.
#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base {

struct CommonOptions {
  std::optional<std::string> device;           // --device=PATH
  bool sim = false;                            // --sim
  std::optional<std::filesystem::path> trace;  // --trace=FILE
  bool list_devices = false;                   // --list-devices
  bool help = false;                           // --help
  bool version = false;                        // --version
  std::string unknown;                         // the first "--" option that is none of the program's
};

// One long option: "--name" alone when it takes no value, "--name=VALUE" when it does. take stores
// what the option says; it gives false to refuse the value, and the argument then counts as unknown.
template <typename Options>
struct LongOption {
  std::string_view name;
  std::string_view value;  // what the list shows after '=' ("PATH"); empty for an option without one
  bool (*take)(Options& options, const std::string& value);
};

// The options that choose and watch the line, and those that answer and end the program; a
// program's own stand between them in the list.
extern const std::array<LongOption<CommonOptions>, 3> kLineOptions;
extern const std::array<LongOption<CommonOptions>, 3> kAnswerOptions;

// The value of "--name=value" when arg has that form.
std::optional<std::string> LongOptionValue(std::string_view arg, std::string_view name);

// The value arg gives the option: empty for an option without a value; nothing when arg is not it.
std::optional<std::string> ValueFor(std::string_view name, std::string_view value, std::string_view arg);

// Whether arg takes the option from the table; false also when an option refused its value.
template <typename Options>
bool TakeFrom(std::span<const LongOption<Options>> table, const std::string& arg, Options& options) {
  for (const LongOption<Options>& option : table)
    if (const auto value = ValueFor(option.name, option.value, arg)) return option.take(options, *value);
  return false;
}

// Takes every "--" argument out of args (the common ones, the program's own, and unknown ones, of
// which the first is kept in `unknown`); the one-letter arguments stay in their order. A lone "--"
// is an argument like any other.
template <typename Options>
Options TakeOptions(std::vector<std::string>& args, std::span<const LongOption<Options>> own = {}) {
  Options options;
  std::erase_if(args, [&](const std::string& arg) {
    if (!arg.starts_with("--") || arg.size() == 2) return false;
    const bool taken = TakeFrom<CommonOptions>(kLineOptions, arg, options) ||
                       TakeFrom<CommonOptions>(kAnswerOptions, arg, options) || TakeFrom(own, arg, options);
    // A mistyped --device must not quietly leave the program on another port.
    if (!taken && options.unknown.empty()) options.unknown = arg;
    return true;
  });
  return options;
}

// Adds "--name" or "--name=VALUE" to a list of options, a blank before it unless it is the first.
void AppendToList(std::string& list, std::string_view name, std::string_view value);

// "--device=PATH --sim --trace=FILE", the program's own, "--list-devices --help --version".
template <typename Options>
std::string LongOptionList(std::span<const LongOption<Options>> own) {
  std::string list;
  for (const auto& option : kLineOptions) AppendToList(list, option.name, option.value);
  for (const auto& option : own) AppendToList(list, option.name, option.value);
  for (const auto& option : kAnswerOptions) AppendToList(list, option.name, option.value);
  return list;
}

// "PROGRAM: unknown option --x (long options: ...)", a line.
std::string UnknownOptionMessage(std::string_view program_name, std::string_view option,
                                 std::string_view long_option_list);

}  // namespace base
