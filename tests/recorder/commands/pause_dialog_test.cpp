/*
 * Drives the pause dialog with scripted keys and mouse presses and checks the value it returns,
 * the screen it leaves and its colours in black and white. PauseDialog returns only when it is
 * confirmed or cancelled, so each test queues its whole input, ending in a closing key or press,
 * before the call. The controller plays no part; a silent peer merely completes the rig.
 */
#include "recorder/commands/pause_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/cp437.h"
#include "graphics/image.h"
#include "tests/recorder/commands/commands_fixture.h"

namespace recorder::commands::testing {
namespace {

using namespace platform::keys;

const acquisition::AutomaticTexts kTexts{
    CP437("Übertragungsfehler !"), CP437("Abbruch Automatik-Betrieb"),       CP437("OK"),
    CP437("Pause zwischen den"),   CP437("Positioniervorgängen (in sec) :"), CP437("Fehlpositionierung !")};

TEST(PauseDialogTest, StepsWithinOneToSixtyAndConfirmsOrCancels) {
  struct Case {
    const char* name;
    int start;
    std::function<void(RecorderRig&)> input;
    // A confirmed value lies between 1 and 60, which leaves 0 free to mean cancelled.
    int result;
  };
  const std::vector<Case> cases{
      {"F2 twice, Enter", 5,
       [](RecorderRig& r) {
         // Each press counts 1 here, however quickly they follow: 5 becomes 7.
         r.input.PushKeys({KEY_F2, KEY_F2, KEY_ENTER});
       },
       7},
      {"F1 stops at 1", 2,
       [](RecorderRig& r) {
         r.input.PushKeys({KEY_F1, KEY_F1, KEY_F1, 'o'});
       },
       1},
      {"F2 stops at 60", 59,
       [](RecorderRig& r) {
         r.input.PushKeys({KEY_F2, KEY_F2, 'O'});
       },
       60},
      {"the buttons", 5,
       [](RecorderRig& r) {
         r.Click(360, 232);  // (F2)>
         r.input.PushQuietPoll();
         r.input.PushQuietPoll();
         r.Press(320, 264);  // OK
       },
       6},
      {"cancel after a change", 5,
       [](RecorderRig& r) {
         r.input.PushKeys({KEY_F2, KEY_ESC});
       },
       0},
      {"E cancels", 5, [](RecorderRig& r) { r.input.PushKey('e'); }, 0},
      {"the ESC button", 5, [](RecorderRig& r) { r.Press(112, 264); }, 0},
      {"other keys do nothing", 5,
       [](RecorderRig& r) {
         r.input.PushKeys({'x', KEY_F3, KEY_ENTER});
       },
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SilentPeer peer;
    RecorderRig rig(peer);
    // Taken before the dialog opens, so that the comparison after it closes covers every pixel it
    // may have drawn over.
    const graphics::Image before = graphics::GetImage(plotkit::Screen(), {0, 0, 640, 350});
    c.input(rig);

    EXPECT_EQ(PauseDialog(c.start, kTexts), c.result);
    EXPECT_EQ(graphics::GetImage(plotkit::Screen(), {0, 0, 640, 350}).pixels, before.pixels)
        << "screen put back";
    EXPECT_TRUE(rig.input.ScriptDone());
  }
}

// Black and white has two colours only: the yellow of the texts and of the value field's frame
// becomes light grey.
TEST(PauseDialogTest, TheTwoColourLookShowsOnlyBlackAndLightGrey) {
  SilentPeer peer;
  RecorderRig rig(peer);
  plotkit::SetBlackAndWhite(true);
  std::set<std::uint8_t> colours;
  // The colours are collected while the dialog is open, because closing it puts the old screen
  // back.
  rig.input.PushAction([&] { colours = ScreenColours(); });
  rig.input.PushKey(KEY_ESC);
  EXPECT_EQ(PauseDialog(5, kTexts), 0);
  EXPECT_EQ(colours, (std::set<std::uint8_t>{plotkit::kBlack, plotkit::kLightGrey}));
}

}  // namespace
}  // namespace recorder::commands::testing
