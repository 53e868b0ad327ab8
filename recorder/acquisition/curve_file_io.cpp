/*
 * Reads the start of a file and writes whole byte blocks through C streams, with the system's
 * reason in *why on failure. Both writers differ only in how they open the file; Fill then does
 * the writing, closing and error handling for them.
 */
#include "recorder/acquisition/curve_file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace recorder::acquisition {
namespace {

// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string Reason() { return std::strerror(errno); }

// Writes everything and closes; false with *why, the file then removed.
bool Fill(File file, const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
          std::string* why) {
  // errno is saved at once, as the calls that follow may change it.
  int error = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() ? 0 : errno;
  // release() gives up ownership first, so the stream is not closed a second time.
  if (std::fclose(file.release()) != 0 && error == 0) error = errno;  // the last buffered bytes go out here
  if (error == 0) return true;
  *why = std::strerror(error);
  // The error_code overload does not throw on a failed removal, and the write's reason stays in
  // *why.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return false;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::filesystem::path& file, std::size_t limit,
                                                       std::string* why) {
  const File in(std::fopen(file.c_str(), "rb"));
  if (!in) {
    *why = Reason();
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(limit);
  // Cut to what was read: a file of 10 bytes with a limit of 100 gives 10. A short count can also
  // mean an error, hence the ferror check.
  bytes.resize(std::fread(bytes.data(), 1, limit, in.get()));
  if (std::ferror(in.get())) {
    *why = Reason();
    return std::nullopt;
  }
  return bytes;
}

NewFileResult WriteNewFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                           std::string* why) {
  File out(std::fopen(file.c_str(), "wbx"));  // x: never opens a file that is already there
  if (!out) {
    // A taken name is a result of its own and leaves *why unset.
    if (errno == EEXIST) return NewFileResult::NameTaken;
    *why = Reason();
    return NewFileResult::Failed;
  }
  return Fill(std::move(out), file, bytes, why) ? NewFileResult::Written : NewFileResult::Failed;
}

bool ReplaceFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string* why) {
  File out(std::fopen(file.c_str(), "wb"));
  if (!out) {
    *why = Reason();
    return false;
  }
  return Fill(std::move(out), file, bytes, why);
}

// Only a view: the text must outlive it and stay unchanged meanwhile.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace recorder::acquisition
