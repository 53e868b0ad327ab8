// Saves failed or stopped at every single step: the target holds the old file or the whole new
// one, and no temporary file outlives the next save in the folder.
#include "platform/files/file_save.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tests/scratch_folder.h"

namespace platform {
namespace {

using Bytes = testing_support::ScratchFolder::Bytes;

constexpr SaveStep kSteps[] = {SaveStep::Open,  SaveStep::Write,  SaveStep::Sync,
                               SaveStep::Close, SaveStep::Rename, SaveStep::SyncFolder};

const char* NameOf(SaveStep step) {
  switch (step) {
    case SaveStep::Open:
      return "open";
    case SaveStep::Write:
      return "write";
    case SaveStep::Sync:
      return "sync";
    case SaveStep::Close:
      return "close";
    case SaveStep::Rename:
      return "rename";
    case SaveStep::SyncFolder:
      return "sync folder";
  }
  return "?";
}

// A crash: nothing of the save runs after it.
struct Crash {};

// The hook of one test: fails or stops the save at one step, and notes every step it sees.
class StepControl {
 public:
  StepControl() {
    SetSaveStepHook([this](SaveStep step, const std::filesystem::path&) {
      seen.push_back(step);
      if (step != at_) return 0;
      if (!error_) throw Crash{};
      return *error_;
    });
  }
  ~StepControl() { SetSaveStepHook({}); }

  void FailAt(SaveStep step, int error) { at_ = step, error_ = error; }
  void StopAt(SaveStep step) { at_ = step, error_.reset(); }
  void Off() { at_.reset(); }

  std::vector<SaveStep> seen;

 private:
  std::optional<SaveStep> at_;
  std::optional<int> error_;
};

const Bytes kOld(300, 0x11);
const Bytes kNew(5000, 0x22);

// Before the rename the old file stands; the folder's sync comes after the file is saved.
bool SavedBy(SaveStep step) { return step == SaveStep::SyncFolder; }

TEST(FileSave, ReplaceFailedAtEveryStepKeepsTheOldFileAndNoTemporary) {
  for (const SaveStep step : kSteps) {
    SCOPED_TRACE(NameOf(step));
    testing_support::ScratchFolder folder;
    folder.Write("A.SPM", kOld);
    StepControl control;
    control.FailAt(step, EIO);
    const int error = SaveFile(folder.path() / "A.SPM", kNew, SaveMode::Replace);
    EXPECT_EQ(error, SavedBy(step) ? 0 : EIO);
    EXPECT_EQ(folder.Read("A.SPM"), SavedBy(step) ? kNew : kOld);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"A.SPM"});
  }
}

TEST(FileSave, ReplaceStoppedAtEveryStepKeepsOldOrWholeNewAndTheNextSaveClearsUp) {
  for (const SaveStep step : kSteps) {
    SCOPED_TRACE(NameOf(step));
    testing_support::ScratchFolder folder;
    folder.Write("A.SPM", kOld);
    StepControl control;
    control.StopAt(step);
    EXPECT_THROW(SaveFile(folder.path() / "A.SPM", kNew, SaveMode::Replace), Crash);
    const Bytes after_crash = folder.Read("A.SPM");
    EXPECT_TRUE(after_crash == kOld || (step == SaveStep::SyncFolder && after_crash == kNew));

    control.Off();
    ASSERT_EQ(SaveFile(folder.path() / "B.SPM", kOld, SaveMode::Replace), 0);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"A.SPM", "B.SPM"})) << "a temporary file is left";
  }
}

TEST(FileSave, NewFileStoppedOrFailedAtEveryStepIsWholeOrAbsent) {
  for (const SaveStep step : kSteps) {
    for (const bool crash : {false, true}) {
      SCOPED_TRACE(std::string(NameOf(step)) + (crash ? ", stopped" : ", failed"));
      testing_support::ScratchFolder folder;
      StepControl control;
      crash ? control.StopAt(step) : control.FailAt(step, ENOSPC);
      try {
        SaveFile(folder.path() / "k1.frame", kNew, SaveMode::NewOnly);
      } catch (const Crash&) {
      }
      const auto entries = folder.Entries();
      const bool there = std::find(entries.begin(), entries.end(), "k1.frame") != entries.end();
      EXPECT_EQ(there, SavedBy(step));
      if (there) {
        EXPECT_EQ(folder.Read("k1.frame"), kNew);
      }
      control.Off();
      ASSERT_EQ(SaveFile(folder.path() / "k2.frame", kOld, SaveMode::NewOnly), 0);
      EXPECT_EQ(folder.Entries().size(), there ? 2u : 1u) << "a temporary file is left";
    }
  }
}

TEST(FileSave, TheFileReachesTheDiskBeforeItTakesItsName) {
  testing_support::ScratchFolder folder;
  StepControl control;
  ASSERT_EQ(SaveFile(folder.path() / "A.TBM", kNew, SaveMode::Replace), 0);
  EXPECT_EQ(control.seen, std::vector<SaveStep>(std::begin(kSteps), std::end(kSteps)));
  EXPECT_EQ(folder.Read("A.TBM"), kNew);
}

TEST(FileSave, ANewFileNeverReplacesOneOfItsName) {
  testing_support::ScratchFolder folder;
  folder.Write("k1.frame", kOld);
  EXPECT_EQ(SaveFile(folder.path() / "k1.frame", kNew, SaveMode::NewOnly), EEXIST);
  EXPECT_EQ(folder.Read("k1.frame"), kOld);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"k1.frame"});
}

TEST(FileSave, FullDiskReadOnlyFolderAndFolderTargetFailWithTheirReason) {
  struct Case {
    const char* what;
    SaveStep step;
    int error;
  };
  // The folder's refusals come through the hook: the test also holds where root may write anywhere.
  for (const Case c :
       {Case{"full disk", SaveStep::Write, ENOSPC}, Case{"read-only folder", SaveStep::Open, EROFS},
        Case{"no permission", SaveStep::Open, EACCES}}) {
    SCOPED_TRACE(c.what);
    testing_support::ScratchFolder folder;
    folder.Write("A.RPM", kOld);
    StepControl control;
    control.FailAt(c.step, c.error);
    EXPECT_EQ(SaveFile(folder.path() / "A.RPM", kNew, SaveMode::Replace), c.error);
    EXPECT_EQ(CheckSaveable(folder.path() / "A.RPM"), c.step == SaveStep::Open ? c.error : 0);
    EXPECT_EQ(folder.Read("A.RPM"), kOld);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"A.RPM"});
  }
  testing_support::ScratchFolder folder;
  std::filesystem::create_directory(folder.path() / "A.RPM");
  EXPECT_EQ(SaveFile(folder.path() / "A.RPM", kNew, SaveMode::Replace), EISDIR);
  EXPECT_EQ(CheckSaveable(folder.path() / "A.RPM"), EISDIR);
  EXPECT_EQ(CheckSaveable(folder.path() / "nofolder" / "A.RPM"), ENOENT);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"A.RPM"});
}

// The system's calls on the temporary file, some replaced for one test.
class CallsReplaced {
 public:
  explicit CallsReplaced(const SaveFileCalls& calls) { SetSaveFileCalls(calls); }
  ~CallsReplaced() { SetSaveFileCalls(SystemSaveFileCalls()); }
  CallsReplaced(const CallsReplaced&) = delete;
  CallsReplaced& operator=(const CallsReplaced&) = delete;
};

// The calls fail on their own, as the system's can, after their step has begun: the save reports
// the reason and the old file stays. A disk that takes a byte at a time still gets the whole file.
TEST(FileSave, WhatTheSystemsCallsAnswerDecidesTheSave) {
  struct Case {
    const char* what;
    SaveFileCalls calls;
    int error;
  };
  SaveFileCalls full_disk = SystemSaveFileCalls();
  full_disk.write = [](int, const void*, std::size_t) -> ssize_t { return errno = ENOSPC, -1; };
  SaveFileCalls byte_by_byte = SystemSaveFileCalls();
  byte_by_byte.write = [](int fd, const void* bytes, std::size_t) { return ::write(fd, bytes, 1); };
  SaveFileCalls failing_sync = SystemSaveFileCalls();
  failing_sync.fsync = [](int) { return errno = EIO, -1; };
  // The descriptor is gone after a failed close as after any other.
  SaveFileCalls failing_close = SystemSaveFileCalls();
  failing_close.close = [](int fd) { return ::close(fd), errno = EIO, -1; };

  for (const Case& c : {Case{"full disk", full_disk, ENOSPC}, Case{"a byte at a time", byte_by_byte, 0},
                        Case{"sync fails", failing_sync, EIO}, Case{"close fails", failing_close, EIO}}) {
    SCOPED_TRACE(c.what);
    testing_support::ScratchFolder folder;
    folder.Write("A.TBM", kOld);
    const CallsReplaced replaced(c.calls);
    EXPECT_EQ(SaveFile(folder.path() / "A.TBM", kNew, SaveMode::Replace), c.error);
    EXPECT_EQ(folder.Read("A.TBM"), c.error == 0 ? kNew : kOld);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"A.TBM"});
  }
}

TEST(FileSave, OnlyTheSavesOwnTemporaryNamesCountAsLeftovers) {
  for (const char* name : {".A.SPM.part-x1Y2z3", ".k1.frame.part-AAAAAA"})
    EXPECT_TRUE(IsSaveTemporary(name)) << name;
  for (const char* name : {"A.SPM.part-x1Y2z3", ".A.SPM.part-x1Y2z", ".A.SPM", ".part-x1Y2z3", "A.SPM"})
    EXPECT_FALSE(IsSaveTemporary(name)) << name;
}

}  // namespace
}  // namespace platform
