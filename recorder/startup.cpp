#include "recorder/startup.h"

#include <ostream>
#include <string_view>

#include "base/program_end.h"
#include "controller/curve_file_io.h"
#include "controller/curve_recording.h"
#include "controller/figure_limits.h"
#include "platform/serial/serial_devices.h"
#include "plotkit/curve_picture.h"
#include "plotkit/graphics_layer.h"
#include "recorder/acquisition/curve_files.h"
#include "recorder/acquisition/move_log.h"
#include "recorder/acquisition/move_review.h"
#include "recorder/command_line.h"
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

using base::Print;

// Without a terminal to type on, the question takes COM1 at once; so does a terminal the screen
// layer cannot start on (an unknown terminal type), after saying why.
int PortFromQuestion(RecorderServices& services) {
  if (!services.backends.InputIsTerminal()) return 1;
  int port = 1;
  if (const base::Result<platform::Terminal*> terminal = services.backends.StartTerminal(); terminal) {
    textkit::KitSession kit(**terminal, services.clock);
    port = AskPort();
  } else {
    services.err << services.profile.program_name << ": " << terminal.error() << "; taking COM1\n"
                 << std::flush;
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
  std::optional<controller::CurveRecordDir> record_dir;
  std::optional<acquisition::MoveLog> move_log;
  std::vector<std::unique_ptr<controller::CurveRecord>> opened;
  acquisition::FigureSettings figures;
};

// --window, --stop-on-limit and the limits of --limits=FILE, or a line naming the file and the line
// that is no limit.
base::Status TakeFigureSettings(const RecorderOptions& options, acquisition::FigureSettings& figures) {
  figures.window = options.window.value_or(controller::DEFAULT_FIGURES_WINDOW);
  figures.stop_on_limit = options.stop_on_limit;
  if (!options.limits) return {};
  auto limits = controller::ReadLimitsFile(*options.limits);
  if (!limits) return base::Failure{limits.error()};
  figures.limits = std::move(*limits);
  return {};
}

// --export: the opened frames' data and their plots as files, without a window or a serial port.
int RunExport(const RecorderSettings& settings, const RecorderOptions& options, RecorderServices& services) {
  LanguageSelect(settings.language);
  const plotkit::CurvePictureStyle style{
      plotkit::PlotStyleFor(services.profile.has_ramp_keys, *RecorderText().axis_titles),
      settings.black_and_white};
  acquisition::CurveExport request{options.open, *options.export_dir,
                                   [&](const controller::CurveRecord& record,
                                       const std::filesystem::path& dir, const std::filesystem::path& stem) {
                                     std::filesystem::path file = dir / stem;
                                     file += ".png";
                                     return plotkit::WriteCurvePicture(record, file, style,
                                                                       services.backends.Fonts());
                                   },
                                   options.window.value_or(controller::DEFAULT_FIGURES_WINDOW)};
  return acquisition::RunCurveExport(request, services.profile.lag, services.err);
}

// --record-dir made ready and --open's frames read, or a line that says which failed.
base::Status PrepareLoopStart(const RecorderOptions& options, const RecorderProfile& profile,
                              LoopStart& start) {
  if (base::Status taken = TakeFigureSettings(options, start.figures); !taken) return taken;
  if (options.record_dir) {
    if (base::Status prepared = controller::CurveRecordDir::Prepare(*options.record_dir); !prepared)
      return prepared;
    start.record_dir.emplace(*options.record_dir, controller::LocalTimeNow, start.figures.window);
    start.move_log.emplace(*options.record_dir);
  }
  if (options.open.size() > 2) return base::Failure{"--open takes at most two frames (K1 and K2)"};
  for (const std::filesystem::path& frame : options.open) {
    start.opened.push_back(controller::MakeCurveRecord(static_cast<int>(start.opened.size())));
    if (base::Status opened = acquisition::OpenCurveFile(frame, *start.opened.back(), profile.lag); !opened)
      return opened;
  }
  return {};
}

// Graphics on the window, keys and mouse from it, until the user ends the program; 0 when graphics
// could not start.
int RunGraphics(const RecorderSettings& settings, const RecorderOptions& options, LoopStart& start,
                RecorderServices& services) {
  platform::GraphicsDisplay& display = services.backends.Display();
  ForcedModeDisplay shown(display, options.mode);
  plotkit::GraphicsSession graphics(shown, services.backends.Fonts(), [&services](std::string_view text) {
    services.out << text << std::flush;
  });
  plotkit::SetBlackAndWhite(settings.black_and_white);
  textkit::KitSession kit(services.backends.DisplayInput(), services.clock);
  MainLoopSetup setup{services.profile, settings.language};
  if (start.record_dir) setup.record_dir = &*start.record_dir;
  setup.figures = start.figures;
  if (start.move_log) setup.move_log = &*start.move_log;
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

// Everything but the giving back of the machine, which RecorderMain does on every way out.
int RunRecorder(std::vector<std::string> args, RecorderServices& services) {
  const RecorderOptions options = TakeRecorderOptions(args);
  if (!options.unknown.empty())
    return Print(services.err, UnknownOptionText(services.profile.program_name, options.unknown), kBadOption);
  if (options.list_devices) return Print(services.out, platform::SerialDeviceListing(), 0);
  if (options.help) return Print(services.out, HelpText(services.profile), 0);
  if (options.version) return Print(services.out, VersionText(services.profile), 0);

  RecorderSettings settings;
  const StartWay way = ApplyRecorderArguments(args, settings);
  if (way == StartWay::Usage) return Print(services.out, UsageText(services.profile), 0);

  if (options.export_dir) return RunExport(settings, options, services);
  LoopStart start;
  if (const base::Status prepared = PrepareLoopStart(options, services.profile, start); !prepared)
    return Print(services.err, prepared.error() + "\n", kFailed);
  const base::Result<platform::SerialPort*> port = services.backends.SerialPort(options);
  if (!port) return Print(services.err, port.error() + "\n", kFailed);
  serial::UartSession uart(**port, services.clock, serial::kRecorderReceiveCapacity, kRecorderTimeoutTenths);

  if (way == StartWay::PortQuestion) settings.port = PortFromQuestion(services);
  LanguageSelect(settings.language);
  OpenPort(settings, services);
  if (RunGraphics(settings, options, start, services) == 0) return ReportFailure(services);
  return 0;
}

}  // namespace

void RecorderExit() { serial::UartClose(); }

int RecorderMain(std::vector<std::string> args, RecorderServices& services) {
  return base::RunProgram([&] { return RunRecorder(std::move(args), services); },
                          [&] {
                            RecorderExit();
                            services.backends.Shutdown();
                          });
}

}  // namespace recorder
