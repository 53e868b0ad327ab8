/*
 * Draws the control screen and repaints the parts that change: lamps, key labels, step buttons and
 * position fields. ControlScreenBuild has to come first, since it makes the window active and
 * draws the frames, shadows and lamp colours that the later updates leave in place. The same
 * tables of places serve drawing and mouse hits, so a moved entry moves both. Drawing uses cells
 * inside the window, while SoftKeyAt and StepButtonAt take absolute cells and allow for the frame.
 */
#include "tool/control/control_layout.h"

#include <array>
#include <cstdio>
#include <string>

#include "base/cp437.h"
#include "textkit/message.h"
#include "textkit/vio.h"
#include "tool/config.h"
#include "tool/control/control_texts.h"

namespace tool {
namespace {

constexpr std::uint8_t kHorizontal = 0xC4;  // '─'
constexpr std::uint8_t kVertical = 0xB3;    // '│'
constexpr std::uint8_t kShadowChar = 0xDF;  // '▀'
constexpr std::uint8_t kEdgeChar = 0xDD;    // '▌'
constexpr std::uint8_t kLampLit = 0xDB;     // '█'

constexpr int kLampFrameColumn = 73;
constexpr int kLampColumn = 74;
constexpr int kLampLabelEnd = 72;  // labels end just before this column
constexpr int kLampFirstRow = 3;
constexpr int kAlarmLamp = 7;

// Absolute cells are the interior's plus the window's frame at column 0, row 1.
constexpr int kInteriorColumn = 1;
constexpr int kInteriorRow = 2;
constexpr int kLabelCells = 15;

struct Place {
  int column, row;
};
// The index is the key number, shared with the soft_keys texts, so both must keep the same order.
constexpr std::array<Place, kSoftKeyCount> kSoftKeyPlaces{{{9, 13},
                                                           {28, 13},
                                                           {1, 11},
                                                           {35, 11},
                                                           {18, 11},
                                                           {0, 0},
                                                           {1, 3},
                                                           {1, 5},
                                                           {5, 16},
                                                           {32, 16},
                                                           {5, 19},
                                                           {32, 19}}};
// This entry only keeps its number's place in the table; it is neither drawn with the others nor
// found by a press.
constexpr int kEmptyEntry = 5;

struct StepButton {
  int column;
  std::string_view face;
  int delta;
};
constexpr int kStepRow = 3;
// Each face is two cells wide, which ShowStepButton and StepButtonAt take for granted.
const std::array<StepButton, 4> kStepButtons{
    {{20, CP437("« "), -10}, {24, "< ", -1}, {38, " >", +1}, {42, CP437(" »"), +10}}};

constexpr Place kTargetField{29, 3};
constexpr Place kActualField{29, 5};
// Two cells right of the opening bracket in both fields, leaving columns 31 to 33 for three
// digits.
constexpr int kFieldValueColumn = 31;

bool Monochrome() { return textkit::FarbSchemaIndex() == textkit::kSchemeMonochrome; }

// A label that stands out as a button: a shadow row below and an edge to its right.
void DrawRaised(int column, int row, std::string_view label, std::uint8_t attr) {
  textkit::ViewPutStringAttr(column, row, label, attr);
  if (Monochrome()) return;
  // One byte stands for one cell, so labels must be in the screen's code page. A label of 15 at
  // column 1 gets its edge at column 16 and a shadow over columns 1 to 16.
  const int width = static_cast<int>(label.size());
  const ColourRoles& colours = Tool().colours;
  textkit::ViewFillRect(column, row + 1, width + 1, 1, kShadowChar, colours.col_button_shadow);
  textkit::ViewPutCell(column + width, row, kEdgeChar, colours.col_button_edge);
}

void DrawDividers() {
  const ControlTexts& texts = kControlTexts();
  textkit::ViewPutString(25, 0, texts.title);
  textkit::ViewFillRectChar(0, 1, 78, 1, kHorizontal);
  textkit::ViewFillRectChar(51, 2, 1, 18, kVertical);
  textkit::ViewFillRectChar(0, 7, 51, 1, kHorizontal);
  textkit::ViewFillRectChar(0, 15, 51, 1, kHorizontal);
  textkit::ViewPutString(1, 8, texts.positioning);
  textkit::ViewPutString(19, 9, texts.direction);
  // The two corners and the crossing, at columns 8, 42 and 25, stand over the middle of the three
  // 15-cell key areas in row 11.
  textkit::ViewPutString(8, 10, CP437("┌────────────────┼────────────────┐"));
}

void DrawLampColumn() {
  const ColourRoles& colours = Tool().colours;
  const ControlTexts& texts = kControlTexts();
  textkit::ViewPutString(kLampFrameColumn, 2, CP437("┌──┐"));
  for (int k = 0; k < kLampCount; ++k) {
    const int row = kLampFirstRow + 2 * k;
    textkit::ViewPutString(kLampFrameColumn, row, CP437("│  │"));
    textkit::ViewPutString(kLampFrameColumn, row + 1, k + 1 < kLampCount ? CP437("├──┤") : CP437("└──┘"));
    // The colour is set once here, with the lamps dark. ShowLamps changes only characters, so the
    // alarm lamp keeps its own colour.
    textkit::ViewFillRect(kLampColumn, row, 2, 1, ' ',
                          k == kAlarmLamp ? colours.col_lamp_alarm : colours.col_lamp);
    const std::string_view label = texts.lamps[static_cast<std::size_t>(k)];
    // Right-aligned: a label of 10 characters fills columns 62 to 71, leaving column 72 blank
    // before the frame.
    textkit::ViewPutString(kLampLabelEnd - static_cast<int>(label.size()), row, label);
  }
}

void DrawKeysAndFields() {
  const ControlTexts& texts = kControlTexts();
  for (int key = 0; key < kSoftKeyCount; ++key) {
    const Place place = kSoftKeyPlaces[static_cast<std::size_t>(key)];
    if (key != kEmptyEntry)
      DrawRaised(place.column, place.row, texts.soft_keys[static_cast<std::size_t>(key)],
                 Tool().colours.col_field);
  }
  for (int button = 0; button < static_cast<int>(kStepButtons.size()); ++button) {
    const StepButton& step = kStepButtons[static_cast<std::size_t>(button)];
    DrawRaised(step.column, kStepRow, step.face, Tool().colours.col_field);
  }
  textkit::ViewPutString(kTargetField.column, kTargetField.row, "[   1 ]");
  textkit::ViewPutString(kActualField.column, kActualField.row, "[ --- ]");
}

}  // namespace

textkit::ScopedWindow ControlScreenBuild() {
  const ColourRoles& colours = Tool().colours;
  textkit::ScopedWindow window(textkit::WinNeu(0, 1, 80, 23));
  if (!window) return window;
  textkit::WinFarben(window.get(), colours.col_window, colours.col_frame, colours.col_control);
  // The drawing calls below name no window and go to the active one, so this must precede them.
  textkit::WinAktivieren(window.get());
  DrawDividers();
  DrawLampColumn();
  DrawKeysAndFields();
  return window;
}

void ShowLamps(std::uint8_t status) {
  for (int k = 0; k < kLampCount; ++k) {
    // Bit k belongs to lamp k from the top: with 0x81, lamp 0 in row 3 and lamp 7 in row 17 are
    // lit and the others blanked.
    const std::uint8_t shown = (status >> k) & 1 ? kLampLit : ' ';
    textkit::ViewFillRectChar(kLampColumn, kLampFirstRow + 2 * k, 2, 1, shown);
  }
}

void ShowSoftKey(int key, bool pressed) {
  const Place place = kSoftKeyPlaces[static_cast<std::size_t>(key)];
  const ColourRoles& colours = Tool().colours;
  // Only the label changes colour: its shadow and edge stay as they were drawn.
  textkit::ViewPutStringAttr(place.column, place.row,
                             kControlTexts().soft_keys[static_cast<std::size_t>(key)],
                             pressed ? colours.col_notice : colours.col_field);
}

std::optional<int> SoftKeyAt(int column, int row) {
  for (int key = 0; key < kSoftKeyCount; ++key) {
    const Place place = kSoftKeyPlaces[static_cast<std::size_t>(key)];
    if (key == kEmptyEntry || place.row + kInteriorRow != row) continue;
    // Holds for the 15 columns from place.column + 1, the 1 being the frame: key 0 at column 9,
    // row 13 answers to screen columns 10 to 24 in screen row 15.
    if (place.column < column && place.column >= column - kLabelCells) return key;
  }
  return std::nullopt;
}

int StepButtonDelta(int button) { return kStepButtons[static_cast<std::size_t>(button)].delta; }

void ShowStepButton(int button, bool pressed) {
  const ColourRoles& colours = Tool().colours;
  textkit::ViewFillRectAttr(kStepButtons[static_cast<std::size_t>(button)].column, kStepRow, 2, 1,
                            pressed ? colours.col_notice : colours.col_field);
}

std::optional<int> StepButtonAt(int column, int row) {
  if (row != kStepRow + kInteriorRow) return std::nullopt;
  for (int button = 0; button < static_cast<int>(kStepButtons.size()); ++button) {
    // The button at interior column 20 is hit at screen columns 21 and 22.
    const int first = kStepButtons[static_cast<std::size_t>(button)].column + kInteriorColumn;
    if (column == first || column == first + 1) return button;
  }
  return std::nullopt;
}

void ShowTargetPosition(int target) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", target);
  textkit::ViewFillRectChar(kFieldValueColumn, kTargetField.row, 3, 1, ' ');
  textkit::ViewPutString(kFieldValueColumn, kTargetField.row, text);
}

void ShowActualPosition(int position) {
  char text[16];
  // Padding to three cells lets a short number overwrite a longer one without clearing: 7 after
  // 120 leaves two blanks and the 7.
  std::snprintf(text, sizeof text, "%3d", position);
  textkit::ViewPutString(kFieldValueColumn, kActualField.row, text);
}

void ShowActualPositionUnknown() { textkit::ViewPutString(kFieldValueColumn, kActualField.row, "---"); }

void ShowDigitField(int row, int last_column, int cells, std::string_view digits) {
  // With last column 18 and 3 cells the underscores cover 16 to 18, and "42" goes to 17 and 18,
  // showing "_42". The digits must not outnumber the cells, or they would start left of the field.
  textkit::ViewFillRectChar(last_column - cells + 1, row, cells, 1, '_');
  textkit::ViewPutString(last_column + 1 - static_cast<int>(digits.size()), row, digits);
}

}  // namespace tool
