#pragma once
// The picture the recorder of a model exports for a kept frame (crvqtam2 or crvqtem2 with e,
// --open=FRAME and --export=DIR, run in the test's process): what qtctl's fetch must draw.
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "base/result.h"
#include "platform/testing/fake_clock.h"
#include "platform/window/console_fonts.h"
#include "recorder/profile.h"
#include "recorder/startup.h"
#include "tests/png_read.h"

namespace qtctl::testing {

// An export needs neither a port nor a window nor a terminal.
class ExportOnlyMachine final : public recorder::RecorderBackends {
 public:
  base::Result<platform::SerialPort*> SerialPort(const base::CommonOptions&) override {
    return base::Failure{"an export needs no port"};
  }
  bool InputIsTerminal() override { return false; }
  base::Result<platform::Terminal*> StartTerminal() override { throw std::logic_error("no terminal"); }
  void StopTerminal() override {}
  platform::GraphicsDisplay& Display() override { throw std::logic_error("no window"); }
  platform::InputDevices& DisplayInput() override { throw std::logic_error("no window"); }
  platform::FontSource& Fonts() override { return fonts_; }
  std::string DisplayProblem() override { return {}; }
  void WaitForKey() override {}
  void Shutdown() override {}

 private:
  platform::ConsoleFonts fonts_;
};

// The recorder's picture of the frame, in English, read back; or why the export failed.
inline base::Result<testing_support::IndexedImage> RecorderPicture(const recorder::RecorderProfile& profile,
                                                                   const std::filesystem::path& frame,
                                                                   const std::filesystem::path& dir) {
  ExportOnlyMachine machine;
  platform::FakeClock clock;
  std::ostringstream out, err;
  recorder::RecorderServices services{profile, machine, clock, out, err};
  if (recorder::RecorderMain({"e", "--open=" + frame.string(), "--export=" + dir.string()}, services) != 0)
    return base::Failure{"the recorder's export failed: " + err.str()};
  std::filesystem::path picture = dir / frame.stem();
  picture += ".png";
  return testing_support::ReadIndexedPng(picture);
}

}  // namespace qtctl::testing
