#include "tool/editors/switch_point_editor.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "textkit/input.h"
#include "textkit/vio.h"
#include "textkit/window.h"
#include "tool/config.h"
#include "tool/editors/editor_entry.h"
#include "tool/editors/editor_fields.h"
#include "tool/editors/editor_file_keys.h"
#include "tool/editors/editor_frame.h"
#include "tool/editors/editor_help.h"
#include "tool/message_table.h"
#include "tool/parameter_blocks.h"
#include "tool/session.h"

namespace tool {
namespace {

using protocol::BlockKind;
using protocol::SwitchPoint;
using textkit::KeyCode;

// --- texts ----------------------------------------------------------------------------------

constexpr int kPointCount = 4;  // L1, L2, R1, R2

struct SwitchPointTexts {
  std::string_view title;
  std::array<std::string_view, kPointCount> labels;
  std::string_view position_label, logic_label;
};

const MessageTable<SwitchPointTexts> kSwitchPointTexts{
    .german = {CP437("S C H A L T P U N K T E   E I N S T E L L E N"),
               {"Schaltpunkt L1:", "Schaltpunkt L2:", "Schaltpunkt R1:", "Schaltpunkt R2:"},
               "Positionswert:",
               "Logik:"},
    .english = {CP437("     S E T   S W I T C H P O I N T S         "),
                {"Switchpoint L1:", "Switchpoint L2:", "Switchpoint R1:", "Switchpoint R2:"},
                "PositionNumber:",
                "Logic:"}};

// The key help is German in both languages. The lines of the arrow keys show in every build but
// the one of model code 2.
constexpr std::array<KeyHelpLine, 2> kHelpSelection{{
    {1, CP437("Tab, Return, \x19 : Auswahl nach unten")},
    {2, CP437("  Shift-Tab, \x18 : Auswahl nach oben ")},
}};
constexpr std::array<KeyHelpLine, 4> kHelpArrows{{
    {3, CP437("\x11- / Ctrl - \x11- : Bei L1, L2: erhöhe  Schaltpunktpos. um 0,25° / 10°")},
    {4, CP437("               : Bei R1, R2: erniedr.Schaltpunktpos. um 0,25° / 10°")},
    {5, CP437("-\x10 / Ctrl - -\x10 : Bei L1, L2: erniedr.Schaltpunktpos. um 0,25° / 10°")},
    {6, CP437("               : Bei R1, R2: erhöhe  Schaltpunktpos. um 0,25° / 10°")},
}};
constexpr std::array<KeyHelpLine, 6> kHelpOthers{{
    {7, "          PgUp : Schaltpunktlogik positiv = 1"},
    {8, "          PgDn : Schaltpunktlogik negativ = 0"},
    {9, "     Leertaste : Schaltpunktlogik wechseln"},
    {10, CP437("           ESC : Zurück zum letzten Menü")},
    {11, "            F2 : Datei laden"},
    {12, "            F3 : Werte abspeichern"},
}};

void ShowKeyHelp() {
  const int model_code = Tool().profile->model_code;
  std::vector<KeyHelpLine> lines;
  lines.reserve(kHelpSelection.size() + kHelpArrows.size() + kHelpOthers.size() + 2);
  lines.insert(lines.end(), kHelpSelection.begin(), kHelpSelection.end());
  if (model_code != 2) lines.insert(lines.end(), kHelpArrows.begin(), kHelpArrows.end());
  lines.insert(lines.end(), kHelpOthers.begin(), kHelpOthers.end());
  std::array<std::string, 2> transfer;
  if (const auto name = TransferHelpName(model_code)) {
    transfer = {"            F4 : Werte von " + std::string(*name) + " anfordern",
                "            F5 : Werte nach " + std::string(*name) + std::string(CP437(" übertragen"))};
    lines.push_back({13, transfer[0]});
    lines.push_back({14, transfer[1]});
  }
  KeyHelpShow({5, 3, 71, 18, "Tastenbelegung Schaltpunkte", lines});
}

// --- layout ---------------------------------------------------------------------------------

constexpr int kTitleColumn = 17;
constexpr LabelArea kLabelArea{1, 15};
constexpr int kPositionLabelColumn = 20;
constexpr int kLogicLabelColumn = 52;
constexpr int kPositionImageColumn = 36;
constexpr int kPositionEnd = 45;  // last digit of the position, and the cursor
constexpr int kPositionCells = 9;
constexpr int kPositionDigits = 7;
constexpr int kLogicImageColumn = 60;
constexpr int kLogicColumn = 61;

constexpr int PointRow(int point) { return 4 * point + 3; }

constexpr EntryRules kPositionRules{.up_confirms = false,
                                    .type_ahead = TypeAhead::DroppedOnEveryKey,
                                    .thousands_dots = true,
                                    .may_end_without_number = false};

// What the editor keeps from one visit to the next.
struct SwitchPointEditor : ScreenMemory {
  EditorWindow window;
  FieldSelection selection{kLabelArea};
};

SwitchPointEditor& Editor() { return Kept<SwitchPointEditor>(Session().switch_point_editor); }

SwitchPoint& Point(int point) { return Blocks().switch_points.points[static_cast<std::size_t>(point)]; }

// --- values on screen -----------------------------------------------------------------------

// Loads and receives store every logic but 0 as 1, the positive logic.
bool IsPositive(const SwitchPoint& point) { return point.logic != 0; }

void ShowPosition(int point) {
  ShowRightAligned(PointRow(point), kPositionEnd, kPositionCells, ThousandsDots(Point(point).position));
}

void ShowLogic(int point) {
  textkit::ViewPutChar(kLogicColumn, PointRow(point), IsPositive(Point(point)) ? '1' : '0');
}

void SelectPoint(int point) { Editor().selection.Select(point, PointRow(point), kPositionEnd); }

void RedrawValues() {
  for (int point = 0; point < kPointCount; ++point) {
    ShowPosition(point);
    ShowLogic(point);
  }
  SelectPoint(Editor().selection.current());
}

void BuildScreen() {
  const SwitchPointTexts& texts = kSwitchPointTexts();
  const std::uint8_t field = Tool().colours.col_field;
  for (int point = 0; point < kPointCount; ++point) {
    const int row = PointRow(point);
    textkit::ViewPutString(kLabelArea.column, row, texts.labels[static_cast<std::size_t>(point)]);
    textkit::ViewPutString(kPositionLabelColumn, row, texts.position_label);
    textkit::ViewPutString(kLogicLabelColumn, row, texts.logic_label);
    textkit::ViewPutStringAttr(kPositionImageColumn, row, "[         ]", field);
    textkit::ViewPutStringAttr(kLogicImageColumn, row, "<0>", field);
  }
  RedrawValues();
}

EditorFrame Frame() {
  return {kSwitchPointTexts().title, BlockKind::SwitchPoints, "SW-Version:", kTitleColumn};
}

// --- actions --------------------------------------------------------------------------------

// The entry ends only with a valid number: Enter or Down confirm, Esc does not leave it.
void EnterPosition(int point, KeyCode digit) {
  const IntegerEntryResult entry = IntegerEntry(
      {PointRow(point), kPositionEnd, kPositionCells, kPositionDigits}, digit,
      [](int value) { return value <= 0xFFFF; }, kPositionRules);
  Point(point).position = static_cast<std::uint16_t>(*entry.value);
  ShowPosition(point);
}

void SetLogic(int point, bool positive) {
  Point(point).logic = positive ? 1 : 0;
  ShowLogic(point);
}

void MoveSelection(int step) { SelectPoint(StepField(Editor().selection.current(), step, kPointCount)); }

void FunctionKey(KeyCode key) {
  EditorFileKey(key, {BlockKind::SwitchPoints, ShowKeyHelp, RedrawValues});
}

void HandleKey(KeyCode key) {
  const int point = Editor().selection.current();
  if (IsDigitKey(key)) {
    EnterPosition(point, key);
    return MoveSelection(+1);
  }
  if (const int step = SelectionStep(key)) return MoveSelection(step);
  switch (key) {
    case ' ':
      return SetLogic(point, !IsPositive(Point(point)));
    case textkit::KEY_PGUP:
      return SetLogic(point, true);
    case textkit::KEY_PGDN:
      return SetLogic(point, false);
    default:
      return FunctionKey(key);
  }
}

}  // namespace

void SwitchPointEditorRun() {
  SwitchPointEditor& editor = Editor();
  editor.window.Enter(Frame(), BuildScreen);
  SelectPoint(0);
  for (KeyCode key = textkit::KeyWait(); key != textkit::KEY_ESC; key = textkit::KeyWait()) HandleKey(key);
  editor.window.Leave();
}

}  // namespace tool
