#pragma once
// The editors' transfers of a parameter block to and from the controller (F5 and F4): the transfer
// window while the exchange runs, then the confirmation or the error box, each waiting for the user.
#include "protocol/blocks.h"

namespace tool {

// 1 when the controller took the working copy of the block, 0 after a failure (already shown).
int BlockSend(protocol::BlockKind kind);

// 1 when a valid block was received and stored in the working copy (the caller redraws its
// values), 0 otherwise; after a 0 the working copy, file_name and device_version are unchanged.
int BlockReceive(protocol::BlockKind kind);

}  // namespace tool
