#pragma once
// The picture the recorder of a model exports for a kept frame (crvqtam2 or crvqtem2 with e,
// --open=FRAME and --export=DIR, run in the test's process): what qtctl's fetch must draw.
#include <filesystem>
#include <sstream>
#include <string>

#include "base/result.h"
#include "platform/testing/fake_clock.h"
#include "recorder/profile.h"
#include "recorder/startup.h"
#include "tests/png_read.h"
#include "tests/recorder/export_backends.h"

namespace qtctl::testing {

// The recorder's picture of the frame, in English, read back; or why the export failed.
inline base::Result<testing_support::IndexedImage> RecorderPicture(const recorder::RecorderProfile& profile,
                                                                   const std::filesystem::path& frame,
                                                                   const std::filesystem::path& dir) {
  recorder::testing::ExportOnlyBackends machine;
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
