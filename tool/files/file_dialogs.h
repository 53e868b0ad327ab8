#pragma once
// The editors' load (F2) and save (F3) dialogs for parameter files in the current directory.
#include "protocol/blocks.h"

namespace tool {

// 1 when a file was loaded into the working copy of the kind (the caller redraws), 0 otherwise.
int ParamFileLoad(protocol::BlockKind kind);

// 1 when the working copy of the kind was written to a file, 0 otherwise.
int ParamFileSave(protocol::BlockKind kind);

// Writes the kind's file_name into the status line of the editor window: the old name is blanked
// from column 13 of row 20, the new one ends at column 24.
void ShowFileNameInStatusLine(protocol::BlockKind kind);

}  // namespace tool
