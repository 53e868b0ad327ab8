#pragma once
// The start-up settings and the screen colour roles, fixed once at start-up for the whole run.
#include <cstdint>

#include "tool/profile.h"

namespace tool {

struct ToolConfig {
  char language = 'd';  // 'd' German, 'e' English
  int colour_mode = 1;  // 1 colour, 2 black-and-white
  int port = 1;         // 1 COM1, 2 COM2
};

struct ColourRoles {
  std::uint8_t col_window, col_frame, col_status, col_connector, col_field, col_selected, col_help,
      col_notice, col_file, col_box, col_transfer, col_transfer_text, col_menu, col_menu_selected,
      col_control, col_lamp, col_lamp_alarm, col_button_shadow, col_button_edge;
};

// The run's settings, profile and colours: the start-up fixes them for the run.
struct ToolContext {
  ToolConfig config;
  const BuildProfile* profile = &kQtamProfile;
  ColourRoles colours{};
};

// Those of the active ToolSession (tool/session.h).
ToolContext& Tool();
bool English();  // the language tables in use are the English ones

}  // namespace tool
