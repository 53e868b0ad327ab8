/*
 * Reads the start of a file and writes whole files, turning system errors into text. Reading uses
 * C streams and takes its reason from errno, while both writers go through platform::SaveFile,
 * which returns the error number itself.
 */
#include "controller/curve_file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/files/file_save.h"

namespace controller {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Call it right after the failed operation, before another call can change errno.
std::string Reason() { return std::strerror(errno); }

std::string NotARegularFile(std::filesystem::file_type type) {
  switch (type) {
    case std::filesystem::file_type::directory:
      return std::strerror(EISDIR);
    case std::filesystem::file_type::fifo:
      return "it is a FIFO, not a regular file";
    case std::filesystem::file_type::character:
      return "it is a character device, not a regular file";
    case std::filesystem::file_type::block:
      return "it is a block device, not a regular file";
    case std::filesystem::file_type::socket:
      return "it is a socket, not a regular file";
    default:
      return "it is not a regular file";
  }
}

}  // namespace

base::Result<std::vector<std::uint8_t>> ReadFileStart(const std::filesystem::path& file, std::size_t limit) {
  const std::string cannot_read = "cannot read " + file.string() + ": ";
  std::error_code ec;
  // Checked before the open, because opening a FIFO for reading can block until a writer comes.
  // Symbolic links are followed, so a link to a regular file passes.
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  // A file that cannot be looked at is left to the open, which says why.
  if (!ec && !std::filesystem::is_regular_file(status))
    return base::Failure{cannot_read + NotARegularFile(status.type())};
  const File in(std::fopen(file.c_str(), "rb"));
  if (!in) return base::Failure{cannot_read + Reason()};
  std::vector<std::uint8_t> bytes(limit);
  // Cut to what was read: with a limit of 100, a file of 40 bytes gives 40, an empty one an empty
  // vector, and a longer one its first 100.
  bytes.resize(std::fread(bytes.data(), 1, limit, in.get()));
  // A short count from fread can mean the end of the file or an error; only ferror tells them
  // apart.
  if (std::ferror(in.get())) return base::Failure{cannot_read + Reason()};
  return bytes;
}

base::Result<NewFile> WriteNewFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  const int error = platform::SaveFile(file, bytes, platform::SaveMode::NewOnly);
  // A taken name is a normal outcome, kept apart from failures so that the caller can react to it.
  if (error == EEXIST) return NewFile::NameTaken;
  if (error != 0) return base::Failure{std::strerror(error)};
  return NewFile::Written;
}

base::Status ReplaceFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  const int error = platform::SaveFile(file, bytes, platform::SaveMode::Replace);
  if (error != 0) return base::Failure{std::strerror(error)};
  return {};
}

// The span points into text and owns nothing, so the string must outlive it unchanged.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace controller
