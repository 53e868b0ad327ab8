#pragma once
// The box in which a failed exchange with the controller is shown: 50 × 7 cells at (25, 12), all in
// col_notice, with a shadow, its title and one message centred under it. A message too long for
// its row, such as a device's name and why it failed, takes the rows above as well, up to the
// title's, which then gives way.
#include <string_view>

#include "textkit/window.h"

namespace tool {

// The box, made active, with each message row blanked over `blank_cells` first; empty when the box
// cannot be made. The caller waits for the user; the box goes when the caller drops it.
textkit::ScopedWindow ErrorBoxOpen(std::string_view title, std::string_view message, int blank_cells);

// The box over the whole interior, until the user's key; the type-ahead is dropped first, so that
// a key pressed meanwhile does not close the box unseen.
void ErrorBoxShow(std::string_view title, std::string_view message);

}  // namespace tool
