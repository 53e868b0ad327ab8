/*
 * Defines the tables of common options and the string helpers that the header's templates call for
 * matching an argument and for building the option list. ValueFor decides whether an argument is a
 * given option; the table entry's function then stores the value and reports whether it was
 * accepted.
 */
#include "base/long_options.h"

namespace base {

const std::array<LongOption<CommonOptions>, 3> kLineOptions{{
    {"--device", "PATH",
     [](CommonOptions& options, const std::string& path) {
       options.device = path;
       // True marks the argument as taken; the switches below return the assigned true for the
       // same purpose.
       return true;
     }},
    {"--sim", "", [](CommonOptions& options, const std::string&) { return options.sim = true; }},
    {"--trace", "FILE",
     [](CommonOptions& options, const std::string& file) {
       options.trace = file;
       return true;
     }},
}};

const std::array<LongOption<CommonOptions>, 3> kAnswerOptions{{
    {"--list-devices", "",
     [](CommonOptions& options, const std::string&) { return options.list_devices = true; }},
    {"--help", "", [](CommonOptions& options, const std::string&) { return options.help = true; }},
    {"--version", "", [](CommonOptions& options, const std::string&) { return options.version = true; }},
}};

std::optional<std::string> LongOptionValue(std::string_view arg, std::string_view name) {
  // The size test must precede the index, which would otherwise lie past the end when arg is just
  // the name. "--device=" still matches, with an empty value.
  if (!arg.starts_with(name) || arg.size() == name.size() || arg[name.size()] != '=') return {};
  return std::string(arg.substr(name.size() + 1));
}

std::optional<std::string> ValueFor(std::string_view name, std::string_view value, std::string_view arg) {
  // The form must fit the option: "--device" without a value and "--sim=1" both match nothing.
  if (!value.empty()) return LongOptionValue(arg, name);
  if (arg == name) return std::string();
  return {};
}

void AppendToList(std::string& list, std::string_view name, std::string_view value) {
  if (!list.empty()) list += ' ';
  list += name;
  // Without the inner parentheses += would group from the right.
  if (!value.empty()) (list += '=') += value;
}

std::string UnknownOptionMessage(std::string_view program_name, std::string_view option,
                                 std::string_view long_option_list) {
  return std::string(program_name) + ": unknown option " + std::string(option) +
         " (long options: " + std::string(long_option_list) + ")\n";
}

}  // namespace base
