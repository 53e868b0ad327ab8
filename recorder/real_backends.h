#pragma once
// The machine the recorder runs on: the terminal through ncursesw for the port question, the
// graphics window through SDL2, the console fonts, the serial device (or the simulated controller
// of --sim, with the trace of --trace), the wall clock that idles in poll() and keeps the window
// answering while it waits.
#include <memory>
#include <string>

#include "platform/clock/real_clock.h"
#include "platform/terminal/real_terminal.h"
#include "platform/window/console_fonts.h"
#include "platform/window/sdl_window.h"
#include "recorder/startup.h"
#include "sim/program_port.h"

namespace recorder {

class RealBackends final : public RecorderBackends {
 public:
  explicit RealBackends(const RecorderProfile& profile);
  ~RealBackends() override;
  RealBackends(const RealBackends&) = delete;
  RealBackends& operator=(const RealBackends&) = delete;

  platform::Clock& clock() { return clock_; }

  base::Result<platform::SerialPort*> SerialPort(const base::CommonOptions& options) override;
  bool InputIsTerminal() override;
  base::Result<platform::Terminal*> StartTerminal() override;
  void StopTerminal() override;
  platform::GraphicsDisplay& Display() override { return Window(); }
  platform::InputDevices& DisplayInput() override { return Window(); }
  platform::FontSource& Fonts() override { return fonts_; }
  std::string DisplayProblem() override;
  void WaitForKey() override;
  void Shutdown() override;

 private:
  platform::SdlWindow& Window();
  void GiveBackAtDisplayLoss(const std::string& reason);
  void WatchDescriptors(std::vector<int>& fds);

  const RecorderProfile& profile_;
  platform::RealClock clock_;
  sim::ProgramPort port_;
  platform::ConsoleFonts fonts_;
  std::unique_ptr<platform::NcursesTerminal> terminal_;
  std::unique_ptr<platform::SdlWindow> window_;
};

}  // namespace recorder
