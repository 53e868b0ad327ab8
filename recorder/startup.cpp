#include "recorder/startup.h"

#include <ostream>
#include <stdexcept>
#include <string_view>

#include "platform/serial/serial_devices.h"
#include "recorder/acquisition/curve_files.h"
#include "recorder/acquisition/curve_recording.h"
#include "recorder/command_line.h"
#include "recorder/curve_picture.h"
#include "recorder/display/graphics_layer.h"
#include "recorder/forced_mode.h"
#include "recorder/main_loop.h"
#include "recorder/port_question.h"
#include "recorder/texts.h"
#include "recorder/usage.h"
#include "serial/uart.h"
#include "textkit/kit.h"

namespace recorder {

namespace {

constexpr int kBadOption = 2;
constexpr int kFailed = 1;
constexpr std::uint16_t kRecorderTimeoutTenths = 40;  // every byte sent or received waits 4.0 s at most

// What RecorderExit works on: it also runs from the end-of-process list, after RecorderMain's
// frame is gone from view.
RecorderBackends* backends_to_release = nullptr;

// A return from RecorderMain ends the process too, but main's backends are gone before the
// end-of-process handlers run: run RecorderExit now, so that the handler finds nothing left to do.
struct RecorderExitOnReturn {
  RecorderExitOnReturn() = default;
  RecorderExitOnReturn(const RecorderExitOnReturn&) = delete;
  RecorderExitOnReturn& operator=(const RecorderExitOnReturn&) = delete;
  ~RecorderExitOnReturn() { RecorderExit(); }
};

int Print(std::ostream& stream, std::string_view text, int status) {
  stream << text << std::flush;
  return status;
}

// Without a terminal to type on, the question takes COM1 at once; so does a terminal the screen
// layer cannot start on (an unknown terminal type), after saying why.
int PortFromQuestion(RecorderServices& services) {
  if (!services.backends.InputIsTerminal()) return 1;
  int port = 1;
  try {
    textkit::KitSession kit(services.backends.StartTerminal(), services.clock);
    port = AskPort();
  } catch (const std::runtime_error& error) {
    services.err << services.profile.program_name << ": " << error.what() << "; taking COM1\n" << std::flush;
  }
  services.backends.StopTerminal();
  return port;
}

void OpenPort(const RecorderSettings& settings, RecorderServices& services) {
  if (serial::UartOpen(settings.port, 9600, 'e', 8, 1) == 0)
    services.err << serial::UartLineLost() << '\n' << std::flush;
  serial::UartSetTimeout(kRecorderTimeoutTenths);
}

// What the main loop starts with besides the settings: the folder that keeps received curves and
// the curves opened from files.
struct LoopStart {
  std::optional<acquisition::CurveRecordDir> record_dir;
  std::vector<std::unique_ptr<acquisition::CurveRecord>> opened;
};

// --export: the opened frames' data and their plots as files, without a window or a serial port.
int RunExport(const RecorderSettings& settings, const RecorderOptions& options, RecorderServices& services) {
  LanguageSelect(settings.language);
  const CurvePictureStyle style{services.profile, settings.black_and_white};
  acquisition::CurveExport request{
      options.open, *options.export_dir,
      [&](const acquisition::CurveRecord& record, const std::filesystem::path& dir,
          const std::filesystem::path& stem, std::string* error) {
        std::filesystem::path file = dir / stem;
        file += ".png";
        return WriteCurvePicture(record, file, style, services.backends.Fonts(), error);
      }};
  return acquisition::RunCurveExport(request, services.profile.lag, services.err);
}

// --record-dir made ready and --open's frames read; false with a line in error when one fails.
bool PrepareLoopStart(const RecorderOptions& options, const RecorderProfile& profile, LoopStart& start,
                      std::string& error) {
  if (options.record_dir) {
    if (!acquisition::CurveRecordDir::Prepare(*options.record_dir, &error)) return false;
    start.record_dir.emplace(*options.record_dir);
  }
  if (options.open.size() > 2) {
    error = "--open takes at most two frames (K1 and K2)";
    return false;
  }
  for (const std::filesystem::path& frame : options.open) {
    start.opened.push_back(acquisition::MakeCurveRecord(static_cast<int>(start.opened.size())));
    if (acquisition::OpenCurveFile(frame, *start.opened.back(), profile.lag, &error) == 0) return false;
  }
  return true;
}

// Graphics on the window, keys and mouse from it, until the user ends the program; 0 when graphics
// could not start.
int RunGraphics(const RecorderSettings& settings, const RecorderOptions& options, const LoopStart& start,
                RecorderServices& services) {
  platform::GraphicsDisplay& display = services.backends.Display();
  ForcedModeDisplay shown(display, options.mode);
  GraphicsSession graphics(shown, services.backends.Fonts(),
                           [&services](std::string_view text) { services.out << text << std::flush; });
  SetBlackAndWhite(settings.black_and_white);
  textkit::KitSession kit(services.backends.DisplayInput(), services.clock);
  MainLoopSetup setup{services.profile, settings.language};
  if (start.record_dir) setup.record_dir = &*start.record_dir;
  for (std::size_t i = 0; i < start.opened.size(); ++i) setup.opened[i] = start.opened[i].get();
  const int result = MainLoop(setup);
  display.RestoreTextMode();
  return result;
}

// Graphics failed: the display's own reason, the program's message, and a key to read it by.
int ReportFailure(RecorderServices& services) {
  if (const std::string problem = services.backends.DisplayProblem(); !problem.empty())
    services.err << services.profile.program_name << ": " << problem << '\n' << std::flush;
  services.out << "FEHLER BEI PROGRAMMAUSFUEHRUNG" << std::flush;
  if (services.backends.InputIsTerminal()) services.backends.WaitForKey();
  return kFailed;
}

}  // namespace

void RecorderExit() {
  serial::UartClose();
  if (backends_to_release == nullptr) return;
  RecorderBackends* backends = backends_to_release;
  backends_to_release = nullptr;
  backends->Shutdown();
}

int RecorderMain(std::vector<std::string> args, RecorderServices& services) {
  backends_to_release = &services.backends;
  services.at_exit(&RecorderExit);
  const RecorderExitOnReturn exit_on_return;

  const RecorderOptions options = TakeRecorderOptions(args);
  if (!options.unknown.empty())
    return Print(services.err, UnknownOptionText(services.profile.program_name, options.unknown), kBadOption);
  if (options.list_devices) return Print(services.out, platform::SerialDeviceListing(), 0);
  if (options.help) return Print(services.out, UsageText(services.profile), 0);
  if (options.version) return Print(services.out, VersionText(services.profile), 0);

  RecorderSettings settings;
  const StartWay way = ApplyRecorderArguments(args, settings);
  if (way == StartWay::Usage) return Print(services.out, UsageText(services.profile), 0);

  if (options.export_dir) return RunExport(settings, options, services);
  std::string error;
  LoopStart start;
  if (!PrepareLoopStart(options, services.profile, start, error))
    return Print(services.err, error + "\n", kFailed);
  platform::SerialPort* port = services.backends.SerialPort(options, error);
  if (port == nullptr) return Print(services.err, error + "\n", kFailed);
  serial::UartSession uart(*port, services.clock, serial::kRecorderReceiveCapacity, kRecorderTimeoutTenths);

  if (way == StartWay::PortQuestion) settings.port = PortFromQuestion(services);
  LanguageSelect(settings.language);
  OpenPort(settings, services);
  if (RunGraphics(settings, options, start, services) == 0) return ReportFailure(services);
  return 0;
}

}  // namespace recorder
