// crvqtam2 and crvqtem2: one source, the model chosen when the program is built.
#include <iostream>
#include <string>
#include <vector>

#include "platform/process/real_signals.h"
#include "recorder/profile.h"
#include "recorder/real_backends.h"
#include "recorder/startup.h"

namespace {

#if defined(RECORDER_MODEL_QTEM)
constexpr const recorder::RecorderProfile& kProfile = recorder::kQtemRecorder;
#else
constexpr const recorder::RecorderProfile& kProfile = recorder::kQtamRecorder;
#endif

}  // namespace

int main(int argc, char** argv) {
  // Installed before the backends are made, so that a termination signal during their construction
  // already meets the handlers.
  platform::InstallTerminationHandlers();
  recorder::RealBackends backends(kProfile);
  recorder::RecorderServices services{kProfile, backends, backends.clock(), std::cout, std::cerr};
  // The program's own name is left out, so a start without arguments gives an empty list. The
  // result becomes the exit status.
  return recorder::RecorderMain(std::vector<std::string>(argv + 1, argv + argc), services);
}
