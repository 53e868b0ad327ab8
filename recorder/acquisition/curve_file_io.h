#pragma once
// Reading a frame file and writing the files that keep a curve.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace recorder::acquisition {

// Up to `limit` bytes from the start of the file, or nothing with *why. A file that is not a
// regular file is refused without being opened: opening a FIFO waits for a writer that may never
// come, and opening a device acts on it.
std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::filesystem::path& file, std::size_t limit,
                                                       std::string* why);

enum class NewFileResult { Written, NameTaken, Failed };

// Creates the file only when no file of that name exists. The file appears whole or not at all,
// also after a crash. *why says what failed.
NewFileResult WriteNewFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                           std::string* why);

// Writes the file, replacing one of that name: it holds the old bytes or the whole new ones, also
// after a crash. False with *why.
bool ReplaceFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string* why);

// The bytes of a text, for the writers above.
std::span<const std::uint8_t> Bytes(const std::string& text);

}  // namespace recorder::acquisition
