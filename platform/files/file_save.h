#pragma once
// Saving a file so that a failure or a crash at any step leaves either the old file or the whole
// new one, never a torn or empty one: the bytes go to a hidden temporary file beside the target,
// are synced to the disk, and only then take the target's name. A save also removes what an
// earlier save that was cut short left in the folder. Every step goes past a hook, through which
// tests fail or stop a save at each step in turn.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace platform {

enum class SaveStep {
  Open,        // the temporary file is created
  Write,       // the bytes are written to it
  Sync,        // the file's data goes to the disk
  Close,       // the file is closed
  Rename,      // it takes the target's name (for a new file: links to it, then drops its own name)
  SyncFolder,  // the new name goes to the disk
};

enum class SaveMode {
  Replace,  // a file of the target's name is replaced
  NewOnly,  // the save fails with EEXIST when a file of the target's name exists
};

// 0 when the file was saved, otherwise the errno of the step that failed (EEXIST for a NewOnly
// target that exists). The target is then as it was and no temporary file is left.
int SaveFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, SaveMode mode);

// 0 when a file could be saved as target now (target is no folder and a file can be made beside
// it), otherwise the reason's errno. Nothing is left behind.
int CheckSaveable(const std::filesystem::path& target);

// Called before each step of every save with the step and the target: 0 lets the step run, an
// errno fails the step with it. The hook may also throw to stop the save where it stands, as a
// crash would. An empty hook (the default) lets every step run.
using SaveStepHook = std::function<int(SaveStep step, const std::filesystem::path& target)>;
void SetSaveStepHook(SaveStepHook hook);

// The system calls a save makes on its open temporary file. The step hook acts before a step runs,
// so it cannot show a call that fails on its own once it has run (a close that reports a write the
// server refused, as on NFS): tests put in calls that fail as the system's can. The default is the
// system's own.
struct SaveFileCalls {
  ssize_t (*write)(int fd, const void* bytes, std::size_t count);
  int (*fsync)(int fd);
  int (*close)(int fd);
};
SaveFileCalls SystemSaveFileCalls();
void SetSaveFileCalls(const SaveFileCalls& calls);

// Whether a file name is that of a save's temporary file.
bool IsSaveTemporary(std::string_view file_name);

}  // namespace platform
