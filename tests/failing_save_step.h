#pragma once
// Every save of the test fails at one step with an error, as a full disk or a read-only folder
// would make it fail; the saves work again when the test ends.
#include <filesystem>

#include "platform/files/file_save.h"

namespace testing_support {

class FailingSaveStep {
 public:
  FailingSaveStep(platform::SaveStep step, int error) {
    platform::SetSaveStepHook(
        [=](platform::SaveStep now, const std::filesystem::path&) { return now == step ? error : 0; });
  }
  ~FailingSaveStep() { platform::SetSaveStepHook({}); }
  FailingSaveStep(const FailingSaveStep&) = delete;
  FailingSaveStep& operator=(const FailingSaveStep&) = delete;
};

}  // namespace testing_support
