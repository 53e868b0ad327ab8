#pragma once
// Parameter files and the tool's working copies of the blocks: a file's block stored into the
// working copy of its kind, and the working copy written out as a file's bytes. The layout and the
// checks are the controller layer's (controller/parameter_files.h).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "controller/parameter_files.h"
#include "protocol/blocks.h"

namespace tool {

using controller::FileLength;
using controller::FileRefusal;

// The working copy of a kind as a parameter file's bytes.
std::vector<std::uint8_t> EncodeParameterFile(protocol::BlockKind kind);

// Stores a parameter file's bytes into the working copy of the kind, its two-way fields as the
// screens show them. Nothing changes when the bytes are no such file, hold a value outside the
// block's limits, or (MustBeWhole) end early; the refusal says which, in the words that follow the
// file's name and a colon.
std::optional<FileRefusal> StoreParameterFile(protocol::BlockKind kind, std::span<const std::uint8_t> bytes,
                                              FileLength length = FileLength::MayEndEarly);

// Reads the parameter file into the working copy of the kind, whose file_name then becomes the
// file's (FileNameForBlock). A refusal, its reason the whole line with the file named, and nothing
// changed, when the file cannot be read or is not taken by StoreParameterFile.
std::optional<FileRefusal> LoadParameterFile(protocol::BlockKind kind, const std::filesystem::path& file,
                                             FileLength length);

}  // namespace tool
