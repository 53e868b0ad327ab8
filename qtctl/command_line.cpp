/*
 * Turns the argument list into an Invocation or the text of a usage error, and writes the help
 * from the same command table. ParseCommandLine splits the arguments at the command, takes the
 * program's options before it, looks the command up in Commands() and then sorts what follows into
 * options and arguments. The option tables hold small functions that write into the Invocation; a
 * bad value is left in `refused`, which the parser tests after each of the command's options.
 * TakeLine settles the model and the line on every path that returns an Invocation, after the
 * options have been taken.
 */
#include "qtctl/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>

#include "qtctl/report.h"

namespace qtctl {
namespace {

using CommandOption = base::LongOption<Invocation>;

// The number must take up the whole text: "60s" stops at the 's' and is refused, and so is an
// empty text. Writing !(value > 0) instead of value <= 0 also refuses "nan", for which every
// comparison is false.
std::optional<double> PositiveNumber(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || !(value > 0)) return std::nullopt;
  return value;
}

// A value that is no number above 0 is refused with its reason.
bool TakePositive(std::string_view name, const std::string& text, double& into, Invocation& out) {
  if (const std::optional<double> number = PositiveNumber(text)) {
    into = *number;
    return true;
  }
  // Still returns true, because false tells the parser that the option is unknown. `into` keeps
  // its earlier value.
  out.refused = std::string(name) + " is " + text + ", it must be a number above 0";
  return true;
}

// The value of the assignment is true, so one expression both sets the flag and reports the option
// as taken.
const std::array<CommandOption, 1> kSendOptions{{
    {"--no-verify", "", [](Invocation& out, const std::string&) { return out.no_verify = true; }},
}};
const std::array<CommandOption, 2> kMoveOptions{{
    {"--direction", "left|right|direct",
     [](Invocation& out, const std::string& value) {
       if (value == "left" || value == "right" || value == "direct")
         out.direction = value;
       else
         out.refused = "--direction is " + value + ", it must be left, right or direct";
       return true;
     }},
    {"--timeout", "S",
     [](Invocation& out, const std::string& value) {
       return TakePositive("--timeout", value, out.timeout_seconds, out);
     }},
}};
// Index 1 is --timeout, so the order of kMoveOptions matters, and that array must stay defined
// above this one to be initialized first.
const std::array<CommandOption, 1> kJogOptions{{kMoveOptions[1]}};
// The parser only records the flag; a zero command without it still parses.
const std::array<CommandOption, 1> kZeroOptions{{
    {"--yes", "", [](Invocation& out, const std::string&) { return out.yes = true; }},
}};
// --window reads into a local number first, so that out.window is left alone when the value is
// refused.
const std::array<CommandOption, 2> kFetchOptions{{
    {"--window", "W",
     [](Invocation& out, const std::string& value) {
       double window = 0;
       TakePositive("--window", value, window, out);
       if (out.refused.empty()) out.window = window;
       return true;
     }},
    {"--limits", "FILE",
     [](Invocation& out, const std::string& file) {
       out.limits = file;
       return true;
     }},
}};
// Every command explains itself after its name too.
const std::array<CommandOption, 1> kCommandHelp{{
    {"--help", "", [](Invocation& out, const std::string&) { return out.line.help = true; }},
}};

// The model is stored as typed; TakeLine judges it later through ModelByName, whichever side of
// the command it stood on.
const std::array<base::LongOption<ProgramOptions>, 2> kProgramOptions{{
    {"--model", "qtam|qtem",
     [](ProgramOptions& options, const std::string& model) {
       options.model = model;
       return true;
     }},
    {"--json", "", [](ProgramOptions& options, const std::string&) { return options.json = true; }},
}};

// The suite's long options and qtctl's own, without the device listing that only the screen
// programs give.
std::string ProgramOptionList() {
  // The blank ahead of the name is erased with it, so no double gap stays in the list. A list
  // without that entry is returned unchanged.
  std::string list = base::LongOptionList<ProgramOptions>(kProgramOptions);
  constexpr std::string_view kListDevices = " --list-devices";
  if (const std::size_t at = list.find(kListDevices); at != std::string::npos)
    list.erase(at, kListDevices.size());
  return list;
}

// The counts cover plain arguments only, not options. `options` is a view, so the array behind it
// must live as long as the table; an empty one means that the command takes only --help and the
// program's options.
struct CommandInfo {
  std::string_view name;
  std::string_view synopsis;  // after "qtctl [OPTIONS] "
  std::string_view help;      // what it does, and its exit status
  std::size_t min_args, max_args;
  std::span<const CommandOption> options;
};

// Stands for "no limit" in the table, though it is one: 1000 files pass and 1001 are refused.
constexpr std::size_t kMany = 1000;

// The order here is the order in the help. The array's size must match the entries: with fewer
// entries the rest would have empty names and still be listed. "help" is not in the table, since
// ParseCommandLine and UsageText handle it themselves. A new command that works without a device
// must also be named in NeedsDevice.
const std::array<CommandInfo, 12>& Commands() {
  static const std::array<CommandInfo, 12> commands{{
      {"show",
       "show FILE...",
       "prints each parameter file's fields: name, value, unit where there is one; the angle table as\n"
       "numbered entries. Needs no device. Status 0, 2 on a bad file.",
       1,
       kMany,
       {}},
      {"diff",
       "diff A B | diff FILE",
       "compares two parameter files of one kind field by field, or with a device one file with the\n"
       "controller's block of its kind (the file as a send would leave it in the controller).\n"
       "Status 0 same, 1 differs, 2 error.",
       1,
       2,
       {}},
      {"send", "send [--no-verify] FILE...",
       "sends each block in the order given, reads it back and compares it field by field with what\n"
       "was sent (--no-verify: no read-back); stops at the first failure. Status 0 all sent and\n"
       "verified, 1 a transfer failed or the controller holds something else, 2 usage or a bad file.",
       1, kMany, kSendOptions},
      {"receive",
       "receive FILE...",
       "receives the block of each file's kind (.RPM .SPM .TBM) and saves it as that file; nothing is\n"
       "written unless every block came. Status 0 / 1, 2 a file of no block kind or model.",
       1,
       kMany,
       {}},
      {"backup",
       "backup DIR",
       "receives every block of the model into a new folder DIR/YYYYMMDD-HHMMSS/, each under the name\n"
       "the controller holds for it; nothing is left in DIR unless all blocks came. Status 0 / 1.",
       1,
       1,
       {}},
      {"status",
       "status",
       "ready, in position, the eight status lamps, the position count and the actual position.\n"
       "Status 0 ready, 1 not ready or no answer.",
       0,
       0,
       {}},
      {"move", "move N [--direction=left|right|direct] [--timeout=S]",
       "sends target N and the move command and waits until the controller reports in position\n"
       "(--timeout, default 60 s). Status 0 in position, 1 positioning error, time-out or no answer,\n"
       "2 N outside 1..count.",
       1, 1, kMoveOptions},
      {"jog", "jog left|right [--timeout=S]",
       "jogs the axis as the control screen's keys do and waits until it is in position (--timeout,\n"
       "default 60 s). Status 0 / 1.",
       1, 1, kJogOptions},
      {"reset", "reset", "clears the controller's alarm (the recorder's reset). Status 0 / 1.", 0, 0, {}},
      {"release",
       "release",
       "the control screen's status release, sent only to a controller that is ready. Status 0 / 1.",
       0,
       0,
       {}},
      {"zero", "zero --yes",
       "the zero-point adjustment: the shaft's position becomes the zero point. It changes the\n"
       "controller, so it is refused without --yes. Status 0 / 1, 2 without --yes.",
       0, 0, kZeroOptions},
      {"fetch", "fetch DIR [--window=W] [--limits=FILE]",
       "fetches the recording of the last move (link start, curve request, link end) and writes it as\n"
       "the recorder's --record-dir does (frame, JSON, CSV), with the plots as a PNG as the recorder's\n"
       "--export draws them; prints the sample count, the peaks and the move figures in the window W\n"
       "around the target (default 1). With --limits (lines such as \"settle_ms <= 800\") status 3\n"
       "when a limit is broken. Status 0 / 1 / 3, 2 a bad limits file; 1 also when the picture cannot\n"
       "be drawn or written (the data files stay).",
       1, 1, kFetchOptions},
  }};
  return commands;
}

// The pointer stays valid for the whole run, because the table is static. It is null for "help" as
// for any unknown name.
const CommandInfo* FindCommand(std::string_view name) {
  for (const CommandInfo& info : Commands())
    if (info.name == name) return &info;
  return nullptr;
}

constexpr std::string_view kHeader =
    "usage: qtctl [--model=qtam|qtem] [--device=DEV | --sim] [--json] [--trace=FILE] COMMAND [ARGS]\n"
    "  --model   qtam (default; address character and ramp block) or qtem (no ramp parameters)\n"
    "  --device  /dev/ttyS0 default; socket://HOST:PORT and rfc2217://HOST:PORT work too\n"
    "  --sim     the built-in simulated controller of the model on a fresh pseudo-terminal\n"
    "  --json    exactly one JSON object per command on standard output, one line\n"
    "  --trace   the line's bytes to FILE\n"
    "  --help, --version\n"
    "commands (a command's options come after its name):\n";

// Puts the synopsis on the first line, indented by 2, and each line of the help below it, indented
// by 6. UsageText relies on the synopsis being exactly the first line.
std::string CommandUsage(const CommandInfo& info) {
  std::string text = "  " + std::string(info.synopsis) + "\n";
  std::string_view help = info.help;
  while (!help.empty()) {
    const std::size_t end = help.find('\n');
    text += "      " + std::string(help.substr(0, end)) + "\n";
    // On the last line `end` is npos, and npos + 1 wraps round to 0. Without this case the same
    // text would be taken again without end.
    help = end == std::string_view::npos ? std::string_view{} : help.substr(end + 1);
  }
  return text;
}

base::Failure Usage(std::string text) { return base::Failure{std::move(text)}; }

// The model and the line the program's options chose, wherever they stood.
base::Status TakeLine(Invocation& out) {
  const std::optional<ModelProfile> profile = ModelByName(out.line.model);
  if (!profile) return Usage("--model is " + out.line.model + ", it must be qtam or qtem");
  out.model = *profile;
  out.json = out.line.json;
  // Checked only once all options are in, because the two may stand on different sides of the
  // command, as in "--sim status --device=DEV".
  if (out.line.sim && out.line.device) return Usage("--device and --sim name two lines: give one of them");
  return {};
}

}  // namespace

// With "--json move 5 --timeout=10" the program's part is "--json", the command is "move", args
// holds "5", timeout_seconds becomes 10 and `given` keeps "5" and "--timeout=10".
base::Result<Invocation> ParseCommandLine(std::vector<std::string> args) {
  Invocation out;
  // The options before the command are the program's; those after it belong to the command.
  const auto command_at =
      std::find_if(args.begin(), args.end(), [](const std::string& arg) { return !arg.starts_with("--"); });
  // A value has to be joined to its option by '=': in "--device DEV" the second word does not
  // begin with "--" and would be taken for the command.
  std::vector<std::string> global(args.begin(), command_at);
  std::vector<std::string> rest(command_at, args.end());
  out.line = base::TakeOptions<ProgramOptions>(global, kProgramOptions);
  if (!out.line.unknown.empty())
    return Usage("unknown option " + out.line.unknown + " (long options: " + ProgramOptionList() + ")");
  // The suite's shared options include this one, so it does not turn up in `unknown` and needs a
  // refusal of its own.
  if (out.line.list_devices)
    return Usage("--list-devices is the programming tool's; qtctl has no such option");
  // Without a command only --help or --version is enough. The model and the line are checked
  // first, so a wrong --model is reported even beside --help.
  if (rest.empty()) {
    if (base::Status line = TakeLine(out); !line) return base::Failure{line.error()};
    if (out.line.help || out.line.version) return out;
    return Usage("no command given");
  }
  out.command = rest.front();
  out.given.assign(rest.begin() + 1, rest.end());
  const CommandInfo* info = FindCommand(out.command);
  // Must come before the test for a null info, because "help" is not in the table. What follows it
  // is taken as a command name, and "help help" is allowed.
  if (out.command == "help") {
    if (out.given.size() > 1) return Usage("help takes at most one command");
    if (!out.given.empty() && !FindCommand(out.given.front()) && out.given.front() != "help")
      return Usage("unknown command " + out.given.front());
    out.args = out.given;
    if (base::Status line = TakeLine(out); !line) return base::Failure{line.error()};
    return out;
  }
  if (info == nullptr) return Usage("unknown command " + out.command);
  // The program's options are taken after the command too (qtctl status --json), so that a script
  // need not know where they go; the report's arguments are then the command's alone.
  std::vector<std::string> given;
  for (const std::string& arg : out.given) {
    // "--" alone counts as an argument, and so does a word with a single dash such as "-1".
    if (!arg.starts_with("--") || arg.size() == 2) {
      out.args.push_back(arg);
      given.push_back(arg);
      continue;
    }
    // Tried before the command's own table, so a name found in both would go to the program. The
    // `continue` keeps these options out of `given`.
    if (base::TakeFrom<base::CommonOptions>(base::kLineOptions, arg, out.line) ||
        base::TakeFrom<ProgramOptions>(kProgramOptions, arg, out.line))
      continue;
    given.push_back(arg);
    if (!base::TakeFrom(info->options, arg, out) && !base::TakeFrom<Invocation>(kCommandHelp, arg, out)) {
      std::string list;
      for (const CommandOption& option : info->options) base::AppendToList(list, option.name, option.value);
      return Usage("unknown option " + arg + " for " + out.command +
                   (list.empty() ? " (it takes none)" : " (it takes " + list + ")"));
    }
    // Tested after each option, so the first bad value is the one reported.
    if (!out.refused.empty()) return Usage(out.refused);
  }
  out.given = std::move(given);
  if (base::Status line = TakeLine(out); !line) return base::Failure{line.error()};
  // Must precede the count check: "move --help" has no target and would otherwise be refused for
  // its missing argument.
  if (out.line.help) return out;
  if (out.args.size() < info->min_args || out.args.size() > info->max_args) {
    const bool too_few = out.args.size() < info->min_args;
    const std::size_t bound = too_few ? info->min_args : info->max_args;
    // The bound is worded by the table: show without a file "needs at least 1 argument", diff with
    // three "takes at most 2 arguments", and move without a target "needs 1 argument", as its two
    // bounds are equal.
    return Usage(out.command + (too_few ? " needs " : " takes ") +
                 (info->min_args == info->max_args ? "" : too_few ? "at least " : "at most ") +
                 std::to_string(bound) + (bound == 1 ? " argument" : " arguments") + ": " +
                 std::string(info->synopsis));
  }
  // args[0] exists because the count check above has passed. Move's target is not judged here and
  // stays text.
  if (out.command == "jog" && out.args[0] != "left" && out.args[0] != "right")
    return Usage("jog " + out.args[0] + ": the direction must be left or right");
  return out;
}

std::optional<std::string> UsageText(std::string_view command) {
  if (command.empty() || command == "help") {
    std::string text(kHeader);
    for (const CommandInfo& info : Commands()) text += CommandUsage(info);
    text += "  help [COMMAND]\n      the usage of one command, or of all.\n";
    text +=
        "Messages for people on standard error, results on standard output; usage errors end with status "
        "2.\n";
    return text;
  }
  const CommandInfo* info = FindCommand(command);
  if (info == nullptr) return std::nullopt;
  // Cuts CommandUsage's text after its first newline, because the synopsis already stands in the
  // "usage:" line. That newline is always there, so find cannot return npos.
  return "usage: qtctl [OPTIONS] " + std::string(info->synopsis) + "\n" +
         CommandUsage(*info).substr(CommandUsage(*info).find('\n') + 1);
}

std::string VersionText() { return "qtctl 1.0\n"; }

// "diff A B" needs no device and "diff FILE" does. A command not named here counts as needing one,
// and so does an empty command. The help and version flags are not looked at, so a caller has to
// deal with them first.
bool NeedsDevice(const Invocation& invocation) {
  if (invocation.command == "show" || invocation.command == "help") return false;
  if (invocation.command == "diff") return invocation.args.size() == 1;
  return true;
}

}  // namespace qtctl
