#include "tool/main_menu.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "serial/uart.h"
#include "textkit/input.h"
#include "textkit/vio.h"
#include "textkit/window.h"
#include "tool/config.h"
#include "tool/control/control_screen.h"
#include "tool/control/zero_point.h"
#include "tool/editors/ramp_editor.h"
#include "tool/editors/switch_point_editor.h"
#include "tool/editors/table_editor.h"
#include "tool/error_box.h"
#include "tool/message_table.h"
#include "tool/screen_wipe.h"
#include "tool/startup.h"
#include "tool/transfer/block_transfer_texts.h"

namespace tool {

namespace {

constexpr std::size_t kEntryKinds = 6;

struct MenuTexts {
  std::string_view title_qtam, title_qtem, help, tag;
  std::array<std::string_view, kEntryKinds> entries;  // in MenuEntry order
};

const MessageTable<MenuTexts> kMenuTexts{
    .german = {CP437(" Q T A M  -  H A U P T M E N Ü"), CP437(" Q T E M  -  H A U P T M E N Ü"),
               CP437("Auswahl mit den Cursortasten, Start mit Enter"),
               CP437(" Velmaro + Co., Sensoren für die Automation   "),
               {CP437("         Tabellenparameter        "), CP437("          Rampenparameter         "),
                CP437("           Schaltpunkte           "), CP437("        Nullpunkt-Justage         "),
                CP437("            Steuerung             "), CP437("       Ende des  Programms        ")}},
    .english = {CP437("  Q T A M  -  M A I N M E N U "), CP437("  Q T E M  -  M A I N M E N U "),
                CP437("   Use cursorkeys to select, Enter to start  "),
                CP437(" Velmaro + Co., Sensores for the Automation   "),
                {CP437("         Table Parameters         "), CP437("        Stepping Parameters       "),
                 CP437("          Switch Points           "), CP437("      Zero Point Adjustment       "),
                 CP437("             Control              "), CP437("          Quit  Program            ")}}};

struct BottomLabels {
  std::string_view help, load, save_long, save_short, from_device, to_device_long, to_device_short, table;
};

const MessageTable<BottomLabels> kQtamLabels{
    .german = {"<F1=Hilfe>", "<F2=Laden>", "<F3=Speichern>", "<F3=Speich.>", "<F4=vonQTAM>", "<F5=nachQTAM>",
               "<F5=n.QTAM>", "<T=Tab.>"},
    .english = {"<F1=Help >", "<F2=Load >", " < F3=Save >", " < F3=Save >", "<F4=fr.QTAM>", " <F5=toQTAM>",
                "<F5=toQTAM>", "<T=Tab.>"}};

const MessageTable<BottomLabels> kQtemLabels{
    .german = {"<F1=Hilfe>", "<F2=Laden>", "<F3=Speichern>", "<F3=Speich.>", "<F4=vonQTEM>", "<F5=nachQTEM>",
               "<F5=n.QTEM>", "<T=Tabelle>"},
    .english = {"<F1=Help >", "<F2=Load >", " < F3=Save >", " < F3=Save >", "<F4=fr.QTEM>", " <F5=toQTEM>",
                "<F5=toQTEM>", "<T=Tab.>"}};

constexpr std::uint8_t kHorizontalLine = 0xC4;
constexpr int kBottomRow = 24;
constexpr int kEntryColumn = 23;
constexpr int kEntryWidth = 34;

bool IsQtam() { return Tool().profile->model == Model::Qtam; }
const BottomLabels& Labels() { return IsQtam() ? kQtamLabels() : kQtemLabels(); }

// --- the screens of the entries -------------------------------------------------------------

std::array<MenuScreen, kEntryKinds> BuiltInScreens() {
  std::array<MenuScreen, kEntryKinds> screens{};
  screens[static_cast<std::size_t>(MenuEntry::TableParameters)] = TableEditorRun;
  screens[static_cast<std::size_t>(MenuEntry::RampParameters)] = RampEditorRun;  // only the QTAM build lists it
  screens[static_cast<std::size_t>(MenuEntry::ZeroPoint)] = ZeroPointRun;
  screens[static_cast<std::size_t>(MenuEntry::Control)] = ControlScreenRun;
  screens[static_cast<std::size_t>(MenuEntry::SwitchPoints)] = SwitchPointEditorRun;
  return screens;
}

std::array<MenuScreen, kEntryKinds>& Screens() {
  static std::array<MenuScreen, kEntryKinds> screens = BuiltInScreens();
  return screens;
}

// The build's entries in screen order.
std::vector<MenuEntry> Entries() {
  std::vector<MenuEntry> entries{MenuEntry::TableParameters, MenuEntry::RampParameters, MenuEntry::SwitchPoints,
                                 MenuEntry::ZeroPoint, MenuEntry::Control, MenuEntry::Quit};
  if (!Tool().profile->has_ramp_block) std::erase(entries, MenuEntry::RampParameters);
  return entries;
}

int selection = 0;

// --- layout ---------------------------------------------------------------------------------

std::string Line(int length) { return std::string(static_cast<std::size_t>(length), static_cast<char>(kHorizontalLine)); }

void DrawTitleScreen() {
  const ColourRoles& colours = Tool().colours;
  const BuildProfile& profile = *Tool().profile;
  textkit::VioClear(' ', 0);
  textkit::VioFillRect(0, 0, 80, 1, ' ', colours.col_menu);
  textkit::VioPutString(5, 0, "V E L M A R O");
  textkit::VioPutStringAttr(57, 0, profile.title_program, colours.col_menu_selected);
  textkit::VioPutStringAttr(68, 0, profile.title_version, colours.col_menu_selected);
  // Until the menu first redraws its bottom line, the German tag line shows in both languages.
  const std::string start_line = std::string(kMenuTexts.german.tag) + Line(33) + " ";
  textkit::VioPutStringAttr(0, kBottomRow, start_line, colours.col_menu & 0xF7);
}

int EntryRow(int index) { return (IsQtam() ? 5 : 6) + 2 * index; }

void PaintEntry(int index, std::uint8_t attr) {
  textkit::ViewFillRectAttr(kEntryColumn, EntryRow(index), kEntryWidth, 1, attr);
}

void DrawMenuWindow() {
  const ColourRoles& colours = Tool().colours;
  const MenuTexts& texts = kMenuTexts();
  textkit::Fenster* window = textkit::WinNeu(0, 1, 80, 23);
  textkit::WinFarben(window, colours.col_window, colours.col_frame, colours.col_window);
  textkit::WinAktivieren(window);
  textkit::ViewPutString(26, 0, IsQtam() ? texts.title_qtam : texts.title_qtem);
  textkit::ViewPutString(0, 1, Line(78));
  const std::vector<MenuEntry> entries = Entries();
  for (std::size_t k = 0; k < entries.size(); ++k)
    textkit::ViewPutString(kEntryColumn, EntryRow(static_cast<int>(k)), texts.entries[static_cast<std::size_t>(entries[k])]);
  textkit::ViewPutString(0, 19, Line(78));
  textkit::ViewPutStringAttr(16, 20, texts.help, colours.col_help);
  PaintEntry(selection, colours.col_selected);
}

void MoveSelection(int step) {
  const int count = static_cast<int>(Entries().size());
  PaintEntry(selection, Tool().colours.col_window);
  selection = (selection + step + count) % count;
  PaintEntry(selection, Tool().colours.col_selected);
}

// --- actions --------------------------------------------------------------------------------

void RunScreen(MenuEntry entry) {
  if (const MenuScreen& screen = Screens()[static_cast<std::size_t>(entry)]) screen();
}

void StartEntry(MenuEntry entry) {
  switch (entry) {
    case MenuEntry::TableParameters:
      BottomLine(2);
      RunScreen(entry);
      BottomLine(0);
      break;
    case MenuEntry::RampParameters:
    case MenuEntry::SwitchPoints:
      BottomLine(1);
      RunScreen(entry);
      BottomLine(0);
      break;
    case MenuEntry::ZeroPoint:
    case MenuEntry::Control:
      RunScreen(entry);
      break;
    case MenuEntry::Quit:
      ToolExit();
  }
}

// Hands the terminal back for the child and takes it again, also when the run fails.
class TerminalHandedOver {
 public:
  TerminalHandedOver() { textkit::KitTerminal().Suspend(); }
  ~TerminalHandedOver() { textkit::KitTerminal().Resume(); }
  TerminalHandedOver(const TerminalHandedOver&) = delete;
  TerminalHandedOver& operator=(const TerminalHandedOver&) = delete;
};

// Without its port the program is still of use (files can be edited offline): why the port could
// not be had is said once, over the menu, when the program starts and when the port comes back
// from the batch file.
void TellWhyThePortIsMissing() {
  const std::string& lost = serial::UartLineLost();
  if (!lost.empty()) ErrorBoxShow(kTransferTexts().error_title, base::Utf8ToCp437(lost));
}

// Ctrl+F1: the batch file of the port gets the serial line while it runs.
void BatchLaunch(platform::CommandRunner& batch_runner) {
  std::vector<textkit::Cell> screen(platform::kScreenCells);
  textkit::VioGetRect(0, 0, 80, 25, screen.data());
  serial::UartClose();
  ScreenWipe();
  const char* batch_file = Tool().config.port == 2 ? "qtakerm2.bat" : "qtakerm1.bat";
  {
    TerminalHandedOver handed_over;
    batch_runner.RunBatchFile(std::filesystem::current_path() / batch_file);
  }
  OpenToolPort();
  textkit::VioPutRect(0, 0, 80, 25, screen.data());
  TellWhyThePortIsMissing();
}

void HandleKey(textkit::KeyCode key, platform::CommandRunner& batch_runner) {
  switch (key) {
    case textkit::KEY_UP:
      MoveSelection(-1);
      break;
    case textkit::KEY_DOWN:
      MoveSelection(+1);
      break;
    case textkit::KEY_ENTER:
      StartEntry(Entries()[static_cast<std::size_t>(selection)]);
      break;
    case textkit::KEY_CTRL_F1:
      BatchLaunch(batch_runner);
      break;
    default:
      break;
  }
}

}  // namespace

void SetMenuScreen(MenuEntry entry, MenuScreen screen) { Screens()[static_cast<std::size_t>(entry)] = std::move(screen); }

void ResetMenuScreens() { Screens() = BuiltInScreens(); }

void BottomLine(int mode) {
  const std::uint8_t label_attr = Tool().colours.col_help;
  const BottomLabels& labels = Labels();
  if (mode == 0) {
    textkit::VioPutStringAttr(0, kBottomRow, kMenuTexts().tag, Tool().colours.col_box);
    textkit::VioPutStringAttr(46, kBottomRow, Line(33) + " ", Tool().colours.col_box);
    return;
  }
  textkit::VioFillRect(0, kBottomRow, 80, 1, ' ', label_attr);
  if (mode == 1) {
    textkit::VioPutString(2, kBottomRow, labels.help);
    textkit::VioPutString(13, kBottomRow, labels.load);
    textkit::VioPutString(24, kBottomRow, labels.save_long);
    textkit::VioPutString(39, kBottomRow, labels.from_device);
    textkit::VioPutString(52, kBottomRow, labels.to_device_long);
    return;
  }
  textkit::VioPutString(0, kBottomRow, labels.help);
  textkit::VioPutString(11, kBottomRow, labels.load);
  textkit::VioPutString(22, kBottomRow, labels.save_short);
  textkit::VioPutString(35, kBottomRow, labels.from_device);
  textkit::VioPutString(48, kBottomRow, labels.to_device_short);
  textkit::VioPutString(IsQtam() ? 60 : 61, kBottomRow, labels.table);
}

void MainMenu(platform::CommandRunner& batch_runner) {
  selection = 0;
  DrawTitleScreen();
  DrawMenuWindow();
  TellWhyThePortIsMissing();
  for (;;) {
    textkit::Event event;
    textkit::EventWait(event);
    if (event.code == textkit::EV_KEY) HandleKey(event.key, batch_runner);
  }
}

}  // namespace tool
