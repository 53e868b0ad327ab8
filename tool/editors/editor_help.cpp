#include "tool/editors/editor_help.h"

#include "textkit/input.h"
#include "textkit/vio.h"
#include "textkit/window.h"
#include "tool/config.h"

namespace tool {

void KeyHelpShow(const KeyHelp& help) {
  const ColourRoles& colours = Tool().colours;
  const textkit::ScopedWindow window(textkit::WinNeu(help.x, help.y, help.width, help.height));
  if (!window) return;
  textkit::WinFarben(window.get(), colours.col_field, colours.col_field, colours.col_help);
  textkit::WinTitel(window.get(), help.title, 1);
  textkit::WinSchatten(window.get());
  textkit::WinAktivieren(window.get());
  for (const KeyHelpLine& line : help.lines) textkit::ViewPutString(1, line.row, line.text);
  textkit::KeyWait();
}

std::optional<std::string_view> TransferHelpName(int model_code) {
  switch (model_code) {
    case 0: return "QTE";
    case 1: return "QTA";
    case 2:
    case 4: return "QTAM";
    default: return std::nullopt;
  }
}

}  // namespace tool
