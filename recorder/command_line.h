#pragma once
// The recorder's command line: the suite's long options plus --mode, taken out first; then the
// one-letter arguments for port, language and colour.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/long_options.h"

namespace recorder {

// The graphics classes, best first; --mode forces one of them.
enum class ForcedMode { Vga, Ega, Cga, Hercules };

struct RecorderOptions : base::CommonOptions {
  std::optional<ForcedMode> mode;                   // --mode=vga|ega|cga|hercules
  std::vector<std::filesystem::path> open;          // --open=FILE, as often as given: K1, then K2
  std::optional<std::filesystem::path> export_dir;  // --export=DIR
  std::optional<std::filesystem::path> record_dir;  // --record-dir=DIR
  std::optional<double> window;                     // --window=W, a number above 0
  std::optional<std::filesystem::path> limits;      // --limits=FILE
  bool stop_on_limit = false;                       // --stop-on-limit
};

// Takes the long options out of args; a --mode with another value, --open, --export, --record-dir
// or --limits without a value, and a --window that is no number above 0, count as unknown.
RecorderOptions TakeRecorderOptions(std::vector<std::string>& args);

// The line on an unknown long option: the program, the option as typed, and the recorder's long
// options.
std::string UnknownOptionText(std::string_view program_name, std::string_view option);

// The start-up settings, fixed before the main loop and never changed afterwards.
struct RecorderSettings {
  int port = 1;         // 1 COM1, 2 COM2
  char language = 'd';  // 'd' German, 'e' English
  bool black_and_white = false;
};

enum class StartWay {
  Usage,         // the first argument asks for the usage text
  Arguments,     // the arguments fixed the settings
  PortQuestion,  // no argument: the port is asked, the rest keeps its defaults
};

// The one-letter rules on what is left of the command line: "?" or a lower-case "h" anywhere in the
// first argument asks for the usage text; otherwise each of the first three arguments, compared
// whole and case-sensitively, is one of "1", "2", "e", "d", "b", "E", "D", "B" or is ignored, and
// a later one overrides an earlier one.
StartWay ApplyRecorderArguments(const std::vector<std::string>& args, RecorderSettings& settings);

}  // namespace recorder
