#include "platform/files/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {
namespace {

// ".<target name>.part-" and mkstemp's six characters: hidden, and without the target's
// extension, so that no listing of the program shows it meanwhile.
constexpr std::string_view kPartTag = ".part-";
constexpr std::size_t kRandomChars = 6;

SaveStepHook& Hook() {
  static SaveStepHook hook;
  return hook;
}

SaveFileCalls& Calls() {
  static SaveFileCalls calls = SystemSaveFileCalls();
  return calls;
}

int Before(SaveStep step, const std::filesystem::path& target) { return Hook() ? Hook()(step, target) : 0; }

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

std::string TemporaryPattern(const std::filesystem::path& target) {
  std::string name(1, '.');
  name += target.filename().string();
  name += kPartTag;
  name += "XXXXXX";
  return (FolderOf(target) / name).string();
}

// A descriptor that is closed however the save ends; the temporary file's name is not removed
// here, so a save stopped by a crash leaves the file for the next save to remove.
class Descriptor {
 public:
  Descriptor() = default;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int& get() { return fd_; }
  int Close() { return Calls().close(std::exchange(fd_, -1)) == 0 ? 0 : errno; }

 private:
  int fd_ = -1;
};

int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = Calls().write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return 0;
}

// mkstemp makes the file private; the saved file gets the mode any newly created file would get.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

int Rename(const std::string& temp, const std::filesystem::path& target, SaveMode mode) {
  if (mode == SaveMode::Replace) return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
  // link refuses a name that is taken; the file then has both names until the temporary one goes.
  if (::link(temp.c_str(), target.c_str()) == 0) {
    ::unlink(temp.c_str());
    return 0;
  }
  if (errno != EPERM && errno != EOPNOTSUPP) return errno;
  // A file system without hard links (FAT on a USB stick): the name is looked at just before.
  struct stat taken {};
  if (::lstat(target.c_str(), &taken) == 0) return EEXIST;
  return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
}

int SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int result = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return result;
}

// Runs one step after the hook has let it; the errno of the hook or of the step.
template <class Action>
int Step(SaveStep step, const std::filesystem::path& target, Action action) {
  if (const int refused = Before(step, target)) return refused;
  return action();
}

// The temporary files that saves cut short by a crash left in the folder.
void RemoveLeftovers(const std::filesystem::path& folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (IsSaveTemporary(it->path().filename().string())) std::filesystem::remove(it->path(), ec);
  }
}

// Creates, fills, syncs and closes the temporary file; on failure it is removed again.
int FillTemporary(std::string& temp, const std::filesystem::path& target,
                  std::span<const std::uint8_t> bytes) {
  Descriptor fd;
  int error = Step(SaveStep::Open, target, [&] {
    fd.get() = ::mkstemp(temp.data());
    return fd.get() < 0 ? errno : 0;
  });
  if (error != 0) return error;
  ::fchmod(fd.get(), NewFileMode());
  error = Step(SaveStep::Write, target, [&] { return WriteAll(fd.get(), bytes); });
  if (error == 0)
    error = Step(SaveStep::Sync, target, [&] { return Calls().fsync(fd.get()) == 0 ? 0 : errno; });
  if (error == 0) error = Step(SaveStep::Close, target, [&] { return fd.Close(); });
  if (error != 0) ::unlink(temp.c_str());
  return error;
}

}  // namespace

bool IsSaveTemporary(std::string_view name) {
  const std::size_t tag = name.rfind(kPartTag);
  return name.size() > 1 && name.front() == '.' && tag != std::string_view::npos && tag > 1 &&
         name.size() == tag + kPartTag.size() + kRandomChars;
}

void SetSaveStepHook(SaveStepHook hook) { Hook() = std::move(hook); }

SaveFileCalls SystemSaveFileCalls() { return {::write, ::fsync, ::close}; }

void SetSaveFileCalls(const SaveFileCalls& calls) { Calls() = calls; }

int SaveFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, SaveMode mode) {
  std::error_code ignored;
  if (std::filesystem::is_directory(target, ignored)) return EISDIR;
  RemoveLeftovers(FolderOf(target));
  std::string temp = TemporaryPattern(target);
  if (const int error = FillTemporary(temp, target, bytes)) return error;
  if (const int error = Step(SaveStep::Rename, target, [&] { return Rename(temp, target, mode); })) {
    ::unlink(temp.c_str());
    return error;
  }
  // The file is saved; a folder whose entry cannot be synced (some file systems refuse) only
  // leaves the new name less safe against a power cut, so it is no failure of the save.
  Step(SaveStep::SyncFolder, target, [&] { return SyncFolder(FolderOf(target)); });
  return 0;
}

int CheckSaveable(const std::filesystem::path& target) {
  std::error_code ignored;
  if (std::filesystem::is_directory(target, ignored)) return EISDIR;
  std::string temp = TemporaryPattern(target);
  Descriptor fd;
  const int error = Step(SaveStep::Open, target, [&] {
    fd.get() = ::mkstemp(temp.data());
    return fd.get() < 0 ? errno : 0;
  });
  if (error == 0) ::unlink(temp.c_str());
  return error;
}

}  // namespace platform
