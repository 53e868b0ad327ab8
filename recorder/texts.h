#pragma once
// The recorder's language tables: every screen takes its texts by index from the table that is
// current. LanguageSelect points all of them at the English set for the letter 'e' and at the
// German set for any other letter. Texts are CP437, zero-terminated, blanks as they stand.
#include <array>
#include <cstdint>
#include <string_view>

#include "plotkit/axis_titles.h"
#include "recorder/display/widgets.h"

namespace recorder {

inline constexpr int kSoftKeyCount = 19;
inline constexpr int kMainTextCount = 17;

using plotkit::AxisTitles;
// The soft keys of the main and zoom bars, all up and active, in the 640 x 350 virtual space.
using SoftKeyTable = std::array<Button, kSoftKeyCount>;
using MainTexts = std::array<std::string_view, kMainTextCount>;
using AutomaticTexts = std::array<std::string_view, 6>;
using RampDialogTexts = std::array<std::string_view, 5>;  // title, then the four row labels

struct RecorderTexts {
  const AxisTitles* axis_titles;
  const SoftKeyTable* soft_keys;
  const MainTexts* main;
  const AutomaticTexts* automatic;
  const RampDialogTexts* ramp_dialog;
};

// Main texts by role.
enum MainText : int {
  MAIN_RECEIVE_TITLE = 0,
  MAIN_SHOW_TITLE = 1,
  MAIN_ZOOM_TITLE = 2,
  MAIN_LEGEND_HEAD = 3,
  MAIN_LEGEND_MAX_SPEED = 4,
  MAIN_LEGEND_TARGET_SPEED = 5,
  MAIN_LEGEND_LAG = 6,
  MAIN_LEGEND_KV = 7,
  MAIN_NO_MEMORY_1 = 8,
  MAIN_NO_MEMORY_2 = 9,
  MAIN_NO_MEMORY_3 = 10,
  MAIN_NO_MEMORY_BUTTON = 11,
  MAIN_OUT_OF_MEMORY = 12,
  MAIN_END_TITLE = 13,
  MAIN_END_QUESTION = 14,
  MAIN_END_YES = 15,
  MAIN_END_NO = 16,
};

// Selects the tables of a language: 'e' English, anything else German.
void LanguageSelect(char language);
// The tables in use (German until LanguageSelect chose otherwise).
const RecorderTexts& RecorderText();

}  // namespace recorder
