#include "tool/editors/ramp_editor.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "protocol/ramp_math.h"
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
using protocol::RampBlock;
using textkit::KeyCode;

// --- texts ----------------------------------------------------------------------------------

constexpr int kFieldCount = 7;

struct RampTexts {
  std::string_view title, version_label;
  std::array<std::string_view, kFieldCount> labels;
  std::string_view speed_unit, release_off, release_on, after_time, by_command, kv_label;
};

const MessageTable<RampTexts> kRampTexts{
    .german = {CP437("R A M P E N P A R A M E T E R"),
               CP437("SW-Version:"),
               {CP437("maximale Drehzahl             :"), CP437("Solldrehzahl                  :"),
                CP437("Schleppabstand (Winkelgrad)   :"), CP437("Regelung bei Freigabe Rampe   :"),
                CP437("Beruhigungsdauer IN POSITION  :"), CP437("Lageregelung Abschaltung      :"),
                CP437("Stillstands-Lageregelung Fakt.:")},
               CP437("U/min"),
               CP437("Aus"),
               CP437("Ein"),
               CP437("nach Zeitvorgabe"),
               CP437("Kommandowort"),
               CP437("kv-Faktor")},
    .english = {CP437("S T E P P I N G - P A R A M E T E R S"),
                CP437("Ident-No.: "),
                {CP437("Maximum   Speed               :"), CP437("Reference Speed               :"),
                 CP437("Lag Distance                  :"), CP437("Release Stepping Regulation   :"),
                 CP437("Calming time     IN POSITION  :"), CP437("Position-control    switch-off:"),
                 CP437("Position-regulation factor    :")},
                CP437("rpm"),
                CP437("Off"),
                CP437("On"),
                CP437("Time            "),
                CP437("Command"),
                CP437("kv-factor")}};

// The key help is German in both languages.
constexpr std::array<KeyHelpLine, 8> kHelpLines{{
    {1, CP437("Return, Tab, \x19  :  Auswahl nach unten")},
    {2, CP437("  Shift-Tab, \x18  :  Auswahl nach oben ")},
    {3, CP437("        \x11-, -\x10  :  Wechsle Eingabepunkt")},
    {4, CP437("           ESC  :  Zurück zum letzten Menü")},
    {5, CP437("            F2  :  Datei laden")},
    {6, CP437("            F3  :  Datei speichern")},
    {7, CP437("            F4  :  Datenübertragung QTM -> PC")},
    {8, CP437("            F5  :  Datenübertragung PC -> QTM")},
}};

constexpr KeyHelp kKeyHelp{15, 6, 50, 12, CP437("Tastenbelegung Rampenparameter"), kHelpLines};

// --- layout ---------------------------------------------------------------------------------

enum Field { kMaxSpeed, kTargetSpeed, kLagDistance, kReleaseControl, kSettlingTime, kSwitchOffMode, kStandstill };

constexpr LabelArea kLabelArea{1, 31};
constexpr int kImageColumn = 33;
constexpr int kUnitColumn = 41;
constexpr int kNumberEnd = 37;     // last digit of the integer fields
constexpr int kNumberCells = 4;
constexpr int kLagRow = 7;
constexpr int kLagStart = 34;
constexpr int kLagCells = 6;
constexpr int kLagIntegerEnd = 36;
constexpr int kLagPointColumn = 37;
constexpr int kLagFractionColumn = 38;
// The marker cells of a choice; the left choice's text stands in the unit column.
constexpr int kChoiceLeft = 34, kChoiceRight = 60;
constexpr int kRightChoiceText = 63;

constexpr int FieldRow(int field) { return 3 + 2 * field; }

constexpr IntegerField kMaxSpeedField{FieldRow(kMaxSpeed), kNumberEnd, kNumberCells, 3};
constexpr IntegerField kTargetSpeedField{FieldRow(kTargetSpeed), kNumberEnd, kNumberCells, 3};
constexpr IntegerField kSettlingTimeField{FieldRow(kSettlingTime), kNumberEnd, kNumberCells, 4};

// The kv-factor's image and label after the lines that lead to it from the two speeds and the lag
// distance.
struct Piece {
  int column, row;
  std::string_view text;
};
constexpr int kConnectorColumn = 47, kConnectorJoin = 50;
constexpr std::array<Piece, 5> kKvConnector{{{kConnectorColumn, FieldRow(kMaxSpeed), CP437("───┐")},
                                             {kConnectorJoin, FieldRow(kMaxSpeed) + 1, CP437("│")},
                                             {kConnectorColumn, FieldRow(kTargetSpeed), CP437("───┤")},
                                             {kConnectorJoin, FieldRow(kTargetSpeed) + 1, CP437("│")},
                                             {kConnectorColumn, kLagRow, CP437("───┴───\x10")}}};
constexpr int kKvImageColumn = 56;
constexpr int kKvCells = 4;
constexpr int kKvEnd = kKvImageColumn + kKvCells;
constexpr int kKvLabelColumn = 63;

// The standstill factors from the smallest to the largest, four on each of the field's two rows:
// each one's index in the block and its text, which follows its marker.
struct FactorPlace {
  int index;
  std::string_view text;
};
constexpr std::array<FactorPlace, 8> kFactorsAscending{
    {{3, "0.25"}, {2, "0.50"}, {1, "0.75"}, {0, "1.00"}, {4, "1.25"}, {5, "1.50"}, {6, "1.75"}, {7, "2.00"}}};
constexpr int kFactorsPerRow = 4;
constexpr int kFirstFactorMarker = 34;
constexpr int kFactorSpacing = 10;
constexpr int kFactorTextOffset = 3;  // "(■) 0.25": the text after the marker's ')' and a blank

struct MarkerCell {
  int row, column;
};
constexpr MarkerCell FactorCellAt(std::size_t place) {
  const int row_place = static_cast<int>(place) % kFactorsPerRow;
  return {FieldRow(kStandstill) + 2 * (static_cast<int>(place) / kFactorsPerRow),
          kFirstFactorMarker + kFactorSpacing * row_place};
}
// Marker cells of the standstill factors by their index in the block (1.00 is index 0).
constexpr std::array<MarkerCell, 8> kFactorCells = [] {
  std::array<MarkerCell, 8> cells{};
  for (std::size_t place = 0; place < kFactorsAscending.size(); ++place)
    cells[static_cast<std::size_t>(kFactorsAscending[place].index)] = FactorCellAt(place);
  return cells;
}();

bool IsFactorIndex(int index) { return index >= 0 && index < static_cast<int>(kFactorCells.size()); }

// The marker of the standstill factor that the screen shows.
class FactorMarker {
 public:
  void Show(int index) {
    if (IsFactorIndex(shown_)) PutMarker(shown_, ' ');
    shown_ = index;
    if (IsFactorIndex(shown_)) PutMarker(shown_, kMarkerChar);
  }
  // The index one factor larger (+1) or smaller (-1), staying at the ends. A block index that
  // names no factor (a file or controller out of range) steps to 1.00.
  int Stepped(int step) const {
    const auto* place = std::find_if(kFactorsAscending.begin(), kFactorsAscending.end(),
                                     [this](const FactorPlace& factor) { return factor.index == shown_; });
    if (place == kFactorsAscending.end()) return 0;
    const int last = static_cast<int>(kFactorsAscending.size()) - 1;
    const int position = std::clamp(static_cast<int>(place - kFactorsAscending.begin()) + step, 0, last);
    return kFactorsAscending[static_cast<std::size_t>(position)].index;
  }
  MarkerCell cursor() const { return IsFactorIndex(shown_) ? kFactorCells[static_cast<std::size_t>(shown_)] : kFactorCells[0]; }

 private:
  static void PutMarker(int index, std::uint8_t ch) {
    const MarkerCell cell = kFactorCells[static_cast<std::size_t>(index)];
    textkit::ViewPutChar(cell.column, cell.row, ch);
  }
  int shown_ = -1;
};

// What the editor keeps from one visit to the next.
struct RampEditor : ScreenMemory {
  EditorWindow window;
  FieldSelection selection{kLabelArea};
  ChoiceField release{FieldRow(kReleaseControl), kChoiceLeft, kChoiceRight};
  ChoiceField switch_off{FieldRow(kSwitchOffMode), kChoiceLeft, kChoiceRight};
  FactorMarker factor;
};

RampEditor& Editor() { return Kept<RampEditor>(Session().ramp_editor); }

RampBlock& Ramp() { return Blocks().ramp; }

// --- values on screen -----------------------------------------------------------------------

void ShowNumber(const IntegerField& field, int value) {
  ShowRightAligned(field.row, field.last_column, field.cells, std::to_string(value));
}

void ShowLagDistance() {
  textkit::WinCursorPos(kLagStart, kLagRow);
  textkit::WinPrintf("%6.2f", Ramp().lag_distance / 4.0);
}

void ShowKvFactor() {
  Blocks().kv_factor = protocol::kv_factor(Ramp());
  ShowRightAligned(kLagRow, kKvEnd, kKvCells, std::to_string(Blocks().kv_factor));
}

int CursorColumn(int field) {
  switch (field) {
    case kLagDistance: return kLagIntegerEnd;
    case kReleaseControl: return Editor().release.cursor_column();
    case kSwitchOffMode: return Editor().switch_off.cursor_column();
    case kStandstill: return Editor().factor.cursor().column;
    default: return kNumberEnd;
  }
}

void SelectField(int field) {
  const int row = field == kStandstill ? Editor().factor.cursor().row : FieldRow(field);
  Editor().selection.Select(field, row, CursorColumn(field));
}

void RedrawValues() {
  RampEditor& editor = Editor();
  ShowNumber(kMaxSpeedField, Ramp().max_speed);
  ShowNumber(kTargetSpeedField, Ramp().target_speed);
  ShowNumber(kSettlingTimeField, Ramp().settling_time);
  ShowLagDistance();
  editor.release.Show(Ramp().release_control);
  editor.switch_off.Show(Ramp().switch_off_mode);
  editor.factor.Show(Ramp().standstill_factor);
  ShowKvFactor();
  SelectField(editor.selection.current());
}

// --- building the screen --------------------------------------------------------------------

void DrawLabels(const RampTexts& texts) {
  for (int field = 0; field < kFieldCount; ++field)
    textkit::ViewPutString(kLabelArea.column, FieldRow(field), texts.labels[static_cast<std::size_t>(field)]);
}

void DrawFieldImages() {
  const std::uint8_t field = Tool().colours.col_field;
  for (int row : {FieldRow(kMaxSpeed), FieldRow(kTargetSpeed), FieldRow(kSettlingTime)})
    textkit::ViewPutStringAttr(kImageColumn, row, "[    ]", field);
  textkit::ViewPutStringAttr(kImageColumn, kLagRow, "[      ]", field);
  for (int row : {FieldRow(kReleaseControl), FieldRow(kSwitchOffMode)}) {
    textkit::ViewPutStringAttr(kChoiceLeft - 1, row, "( )", field);
    textkit::ViewPutStringAttr(kChoiceRight - 1, row, "( )", field);
  }
  for (const MarkerCell cell : kFactorCells) textkit::ViewPutStringAttr(cell.column - 1, cell.row, "( )", field);
}

void DrawUnitsAndChoiceTexts(const RampTexts& texts) {
  const std::uint8_t status = Tool().colours.col_status;
  textkit::ViewPutStringAttr(kUnitColumn, FieldRow(kMaxSpeed), texts.speed_unit, status);
  textkit::ViewPutStringAttr(kUnitColumn, FieldRow(kTargetSpeed), texts.speed_unit, status);
  textkit::ViewPutStringAttr(kUnitColumn, kLagRow, CP437("°"), status);
  textkit::ViewPutStringAttr(kUnitColumn, FieldRow(kSettlingTime), "msec", status);
  textkit::ViewPutStringAttr(kUnitColumn, FieldRow(kReleaseControl), texts.release_off, status);
  textkit::ViewPutStringAttr(kRightChoiceText, FieldRow(kReleaseControl), texts.release_on, status);
  textkit::ViewPutStringAttr(kUnitColumn, FieldRow(kSwitchOffMode), texts.after_time, status);
  textkit::ViewPutStringAttr(kRightChoiceText, FieldRow(kSwitchOffMode), texts.by_command, status);
  for (std::size_t place = 0; place < kFactorsAscending.size(); ++place) {
    const MarkerCell cell = FactorCellAt(place);
    textkit::ViewPutStringAttr(cell.column + kFactorTextOffset, cell.row, kFactorsAscending[place].text,
                               status);
  }
}

void DrawKvFactorFrame(const RampTexts& texts) {
  const ColourRoles& colours = Tool().colours;
  for (const Piece& piece : kKvConnector)
    textkit::ViewPutStringAttr(piece.column, piece.row, piece.text, colours.col_connector);
  textkit::ViewPutStringAttr(kKvImageColumn, kLagRow, "[    ]", colours.col_status);
  textkit::ViewPutStringAttr(kKvLabelColumn, kLagRow, texts.kv_label, colours.col_status);
}

void BuildScreen() {
  const RampTexts& texts = kRampTexts();
  DrawLabels(texts);
  DrawFieldImages();
  DrawUnitsAndChoiceTexts(texts);
  DrawKvFactorFrame(texts);
  RedrawValues();
}

EditorFrame Frame() {
  const RampTexts& texts = kRampTexts();
  return {texts.title, BlockKind::Ramp, texts.version_label, std::nullopt};
}

// --- entries --------------------------------------------------------------------------------

bool IsSpeed(int value) { return value >= 1 && value <= 9999; }

KeyCode EnterMaxSpeed(KeyCode digit) {
  const IntegerEntryResult entry = IntegerEntry(kMaxSpeedField, digit, IsSpeed);
  Ramp().max_speed = static_cast<std::int16_t>(*entry.value);
  if (Ramp().max_speed < Ramp().target_speed) {
    Ramp().target_speed = Ramp().max_speed;
    ShowNumber(kTargetSpeedField, Ramp().target_speed);
  }
  return entry.confirm_key;
}

KeyCode EnterTargetSpeed(KeyCode digit) {
  const IntegerEntryResult entry =
      IntegerEntry(kTargetSpeedField, digit, [](int value) { return IsSpeed(value) && value <= Ramp().max_speed; });
  Ramp().target_speed = static_cast<std::int16_t>(*entry.value);
  return entry.confirm_key;
}

KeyCode EnterSettlingTime(KeyCode digit) {
  const IntegerEntryResult entry =
      IntegerEntry(kSettlingTimeField, digit, [](int value) { return value >= 0 && value <= 9999; });
  Ramp().settling_time = static_cast<std::int16_t>(*entry.value);
  return entry.confirm_key;
}

bool ConfirmsLagDistance(KeyCode key) {
  return key == textkit::KEY_TAB || key == textkit::KEY_ENTER || key == textkit::KEY_SHIFT_TAB ||
         key == textkit::KEY_UP || key == textkit::KEY_DOWN;
}

// Degrees in quarter steps: up to three integer digits, then '.' or ',' and one of the keys 0, 2,
// 5, 7 for .00, .25, .50, .75.
class LagDistanceEntry {
 public:
  KeyCode Run(KeyCode first_digit) {
    Restart();
    TypeDigit(first_digit);
    for (;;) {
      const KeyCode key = textkit::KeyRead();
      if (ConfirmsLagDistance(key)) {
        if (Confirm()) return key;
      } else if (in_fraction_) {
        TypeFraction(key);
      } else if (IsDigitKey(key)) {
        TypeDigit(key);
      } else if (key == '.' || key == ',') {
        StartFraction();
      }
    }
  }

 private:
  bool IntegerValid() const { return !digits_.empty() && std::stoi(digits_) >= 1 && std::stoi(digits_) <= 359; }

  void Restart() {
    digits_.clear();
    in_fraction_ = false;
    quarters_ = 0;
    textkit::ViewFillRectChar(kLagStart, kLagRow, kLagCells, 1, ' ');
    textkit::WinCursorPos(kLagIntegerEnd, kLagRow);
  }

  void TypeDigit(KeyCode key) {
    if (digits_.size() == 3) digits_.clear();
    digits_.push_back(static_cast<char>(key));
    ShowRightAligned(kLagRow, kLagIntegerEnd, 3, digits_);
    textkit::WinCursorPos(kLagIntegerEnd, kLagRow);
  }

  void StartFraction() {
    if (!IntegerValid()) return Restart();
    in_fraction_ = true;
    textkit::ViewPutChar(kLagPointColumn, kLagRow, '.');
    textkit::WinCursorPos(kLagFractionColumn, kLagRow);
  }

  void TypeFraction(KeyCode key) {
    static constexpr std::string_view kKeys = "0257";
    static constexpr std::array<std::string_view, 4> kShown{"00", "25", "50", "75"};
    if (key > 0xFF) return;
    const std::size_t quarter = kKeys.find(static_cast<char>(key));
    if (quarter == std::string_view::npos) return;
    quarters_ = static_cast<int>(quarter);
    textkit::ViewPutString(kLagFractionColumn, kLagRow, kShown[quarter]);
  }

  bool Confirm() {
    if (!IntegerValid()) {
      Restart();
      return false;
    }
    Ramp().lag_distance = static_cast<std::int16_t>(std::stoi(digits_) * 4 + quarters_);
    ShowLagDistance();
    return true;
  }

  std::string digits_;
  bool in_fraction_ = false;
  int quarters_ = 0;
};

// A digit on a field that takes numbers: runs its entry and gives the confirming key (0 elsewhere).
KeyCode EnterDigits(int field, KeyCode digit) {
  switch (field) {
    case kMaxSpeed: return EnterMaxSpeed(digit);
    case kTargetSpeed: return EnterTargetSpeed(digit);
    case kSettlingTime: return EnterSettlingTime(digit);
    case kLagDistance: return LagDistanceEntry().Run(digit);
    default: return 0;
  }
}

// --- key loop -------------------------------------------------------------------------------

void MoveSelection(int step) {
  SelectField(StepField(Editor().selection.current(), step, kFieldCount));
  ShowKvFactor();
}

void PressChoice(ChoiceField& choice, std::int16_t& value, KeyCode key) {
  if (choice.Press(key)) value = static_cast<std::int16_t>(choice.shown());
}

void StepFactor(KeyCode key) {
  FactorMarker& factor = Editor().factor;
  Ramp().standstill_factor = static_cast<std::int16_t>(factor.Stepped(key == textkit::KEY_RIGHT ? +1 : -1));
  factor.Show(Ramp().standstill_factor);
  const MarkerCell cursor = factor.cursor();
  textkit::WinCursorPos(cursor.column, cursor.row);
}

void LeftOrRight(KeyCode key) {
  RampEditor& editor = Editor();
  switch (editor.selection.current()) {
    case kReleaseControl: PressChoice(editor.release, Ramp().release_control, key); break;
    case kSwitchOffMode: PressChoice(editor.switch_off, Ramp().switch_off_mode, key); break;
    case kStandstill: StepFactor(key); break;
    default: return;
  }
  ShowKvFactor();
}

void ShowRampKeyHelp() { KeyHelpShow(kKeyHelp); }

void FunctionKey(KeyCode key) {
  EditorFileKey(key, {BlockKind::Ramp, ShowRampKeyHelp, RedrawValues, nullptr, ShowKvFactor});
}

void HandleKey(KeyCode key) {
  if (IsDigitKey(key)) key = EnterDigits(Editor().selection.current(), key);
  if (const int step = SelectionStep(key)) return MoveSelection(step);
  if (key == textkit::KEY_LEFT || key == textkit::KEY_RIGHT) return LeftOrRight(key);
  FunctionKey(key);
}

}  // namespace

void RampEditorRun() {
  RampEditor& editor = Editor();
  editor.window.Enter(Frame(), BuildScreen);
  SelectField(kMaxSpeed);
  for (KeyCode key = textkit::KeyWait(); key != textkit::KEY_ESC; key = textkit::KeyWait()) HandleKey(key);
  editor.window.Leave();
}

}  // namespace tool
