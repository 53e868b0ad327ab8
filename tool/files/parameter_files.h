#pragma once
// Parameter files on disk, without any screen: the byte layout of each kind (the magic, then the
// block's fields little-endian in block order), reading them back, writing them so that a failed
// write never damages the file it was to replace, and listing a directory's files of a kind.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/blocks.h"

namespace tool {

inline constexpr std::array<std::uint8_t, 10> kFileMagic{'V', 'L', 'M', 'R', ' ', '0', '0', '0', '3', 0};
inline constexpr std::size_t kMaxListedFiles = 50;

struct TableFileContents {
  protocol::TableBlock block;
  protocol::AngleTable angles{};  // entries past position_count, or not in the file, are 0
};

std::vector<std::uint8_t> EncodeRampFile(const protocol::RampBlock& block);
std::vector<std::uint8_t> EncodeSwitchPointFile(const protocol::SwitchPointBlock& block);
std::vector<std::uint8_t> EncodeTableFile(const protocol::TableBlock& block, const protocol::AngleTable& angles);

// Nothing when the magic is wrong (or, for a table, the position count is outside 0..1440). A file
// that ends early gives 0 for what it lacks; a table header that ends early keeps the defaults.
std::optional<protocol::RampBlock> DecodeRampFile(std::span<const std::uint8_t> bytes);
std::optional<protocol::SwitchPointBlock> DecodeSwitchPointFile(std::span<const std::uint8_t> bytes);
std::optional<TableFileContents> DecodeTableFile(std::span<const std::uint8_t> bytes);

// The kind a file name's extension names, in any letter case.
std::optional<protocol::BlockKind> KindOfFileName(std::string_view name);

// Up to 50 names of regular files of the kind in dir with 1 to 8 characters before the extension,
// in ascending byte order, as they are spelled on disk.
std::vector<std::string> ListParameterFiles(const std::filesystem::path& dir, protocol::BlockKind kind);

// The file's first bytes, as many as a parameter file can hold at most. Nothing when it cannot be
// read; error then says why.
std::optional<std::vector<std::uint8_t>> ReadParameterFileBytes(const std::filesystem::path& file,
                                                                std::string& error);

// Writes a temporary file beside target, flushes it to disk and renames it over target. On any
// failure the temporary file is removed, target is as it was, and error says why.
bool WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                         std::string& error);
// Whether WriteFileAtomically could write target now (it is no directory, and a file can be made
// beside it); error says why not. Nothing is left behind.
bool CanWriteFileAtomically(const std::filesystem::path& target, std::string& error);

}  // namespace tool

namespace tool {

// The working copy of a kind as a parameter file's bytes.
std::vector<std::uint8_t> EncodeParameterFile(protocol::BlockKind kind);

// Stores a parameter file's bytes into the working copy of the kind; false (nothing changed) when
// the bytes are no such file.
bool StoreParameterFile(protocol::BlockKind kind, std::span<const std::uint8_t> bytes);

// The file_name a file on disk gives the block: at most 8 name characters in upper case, then the
// kind's extension.
std::string FileNameForBlock(const std::filesystem::path& file, protocol::BlockKind kind);

// Reads the parameter file into the working copy of the kind, whose file_name then becomes the
// file's (FileNameForBlock). False, with nothing changed, when the file cannot be read or is no
// parameter file of the kind; error then says why.
bool LoadParameterFile(protocol::BlockKind kind, const std::filesystem::path& file, std::string& error);

}  // namespace tool
