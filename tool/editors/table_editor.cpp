#include "tool/editors/table_editor.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "textkit/input.h"
#include "textkit/vio.h"
#include "textkit/window.h"
#include "tool/config.h"
#include "tool/editors/angle_table_editor.h"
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
using protocol::TableBlock;
using textkit::KeyCode;

// --- texts ----------------------------------------------------------------------------------

constexpr int kFieldCount = 9;
constexpr int kChoiceCount = 5;

struct TableTexts {
  std::string_view title;
  std::array<std::string_view, kFieldCount> labels;
  std::array<std::string_view, kChoiceCount> choices;  // left and right text of each choice field
  std::string_view max_value_label;
};

const MessageTable<TableTexts> kTableTexts{
    .german = {"T A B E L L E N P A R A M E T E R",
               {"Positionsbreite       :", "Code-Anstiegsrichtung :", "Start Positioniervorg.:",
                "Tabellentyp           :", "Fahren bis Pos.-Mitte :", "Verteilung            :",
                "Anzahl Positionen     :", "Anzahl Umdrehungen    :", CP437("Tabelle  (<-┘ Enter)")},
               {"links                rechts", "automatisch          durch Kommandowort",
                "radial               linear", "aus                  ein",
                CP437("gleichmäßig          laut Tabelle")},
               "max.Pos.Wert : [         ]"},
    .english = {
        "  T A B L E   P A R A M E T E R S",
        {"Position width        :", "Incr. Count Direction :", "Start positioning     :",
         "Table typ             :", "Trav. to pos. centre  :", "Division              :",
         "Positions             :", "Turnings              :", CP437("Table    (<-┘ Enter)")},
        {"left                 right ", "automatic            by Command", "revolving            linear",
         "off                  on", "even                 acc. to table"},
        "max.Pos.Nr. :  [         ]"}};

// The key help is German in both languages.
constexpr std::array<KeyHelpLine, 8> kHelpLines{{
    {1, "      Tab, \x19  :  Auswahl nach unten"},
    {2, "Shift-Tab, \x18  :  Auswahl nach oben "},
    {3, "      \x11-, -\x10  :  Wechsle Eingabepunkt"},
    {4, "           T  :  Tabelle anzeigen"},
    {5, "      RETURN  :  Auswahl nach unten bzw. Tabelle anzeigen"},
    {6, CP437("         ESC  :  Zurück zum letzten Menü")},
    {7, "          F2  :  Datei laden"},
    {8, "          F3  :  Datei speichern"},
}};

void ShowKeyHelp() {
  std::vector<KeyHelpLine> lines(kHelpLines.begin(), kHelpLines.end());
  std::array<std::string, 2> transfer;
  if (const auto name = TransferHelpName(Tool().profile->model_code)) {
    transfer = {std::string(CP437("          F4  :  Datenübertragung ")) + std::string(*name) + " -> PC",
                std::string(CP437("          F5  :  Datenübertragung PC -> ")) + std::string(*name)};
    lines.push_back({9, transfer[0]});
    lines.push_back({10, transfer[1]});
  }
  KeyHelpShow({10, 6, 60, 14, "Tastenbelegung Tabellenparameter", lines});
}

// --- layout ---------------------------------------------------------------------------------

enum Field {
  kWidth,
  kCountDirection,
  kStartMode,
  kTableType,
  kTravelToCentre,
  kDistribution,
  kPositionCount,
  kTurnCount,
  kAngleTable
};

constexpr int kTitleColumn = 22;
constexpr LabelArea kLabelArea{0, 23};
constexpr int kImageColumn = 24;
constexpr int kChoiceLeft = 25, kChoiceRight = 46;
constexpr int kChoiceTextColumn = 28;
constexpr int kConnectorColumn = 30;
constexpr int kMaxValueLabelColumn = 45;
constexpr int kMaxValueEnd = 69;
constexpr int kMaxValueCells = 9;

constexpr int FieldRow(int field) { return 2 + 2 * field; }

constexpr IntegerField kWidthField{FieldRow(kWidth), 26, 2, 2};
constexpr IntegerField kCountField{FieldRow(kPositionCount), 28, 4, 4};
constexpr IntegerField kTurnsField{FieldRow(kTurnCount), 27, 3, 3};

constexpr EntryRules kNumberRules{.up_confirms = true,
                                  .type_ahead = TypeAhead::DroppedOnOtherKeys,
                                  .thousands_dots = false,
                                  .may_end_without_number = false};

// A number field's limits: the range an entry accepts and the ends of the Left/Right steps.
struct NumberLimits {
  int low, high;  // typed
  int step_high;  // the stepper stops here (the turns step up to 255 although 256 can be typed)
};
constexpr NumberLimits kWidthLimits{1, 79, 79};
constexpr NumberLimits kCountLimits{1, 720, 720};
constexpr NumberLimits kTurnsLimits{1, protocol::MAX_TURN_COUNT, protocol::MAX_TURN_COUNT - 1};

ChoiceField MakeChoice(int field) { return {FieldRow(field), kChoiceLeft, kChoiceRight}; }

// What the editor keeps from one visit to the next.
struct TableEditor : ScreenMemory {
  EditorWindow window;
  FieldSelection selection{kLabelArea};
  std::array<ChoiceField, kChoiceCount> choices{MakeChoice(kCountDirection), MakeChoice(kStartMode),
                                                MakeChoice(kTableType), MakeChoice(kTravelToCentre),
                                                MakeChoice(kDistribution)};
};

TableEditor& Editor() { return Kept<TableEditor>(Session().table_editor); }

TableBlock& Table() { return Blocks().table; }

std::int32_t& ChoiceValue(int field) {
  TableBlock& table = Table();
  std::array<std::int32_t*, kChoiceCount> values{&table.count_direction, &table.start_mode, &table.table_type,
                                                 &table.travel_to_centre, &table.distribution};
  return *values[static_cast<std::size_t>(field - kCountDirection)];
}

ChoiceField& Choice(int field) { return Editor().choices[static_cast<std::size_t>(field - kCountDirection)]; }

// --- values on screen -----------------------------------------------------------------------

void ShowNumber(const IntegerField& field, std::int32_t value) {
  ShowRightAligned(field.row, field.last_column, field.cells, std::to_string(value));
}

void ShowMaxValue() {
  ShowRightAligned(FieldRow(kTurnCount), kMaxValueEnd, kMaxValueCells,
                   ThousandsDots(protocol::LargestPositionValue(Table().turn_count)));
}

std::optional<int> CursorColumn(int field) {
  switch (field) {
    case kWidth:
      return kWidthField.last_column;
    case kPositionCount:
      return kCountField.last_column;
    case kTurnCount:
      return kTurnsField.last_column;
    case kAngleTable:
      return std::nullopt;
    default:
      return Choice(field).cursor_column();
  }
}

void SelectField(int field) { Editor().selection.Select(field, FieldRow(field), CursorColumn(field)); }

void RedrawValues() {
  ShowNumber(kWidthField, Table().position_width);
  for (int field = kCountDirection; field <= kDistribution; ++field) Choice(field).Show(ChoiceValue(field));
  ShowNumber(kCountField, Table().position_count);
  ShowNumber(kTurnsField, Table().turn_count);
  ShowMaxValue();
  SelectField(Editor().selection.current());
}

// --- building the screen --------------------------------------------------------------------

void DrawLabelsAndImages(const TableTexts& texts) {
  const ColourRoles& colours = Tool().colours;
  for (int field = 0; field < kFieldCount; ++field)
    textkit::ViewPutString(kLabelArea.column, FieldRow(field), texts.labels[static_cast<std::size_t>(field)]);
  for (int field = kCountDirection; field <= kDistribution; ++field) {
    const int row = FieldRow(field);
    textkit::ViewPutStringAttr(kChoiceTextColumn, row, texts.choices[static_cast<std::size_t>(field - 1)],
                               colours.col_status);
    textkit::ViewPutStringAttr(kChoiceLeft - 1, row, "( )", colours.col_field);
    textkit::ViewPutStringAttr(kChoiceRight - 1, row, "( )", colours.col_field);
  }
  textkit::ViewPutStringAttr(kImageColumn, FieldRow(kWidth), "[  ]", colours.col_field);
  textkit::ViewPutStringAttr(kImageColumn, FieldRow(kPositionCount), "[    ]", colours.col_field);
  textkit::ViewPutStringAttr(kImageColumn, FieldRow(kTurnCount), "[   ]", colours.col_field);
  textkit::ViewPutStringAttr(kConnectorColumn, FieldRow(kTurnCount), CP437("────────────\x10"),
                             colours.col_connector);
  textkit::ViewPutStringAttr(kMaxValueLabelColumn, FieldRow(kTurnCount), texts.max_value_label,
                             colours.col_status);
}

void BuildScreen() {
  DrawLabelsAndImages(kTableTexts());
  textkit::WinCursorForm(6, 7);
  RedrawValues();
}

EditorFrame Frame() { return {kTableTexts().title, BlockKind::Table, "SW-Version:", kTitleColumn}; }

// The table as the screen first shows it: an even distribution of ten positions, no typed angles.
void FirstEntryTable() {
  Table().distribution = 0;
  Table().position_count = 10;
  Blocks().angle_table.fill(protocol::ANGLE_UNSET);
}

// --- entries and steps ----------------------------------------------------------------------

KeyCode EnterNumber(const IntegerField& field, NumberLimits limits, std::int32_t& value, KeyCode digit) {
  const IntegerEntryResult entry = IntegerEntry(
      field, digit, [limits](int typed) { return typed >= limits.low && typed <= limits.high; },
      kNumberRules);
  value = *entry.value;
  return entry.confirm_key;
}

// A digit on a field that takes numbers: runs its entry and gives the confirming key (0 elsewhere).
KeyCode EnterDigits(int field, KeyCode digit) {
  switch (field) {
    case kWidth:
      return EnterNumber(kWidthField, kWidthLimits, Table().position_width, digit);
    case kPositionCount:
      return EnterNumber(kCountField, kCountLimits, Table().position_count, digit);
    case kTurnCount: {
      const KeyCode key = EnterNumber(kTurnsField, kTurnsLimits, Table().turn_count, digit);
      ShowMaxValue();
      return key;
    }
    default:
      return 0;
  }
}

// One step up (+1) or down (-1) within the stepper's limits. A value already at or beyond the limit
// in that direction, as a file or a receive can bring it, stays as it is.
void Step(std::int32_t& value, int step, NumberLimits limits) {
  if (step > 0 && value < limits.step_high) ++value;
  if (step < 0 && value > limits.low) --value;
}

// Left and Right: the width steps with the arrow; the count and the turns the other way round.
void LeftOrRight(int field, KeyCode key) {
  const int step = key == textkit::KEY_RIGHT ? +1 : -1;
  switch (field) {
    case kWidth:
      Step(Table().position_width, step, kWidthLimits);
      ShowNumber(kWidthField, Table().position_width);
      break;
    case kPositionCount:
      Step(Table().position_count, -step, kCountLimits);
      ShowNumber(kCountField, Table().position_count);
      break;
    case kTurnCount:
      Step(Table().turn_count, -step, kTurnsLimits);
      ShowNumber(kTurnsField, Table().turn_count);
      ShowMaxValue();
      break;
    case kAngleTable:
      return;
    default:
      if (Choice(field).Press(key)) ChoiceValue(field) = Choice(field).shown();
      return;
  }
  textkit::WinCursorPos(*CursorColumn(field), FieldRow(field));
}

// --- key loop -------------------------------------------------------------------------------

// The label of the field the table was opened from is dimmed while the table is open.
void OpenAngleTable() {
  const int field = Editor().selection.current();
  const ColourRoles& colours = Tool().colours;
  textkit::ViewFillRectAttr(kLabelArea.column, FieldRow(field), kLabelArea.width, 1, colours.col_window);
  AngleTableShow();
  textkit::ViewFillRectAttr(kLabelArea.column, FieldRow(field), kLabelArea.width, 1, colours.col_selected);
}

void MoveSelection(int step) { SelectField(StepField(Editor().selection.current(), step, kFieldCount)); }

void FunctionKey(KeyCode key) {
  EditorFileKey(key, {BlockKind::Table, ShowKeyHelp, RedrawValues, AngleTablePrepare, AngleTablePrepare});
}

void HandleKey(KeyCode key) {
  const int field = Editor().selection.current();
  if (key == 'T' || key == 't' || (key == textkit::KEY_ENTER && field == kAngleTable))
    return OpenAngleTable();
  if (IsDigitKey(key)) {
    key = EnterDigits(field, key);
    if (key != 0) return MoveSelection(key == textkit::KEY_UP ? -1 : +1);
  }
  if (const int step = SelectionStep(key)) return MoveSelection(step);
  if (key == textkit::KEY_LEFT || key == textkit::KEY_RIGHT) return LeftOrRight(field, key);
  FunctionKey(key);
}

}  // namespace

void TableEditorRun() {
  TableEditor& editor = Editor();
  editor.window.Enter(Frame(), [] {
    FirstEntryTable();
    BuildScreen();
  });
  AngleTablePrepare();
  SelectField(editor.selection.current());
  for (KeyCode key = textkit::KeyWait(); key != textkit::KEY_ESC; key = textkit::KeyWait()) HandleKey(key);
  editor.window.Leave();
}

}  // namespace tool
