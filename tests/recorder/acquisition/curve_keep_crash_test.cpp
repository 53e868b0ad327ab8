// A kept curve whose saving stops at any step of any of its three files, as in a crash: every file
// in the recording folder is whole, and the next kept curve leaves no temporary file behind.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <string>

#include "controller/curve_recording.h"
#include "platform/files/file_save.h"
#include "tests/scratch_folder.h"

namespace recorder::acquisition {
namespace {

using Bytes = testing_support::ScratchFolder::Bytes;

struct Crash {};

std::tm Noon() {
  std::tm t{};
  t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 31, t.tm_hour = 12;
  return t;
}

// The files of the folder by name, without the temporary files of saves cut short.
std::map<std::string, Bytes> Files(const testing_support::ScratchFolder& folder) {
  std::map<std::string, Bytes> files;
  for (const std::string& name : folder.Entries())
    if (!platform::IsSaveTemporary(name)) files[name] = folder.Read(name);
  return files;
}

TEST(CurveKeepCrash, EveryKeptFileIsWholeAfterAStopAtAnyStep) {
  const auto record = controller::MakeCurveRecord(0);
  const Bytes frame{'0', '0', '0', '1', 'E'};
  testing_support::ScratchFolder reference;
  ASSERT_TRUE(controller::CurveRecordDir(reference.path(), Noon).Keep(*record, frame).saved);
  const auto whole = Files(reference);
  ASSERT_EQ(whole.size(), 3u);

  for (int save = 0; save < 3; ++save) {
    for (int step = 0; step <= static_cast<int>(platform::SaveStep::SyncFolder); ++step) {
      SCOPED_TRACE("file " + std::to_string(save) + ", step " + std::to_string(step));
      testing_support::ScratchFolder folder;
      int saves = -1;
      platform::SetSaveStepHook([&](platform::SaveStep now, const std::filesystem::path&) {
        if (now == platform::SaveStep::Open) ++saves;
        if (saves == save && static_cast<int>(now) == step) throw Crash{};
        return 0;
      });
      EXPECT_THROW(controller::CurveRecordDir(folder.path(), Noon).Keep(*record, frame), Crash);
      platform::SetSaveStepHook({});
      for (const auto& [name, bytes] : Files(folder)) EXPECT_EQ(bytes, whole.at(name)) << name << " is torn";

      ASSERT_TRUE(controller::CurveRecordDir(folder.path(), Noon).Keep(*record, frame).saved);
      for (const std::string& name : folder.Entries()) EXPECT_FALSE(platform::IsSaveTemporary(name)) << name;
    }
  }
}

}  // namespace
}  // namespace recorder::acquisition
