// The kit's colour schemes: one row of attribute words per scheme, chosen once per run.
#include <array>

#include "textkit/message.h"
#include "textkit/window_state.h"

namespace textkit {

namespace {

constexpr int kSchemeWords = 9;
using SchemeRow = std::array<std::uint16_t, kSchemeWords>;

// Words 2, 4 and 5 are not used by this kit.
constexpr SchemeRow kColourScheme = {0x17, 0x06, 0, 0x07, 0, 0, 0x60, 0x4E, 0x1F};
constexpr SchemeRow kMonochromeScheme = {0x07, 0x70, 0, 0x70, 0, 0, 0x78, 0x70, 0x0F};

}  // namespace

void FarbSchemaInit() {
  WinState& s = Wins();
  if (s.scheme_index >= 0) return;
  s.scheme_index = VioGetMode() == platform::kMonochromeMode ? kSchemeMonochrome : kSchemeColour;
}

void FarbSchemaSetIndex(int index) {
  if (index == kSchemeColour || index == kSchemeMonochrome) Wins().scheme_index = index;
}

int FarbSchemaIndex() { return Wins().scheme_index; }

std::uint16_t FarbSchemaWord(int word) {
  FarbSchemaInit();
  if (word < 0 || word >= kSchemeWords) return 0;
  const SchemeRow& row = Wins().scheme_index == kSchemeMonochrome ? kMonochromeScheme : kColourScheme;
  return row[static_cast<std::size_t>(word)];
}

}  // namespace textkit
