#pragma once
// The box in which a failed exchange with the controller is shown: 50 × 7 cells at (25, 12), all in
// col_notice, with a shadow, its title and one message centred under it. The caller waits for the
// user and removes it.
#include <string_view>

#include "textkit/window.h"

namespace tool {

// The box, made active, with the message row blanked over `blank_cells` first; nullptr when the
// box cannot be made.
textkit::Fenster* ErrorBoxOpen(std::string_view title, std::string_view message, int blank_cells);

}  // namespace tool
