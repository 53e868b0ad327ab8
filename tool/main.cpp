// qtam2 and qtem2: one source, the model chosen when the program is built.
#include <iostream>
#include <string>
#include <vector>

#include "platform/process/real_command_runner.h"
#include "platform/process/real_signals.h"
#include "tool/profile.h"
#include "tool/real_backends.h"
#include "tool/startup.h"

namespace {

#if defined(TOOL_MODEL_QTEM)
constexpr const tool::BuildProfile& kProfile = tool::kQtemProfile;
#else
constexpr const tool::BuildProfile& kProfile = tool::kQtamProfile;
#endif

}  // namespace

int main(int argc, char** argv) {
  platform::InstallTerminationHandlers();
  tool::RealBackends backends(kProfile);
  platform::ShellCommandRunner batch_runner;
  tool::ToolServices services{kProfile, backends, backends.clock(), batch_runner, std::cout, std::cerr};
  return tool::ToolMain(std::vector<std::string>(argv + 1, argv + argc), services);
}
