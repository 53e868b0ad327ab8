#pragma once
// Parameter files on disk, without any screen: the byte layout of each kind (the magic, then the
// block's fields little-endian in block order), reading them back and the checks a block from a
// file passes, writing them so that a failed write never damages the file it was to replace, and
// listing a directory's files of a kind. The tool loads them into its working copies, qtctl shows,
// compares and sends them.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "protocol/block_limits.h"
#include "protocol/blocks.h"

namespace controller {

inline constexpr std::array<std::uint8_t, 10> kFileMagic{'V', 'L', 'M', 'R', ' ', '0', '0', '0', '3', 0};
inline constexpr std::size_t kMaxListedFiles = 50;

struct TableFileContents {
  protocol::TableBlock block;
  protocol::AngleTable angles{};  // entries past position_count, or not in the file, are 0
  bool operator==(const TableFileContents&) const = default;
};

std::vector<std::uint8_t> EncodeRampFile(const protocol::RampBlock& block);
std::vector<std::uint8_t> EncodeSwitchPointFile(const protocol::SwitchPointBlock& block);
std::vector<std::uint8_t> EncodeTableFile(const protocol::TableBlock& block,
                                          const protocol::AngleTable& angles);

// Nothing when the magic is wrong. A file that ends early gives 0 for what it lacks; a table header
// that ends early keeps the defaults. The values are as the file holds them, within their limits or
// not; a table whose position count lies outside 0..1440 is read without its entries.
std::optional<protocol::RampBlock> DecodeRampFile(std::span<const std::uint8_t> bytes);
std::optional<protocol::SwitchPointBlock> DecodeSwitchPointFile(std::span<const std::uint8_t> bytes);
std::optional<TableFileContents> DecodeTableFile(std::span<const std::uint8_t> bytes);

// The kind a file name's extension names, in any letter case.
std::optional<protocol::BlockKind> KindOfFileName(std::string_view name);

// Up to 50 names of regular files of the kind in dir with 1 to 8 characters before the extension,
// in ascending byte order, as they are spelled on disk.
std::vector<std::string> ListParameterFiles(const std::filesystem::path& dir, protocol::BlockKind kind);

// The file's name in double quotes, as the messages about it name it.
std::string QuotedFileName(const std::filesystem::path& file);

// The file's first bytes, as many as a parameter file can hold at most. A failure when it cannot be
// read or is no regular file (a FIFO or a device, which is not opened at all: it could keep the
// reader waiting for ever).
base::Result<std::vector<std::uint8_t>> ReadParameterFileBytes(const std::filesystem::path& file);

// Writes a temporary file beside target, flushes it to disk and renames it over target. On any
// failure the temporary file is removed and target is as it was; the failure names target, never
// the temporary file.
base::Status WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
// Whether WriteFileAtomically could write target now (it is no directory, and a file can be made
// beside it), or why not. Nothing is left behind.
base::Status CanWriteFileAtomically(const std::filesystem::path& target);

// The screens take a file that ends early (what it lacks is 0); a send from a command line takes
// only a whole one, so that no value of the block is made up on its way to a controller.
enum class FileLength { MayEndEarly, MustBeWhole };

// Why a parameter file is not taken.
struct FileRefusal {
  // For people: the words that follow the file's name and a colon.
  std::string reason;
  std::optional<protocol::FieldOutOfRange> field;  // the value outside its limits, when that is why
};

// One block as a parameter file holds it: only the part of its kind is meaningful.
struct FileBlock {
  protocol::BlockKind kind = protocol::BlockKind::Ramp;
  protocol::RampBlock ramp;
  protocol::SwitchPointBlock switch_points;
  TableFileContents table;
  bool operator==(const FileBlock&) const = default;
};

// The block of a parameter file's bytes, its two-way fields as the screens show them; a refusal
// when the bytes are no such file, hold a value outside the block's limits, or (MustBeWhole) end
// early.
std::optional<FileRefusal> CheckParameterFile(protocol::BlockKind kind, std::span<const std::uint8_t> bytes,
                                              FileLength length, FileBlock& block);

// The file's bytes of a block.
std::vector<std::uint8_t> EncodeFileBlock(const FileBlock& block);

// The name a file on disk gives the block in the controller: at most 8 name characters in upper
// case, then the kind's extension.
std::string FileNameForBlock(const std::filesystem::path& file, protocol::BlockKind kind);

}  // namespace controller
