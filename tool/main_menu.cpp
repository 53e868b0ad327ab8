#include "tool/main_menu.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "serial/uart.h"
#include "textkit/input.h"
#include "textkit/vio.h"
#include "textkit/window.h"
#include "tool/colours.h"
#include "tool/config.h"
#include "tool/control/control_screen.h"
#include "tool/control/zero_point.h"
#include "tool/editors/ramp_editor.h"
#include "tool/editors/switch_point_editor.h"
#include "tool/editors/table_editor.h"
#include "tool/error_box.h"
#include "tool/message_table.h"
#include "tool/screen_wipe.h"
#include "tool/session.h"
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
constexpr int kEntryColumn = 23;
constexpr int kEntryWidth = 34;

// The bottom line: under the menu the tag line with a rule after it, under an editor its keys.
constexpr int kBottomRow = 24;
constexpr int kRuleColumn = 46;  // where the tag line ends
constexpr int kRuleLength = 33;

// A key's label on the bottom line and the column it starts at.
struct KeyLabel {
  int column;
  std::string_view BottomLabels::*text;
};

// Mode 1: the ramp and switch-point editors.
constexpr std::array<KeyLabel, 5> kEditorKeys{{{2, &BottomLabels::help},
                                               {13, &BottomLabels::load},
                                               {24, &BottomLabels::save_long},
                                               {39, &BottomLabels::from_device},
                                               {52, &BottomLabels::to_device_long}}};
// Mode 2: the table editor, with the table's own key after these at a column of each build.
constexpr std::array<KeyLabel, 5> kTableEditorKeys{{{0, &BottomLabels::help},
                                                    {11, &BottomLabels::load},
                                                    {22, &BottomLabels::save_short},
                                                    {35, &BottomLabels::from_device},
                                                    {48, &BottomLabels::to_device_short}}};
constexpr int kTableKeyColumnQtam = 60;
constexpr int kTableKeyColumnQtem = 61;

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

// What the menu keeps for the run: the screen of each entry and the selected entry.
struct MenuState : ScreenMemory {
  std::array<MenuScreen, kEntryKinds> screens = BuiltInScreens();
  int selection = 0;
};

MenuState& Menu() { return Kept<MenuState>(Session().menu); }

// The build's entries in screen order.
std::vector<MenuEntry> Entries() {
  std::vector<MenuEntry> entries{MenuEntry::TableParameters, MenuEntry::RampParameters, MenuEntry::SwitchPoints,
                                 MenuEntry::ZeroPoint, MenuEntry::Control, MenuEntry::Quit};
  if (!Tool().profile->has_ramp_block) std::erase(entries, MenuEntry::RampParameters);
  return entries;
}

// --- layout ---------------------------------------------------------------------------------

std::string Line(int length) { return std::string(static_cast<std::size_t>(length), static_cast<char>(kHorizontalLine)); }

void DrawTagLine(std::string_view tag, std::uint8_t attr) {
  textkit::VioPutStringAttr(0, kBottomRow, tag, attr);
  textkit::VioPutStringAttr(kRuleColumn, kBottomRow, Line(kRuleLength) + " ", attr);
}

void DrawKeyLabels(std::span<const KeyLabel> labels) {
  for (const KeyLabel& label : labels) textkit::VioPutString(label.column, kBottomRow, Labels().*label.text);
}

void DrawTitleScreen() {
  const ColourRoles& colours = Tool().colours;
  const BuildProfile& profile = *Tool().profile;
  textkit::VioClear(' ', 0);
  textkit::VioFillRect(0, 0, 80, 1, ' ', colours.col_menu);
  textkit::VioPutString(5, 0, "V E L M A R O");
  textkit::VioPutStringAttr(57, 0, profile.title_program, colours.col_menu_selected);
  textkit::VioPutStringAttr(68, 0, profile.title_version, colours.col_menu_selected);
  // Until the menu first redraws its bottom line, the German tag line shows in both languages.
  DrawTagLine(kMenuTexts.german.tag, WithoutIntensity(colours.col_menu));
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
  PaintEntry(Menu().selection, colours.col_selected);
}

void MoveSelection(int step) {
  const int count = static_cast<int>(Entries().size());
  int& selection = Menu().selection;
  PaintEntry(selection, Tool().colours.col_window);
  selection = (selection + step + count) % count;
  PaintEntry(selection, Tool().colours.col_selected);
}

// --- actions --------------------------------------------------------------------------------

void RunScreen(MenuEntry entry) {
  if (const MenuScreen& screen = Menu().screens[static_cast<std::size_t>(entry)]) screen();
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
      StartEntry(Entries()[static_cast<std::size_t>(Menu().selection)]);
      break;
    case textkit::KEY_CTRL_F1:
      BatchLaunch(batch_runner);
      break;
    default:
      break;
  }
}

}  // namespace

void SetMenuScreen(MenuEntry entry, MenuScreen screen) {
  Menu().screens[static_cast<std::size_t>(entry)] = std::move(screen);
}

void BottomLine(int mode) {
  if (mode == 0) return DrawTagLine(kMenuTexts().tag, Tool().colours.col_box);
  textkit::VioFillRect(0, kBottomRow, 80, 1, ' ', Tool().colours.col_help);
  if (mode == 1) return DrawKeyLabels(kEditorKeys);
  DrawKeyLabels(kTableEditorKeys);
  textkit::VioPutString(IsQtam() ? kTableKeyColumnQtam : kTableKeyColumnQtem, kBottomRow, Labels().table);
}

void MainMenu(platform::CommandRunner& batch_runner) {
  Menu().selection = 0;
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
