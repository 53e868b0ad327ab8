/*
 * Takes a file to a checked block in steps that can each refuse it, with the kind check usable
 * alone for files that need not exist yet.
 */
#include "qtctl/block_files.h"

namespace qtctl {

using protocol::BlockKind;

std::string_view KindName(BlockKind kind) {
  switch (kind) {
    case BlockKind::Ramp:
      return "ramp";
    case BlockKind::SwitchPoints:
      return "switch_points";
    case BlockKind::Table:
      return "table";
  }
  // Reached only by a value outside the three kinds.
  return "";
}

base::Result<BlockKind> KindOfFile(const std::filesystem::path& file, const ModelProfile& model,
                                   bool for_controller) {
  // Only the last part of the path is looked at, so a dot in a folder's name cannot decide the
  // kind.
  const std::optional<BlockKind> kind = controller::KindOfFileName(file.filename().string());
  if (!kind)
    return base::Failure{controller::QuotedFileName(file) +
                         " is no parameter file: its extension must be .RPM, .SPM or .TBM"};
  // Applies only when a controller takes part; show and the diff of two files accept ramp files
  // under any model.
  if (for_controller && *kind == BlockKind::Ramp && !model.has_ramp_block)
    return base::Failure{controller::QuotedFileName(file) + ": " + std::string(model.shown) +
                         " controllers have no ramp parameters"};
  return *kind;
}

base::Result<controller::FileBlock> ReadBlockFile(const std::filesystem::path& file,
                                                  const ModelProfile& model, bool for_controller) {
  const base::Result<BlockKind> kind = KindOfFile(file, model, for_controller);
  if (!kind) return base::Failure{kind.error()};
  const auto bytes = controller::ReadParameterFileBytes(file);
  if (!bytes) return base::Failure{bytes.error()};
  controller::FileBlock block;
  // The check fills `block` through its last parameter, so the block is returned only when there
  // is no refusal.
  if (const auto refusal =
          controller::CheckParameterFile(*kind, *bytes, controller::FileLength::MustBeWhole, block))
    return base::Failure{controller::QuotedFileName(file) + ": " + refusal->reason};
  return block;
}

}  // namespace qtctl
