#pragma once
// Reading a frame file and writing the files that keep a curve.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"

namespace controller {

// Up to `limit` bytes from the start of the file, or why it cannot be read. A file that is not a
// regular file is refused without being opened: opening a FIFO waits for a writer that may never
// come, and opening a device acts on it.
base::Result<std::vector<std::uint8_t>> ReadFileStart(const std::filesystem::path& file, std::size_t limit);

enum class NewFile { Written, NameTaken };

// Creates the file only when no file of that name exists. The file appears whole or not at all,
// also after a crash. The failure is the system's reason alone: the caller shows the name beside it.
base::Result<NewFile> WriteNewFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// Writes the file, replacing one of that name: it holds the old bytes or the whole new ones, also
// after a crash. The failure is the system's reason alone, as above.
base::Status ReplaceFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// The bytes of a text, for the writers above.
std::span<const std::uint8_t> Bytes(const std::string& text);

}  // namespace controller
