#pragma once
// The recorder's backends for a run that only exports opened curves: no port, no window, no
// terminal, only the console fonts the picture is drawn with. A port asked for is noted in asked.
#include <stdexcept>
#include <string>
#include <vector>

#include "base/result.h"
#include "platform/window/console_fonts.h"
#include "recorder/startup.h"

namespace recorder::testing {

class ExportOnlyBackends final : public RecorderBackends {
 public:
  base::Result<platform::SerialPort*> SerialPort(const base::CommonOptions&) override {
    asked.push_back("port");
    return base::Failure{"an export needs no port"};
  }
  bool InputIsTerminal() override { return false; }
  base::Result<platform::Terminal*> StartTerminal() override { throw std::logic_error("no terminal"); }
  void StopTerminal() override {}
  platform::GraphicsDisplay& Display() override { throw std::logic_error("no window"); }
  platform::InputDevices& DisplayInput() override { throw std::logic_error("no window"); }
  platform::FontSource& Fonts() override { return fonts; }
  std::string DisplayProblem() override { return {}; }
  void WaitForKey() override {}
  void Shutdown() override {}

  platform::ConsoleFonts fonts;
  std::vector<std::string> asked;
};

}  // namespace recorder::testing
