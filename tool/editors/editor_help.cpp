#include "tool/editors/editor_help.h"

#include "textkit/input.h"
#include "textkit/vio.h"
#include "textkit/window.h"
#include "tool/config.h"

namespace tool {

void KeyHelpShow(const KeyHelp& help) {
  const ColourRoles& colours = Tool().colours;
  textkit::Fenster* window = textkit::WinNeu(help.x, help.y, help.width, help.height);
  if (window == nullptr) return;
  textkit::WinFarben(window, colours.col_field, colours.col_field, colours.col_help);
  textkit::WinTitel(window, help.title, 1);
  textkit::WinSchatten(window);
  textkit::WinAktivieren(window);
  for (const KeyHelpLine& line : help.lines) textkit::ViewPutString(1, line.row, line.text);
  textkit::KeyWait();
  textkit::WinEntfernen(window);
}

}  // namespace tool
