// The message box: a few lines in a shadowed window, confirmed with Enter or a click on OK.
#include <algorithm>

#include "base/cp437.h"
#include "textkit/input.h"
#include "textkit/message.h"
#include "textkit/window.h"

namespace textkit {

namespace {

// Shows the lines in a centred window and holds the caller until the user confirms. WinMeldung
// cuts the list, sizes and activates the window, draws through its viewport and then reads events
// until one confirms. Drawing and click test work out the button's place separately, so the two
// must change together.
constexpr std::string_view kOkButton = CP437("<    OK   >");
constexpr std::uint8_t kSeparator = 0xC4;  // '─'

struct KindColours {
  std::uint16_t box;
  std::uint16_t button;
};

// Any kind but 0 and 1 takes the colours of kind 2. Under the colour scheme kind 1 gives box 0x60
// and button 0x1F.
KindColours ColoursOfKind(int art) {
  if (art == 0) return {FarbSchemaWord(0), FarbSchemaWord(1)};
  if (art == 1) return {FarbSchemaWord(6), FarbSchemaWord(8)};
  return {FarbSchemaWord(7), FarbSchemaWord(8)};
}

std::vector<std::string_view> LinesOf(const std::vector<std::string_view>& zeilen) {
  const auto end = std::find_if(zeilen.begin(), zeilen.end(), [](std::string_view line) { return line.empty(); });
  return {zeilen.begin(), end};
}

void DrawContents(const std::vector<std::string_view>& lines, int interior_width, std::uint8_t button_attr) {
  const int n = static_cast<int>(lines.size());
  for (int i = 0; i < n; ++i) ViewPutString(1, 1 + i, lines[static_cast<std::size_t>(i)]);
  ViewFillRectChar(0, n + 2, interior_width, 1, kSeparator);
  ViewPutStringAttr(2, n + 3, kOkButton, button_attr);
}

// The button is drawn at view cell (2, n + 3) and the interior starts one cell inside the box,
// hence x + 3; its 11 characters end at x + 13. With height n + 6 its row is y + n + 4.
bool ConfirmsBox(const Event& event, const Fenster& box) {
  if (event.code == EV_KEY) return event.key == KEY_ENTER;
  if (event.code != EV_LEFT_DOWN) return false;
  const int first = box.x + 3;
  const int last = box.x + 2 + static_cast<int>(kOkButton.size());
  return event.y == box.y + box.height - 2 && event.x >= first && event.x <= last;
}

void WaitForConfirmation(const Fenster& box) {
  Event event;
  do {
    EventWait(event);
  } while (!ConfirmsBox(event, box));
}

}  // namespace

int WinMeldung(const std::vector<std::string_view>& zeilen, int art) {
  const std::vector<std::string_view> lines = LinesOf(zeilen);
  const int n = static_cast<int>(lines.size());
  std::size_t longest = 0;
  for (std::string_view line : lines) longest = std::max(longest, line.size());
  const int l = static_cast<int>(longest);

  // The 4 extra columns are the frame and a blank on each side of the text. Three lines, the
  // longest 20, give x 28, y 8, width 24, height 9.
  const ScopedWindow box(WinNeu((80 - l) / 2 - 2, (24 - n) / 2 - 2, l + 4, n + 6));
  if (!box) return 0;
  const KindColours colours = ColoursOfKind(art);
  WinFarben(box.get(), FarbSchemaWord(3), colours.box, colours.box);
  WinSchatten(box.get());
  // A box that cannot be shown would write into whatever window is on top: give up instead.
  if (!WinAktivieren(box.get())) return 0;
  DrawContents(lines, l + 2, static_cast<std::uint8_t>(colours.button));
  WaitForConfirmation(*box.get());
  return 1;
}

}  // namespace textkit
