#include "tool/files/working_copy_files.h"

#include "tool/parameter_blocks.h"

namespace tool {

using controller::FileBlock;

std::vector<std::uint8_t> EncodeParameterFile(BlockKind kind) {
  const ParameterBlocks& blocks = Blocks();
  switch (kind) {
    case BlockKind::Ramp:
      return controller::EncodeRampFile(blocks.ramp);
    case BlockKind::SwitchPoints:
      return controller::EncodeSwitchPointFile(blocks.switch_points);
    case BlockKind::Table:
      return controller::EncodeTableFile(blocks.table, blocks.angle_table);
  }
  return {};
}

std::optional<FileRefusal> StoreParameterFile(BlockKind kind, std::span<const std::uint8_t> bytes,
                                              FileLength length) {
  FileBlock block;
  if (auto refusal = controller::CheckParameterFile(kind, bytes, length, block)) return refusal;
  switch (kind) {
    case BlockKind::Ramp:
      Blocks().ramp = block.ramp;
      break;
    case BlockKind::SwitchPoints:
      Blocks().switch_points = block.switch_points;
      break;
    case BlockKind::Table:
      TakeTable(
          block.table.block,
          std::span(block.table.angles).first(static_cast<std::size_t>(block.table.block.position_count)));
      break;
  }
  return std::nullopt;
}

std::optional<FileRefusal> LoadParameterFile(BlockKind kind, const std::filesystem::path& file,
                                             FileLength length) {
  const auto bytes = controller::ReadParameterFileBytes(file);
  if (!bytes) return FileRefusal{bytes.error(), std::nullopt};
  if (auto refusal = StoreParameterFile(kind, *bytes, length)) {
    refusal->reason = controller::QuotedFileName(file) + ": " + refusal->reason;
    return refusal;
  }
  file_name(kind) = controller::FileNameForBlock(file, kind);
  return std::nullopt;
}

}  // namespace tool
