#pragma once
// Parameter files as qtctl's commands take them: the kind from the extension, the model's blocks
// only where a controller is involved, the whole file within the blocks' limits. Every refusal is
// one line naming the file and why.
#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.h"
#include "controller/parameter_files.h"
#include "qtctl/model.h"

namespace qtctl {

// "ramp", "switch_points", "table": the kind as the reports name it.
std::string_view KindName(protocol::BlockKind kind);

// The kind the file's extension names; with for_controller, only a kind the model has.
base::Result<protocol::BlockKind> KindOfFile(const std::filesystem::path& file, const ModelProfile& model,
                                             bool for_controller);

// The file's block, read whole and checked.
base::Result<controller::FileBlock> ReadBlockFile(const std::filesystem::path& file,
                                                  const ModelProfile& model, bool for_controller);

}  // namespace qtctl
