// Loading a parameter file of each kind from any bytes. A refused file leaves every working copy
// as it was; a loaded one changes only its own kind's block, saves as a file that even a command
// line's send takes, and a file of exactly its kind's size is saved back byte for byte, except that
// a two-way field holding anything but 0 is saved as 1.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "tool/files/working_copy_files.h"
#include "tool/parameter_blocks.h"
#include "tool/session.h"

namespace {

using protocol::BlockKind;

constexpr std::size_t kMagicSize = controller::kFileMagic.size();
constexpr std::size_t kTableHeaderSize = 8 * 4;

// The size a file of the kind has when it holds its block whole: nothing when its own header does
// not say (a table file too short for its count).
std::optional<std::size_t> CanonicalSize(BlockKind kind, std::span<const std::uint8_t> bytes) {
  if (kind == BlockKind::Ramp) return kMagicSize + 7 * 2;
  if (kind == BlockKind::SwitchPoints) return kMagicSize + 4 * 4;
  if (bytes.size() < kMagicSize + kTableHeaderSize) return std::nullopt;
  const std::size_t count_at = kMagicSize + 6 * 4;
  const std::uint32_t count = bytes[count_at] | bytes[count_at + 1] << 8 | bytes[count_at + 2] << 16 |
                              static_cast<std::uint32_t>(bytes[count_at + 3]) << 24;
  return kMagicSize + kTableHeaderSize + 4 * static_cast<std::size_t>(count);
}

// Offsets and widths of the two-way fields in a file of the kind.
std::vector<std::pair<std::size_t, std::size_t>> TwoWayFields(BlockKind kind) {
  switch (kind) {
    case BlockKind::Ramp:
      return {{kMagicSize + 6, 2}, {kMagicSize + 10, 2}};
    case BlockKind::SwitchPoints:
      return {{kMagicSize, 2}, {kMagicSize + 4, 2}, {kMagicSize + 8, 2}, {kMagicSize + 12, 2}};
    case BlockKind::Table:
      return {{kMagicSize + 4, 4},
              {kMagicSize + 8, 4},
              {kMagicSize + 12, 4},
              {kMagicSize + 16, 4},
              {kMagicSize + 20, 4}};
  }
  return {};
}

// The whole file with every two-way field as the screens show it: 1 for anything but 0.
std::vector<std::uint8_t> AsShown(BlockKind kind, std::span<const std::uint8_t> file) {
  std::vector<std::uint8_t> shown(file.begin(), file.end());
  for (const auto& [offset, width] : TwoWayFields(kind)) {
    const bool set = std::any_of(shown.begin() + static_cast<std::ptrdiff_t>(offset),
                                 shown.begin() + static_cast<std::ptrdiff_t>(offset + width),
                                 [](std::uint8_t byte) { return byte != 0; });
    std::fill_n(shown.begin() + static_cast<std::ptrdiff_t>(offset), width, 0);
    shown[offset] = set ? 1 : 0;
  }
  return shown;
}

// The working copies with the block of `kind` put back as it was before.
tool::ParameterBlocks OthersOf(BlockKind kind, const tool::ParameterBlocks& before) {
  tool::ParameterBlocks blocks = tool::Blocks();
  if (kind == BlockKind::Ramp) blocks.ramp = before.ramp;
  if (kind == BlockKind::SwitchPoints) blocks.switch_points = before.switch_points;
  if (kind == BlockKind::Table) {
    blocks.table = before.table;
    blocks.angle_table = before.angle_table;
    blocks.prepared_count = before.prepared_count;
  }
  return blocks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const auto kind = protocol::kAllBlockKinds[input.Byte() % 3];
  const std::span<const std::uint8_t> file = input.Rest();
  const tool::ToolSession session(tool::kQtamProfile);
  const tool::ParameterBlocks before = tool::Blocks();

  if (tool::StoreParameterFile(kind, file)) {
    FUZZ_CHECK(tool::Blocks() == before);
    return 0;
  }
  FUZZ_CHECK(OthersOf(kind, before) == before);
  if (kind == BlockKind::Table) {
    const tool::ParameterBlocks& now = tool::Blocks();
    FUZZ_CHECK(now.table.position_count >= 0 &&
               now.table.position_count <= static_cast<std::int32_t>(protocol::ANGLE_TABLE_SIZE));
    FUZZ_CHECK(now.prepared_count == now.table.position_count);
  }

  // What is saved loads back to the same working copy, and a whole file is saved as it was.
  const std::vector<std::uint8_t> saved = tool::EncodeParameterFile(kind);
  const tool::ParameterBlocks loaded = tool::Blocks();
  FUZZ_CHECK(!tool::StoreParameterFile(kind, saved, tool::FileLength::MustBeWhole));
  FUZZ_CHECK(tool::Blocks() == loaded);
  if (CanonicalSize(kind, file) == file.size()) FUZZ_CHECK(AsShown(kind, file) == saved);
  return 0;
}
