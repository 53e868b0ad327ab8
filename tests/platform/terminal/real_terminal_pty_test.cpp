// The ncurses terminal on a pseudo-terminal: what it draws, the keys and mouse reports it takes
// in, the notice on a small terminal, and how it hands the terminal back.
#include "tests/platform/terminal/real_terminal_pty.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>

#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/process/real_signals.h"

namespace platform {
namespace {

using testing::PtyTerminal;

void PutText(std::span<Cell, kScreenCells> page, int col, int row, std::string_view cp437, std::uint8_t attr) {
  for (std::size_t i = 0; i < cp437.size(); ++i)
    page[static_cast<std::size_t>(row * kScreenCols + col) + i] =
        static_cast<Cell>(attr << 8 | static_cast<std::uint8_t>(cp437[i]));
}

// ---- drawing ----

TEST(NcursesTerminalScreen, CellsComeOutAsUnicodeGlyphsInTheirColours) {
  PtyTerminal pty("xterm-256color");
  NcursesTerminal& terminal = pty.terminal();
  ASSERT_EQ(terminal.colour_depth(), render::ColourDepth::Colours256);
  // Control-range glyphs, DEL, frame lines, umlauts: white on blue.
  PutText(terminal.Page(0), 0, 0, "\x10\x11\x18\x19\x7F\xC9\xCD\xBB\x84\xE1\x01", 0x1F);
  PutText(terminal.Page(0), 79, 24, "\xDB", 0x1F);  // the bottom right cell must not scroll the screen
  terminal.Present();
  const std::string first = pty.Drain();
  EXPECT_NE(first.find("►◄↑↓⌂╔═╗äß☺"), std::string::npos) << first;
  EXPECT_NE(first.find("\033[38;5;231m"), std::string::npos);
  EXPECT_NE(first.find("\033[48;5;19m"), std::string::npos);
  EXPECT_NE(first.find("█"), std::string::npos);

  // Only what changed is sent again.
  PutText(terminal.Page(0), 40, 10, "\x1E", 0x1F);
  terminal.Present();
  const std::string second = pty.Drain();
  EXPECT_NE(second.find("▲"), std::string::npos) << second;
  EXPECT_EQ(second.find("►"), std::string::npos) << second;

  // Nothing changed: nothing sent.
  terminal.Present();
  EXPECT_EQ(pty.Drain(), "");
}

TEST(NcursesTerminalScreen, ReprogrammedPaletteRegistersRecolourWhatIsShown) {
  PtyTerminal pty("xterm-256color");
  NcursesTerminal& terminal = pty.terminal();
  PutText(terminal.Page(0), 0, 0, "M", 0x05);  // magenta on black
  PutText(terminal.Page(0), 0, 1, "B", 0x67);  // grey on brown
  terminal.Present();
  const std::string before = pty.Drain();
  EXPECT_EQ(before.find("\033[38;5;17m"), std::string::npos);

  terminal.SetPaletteRegister(5, 8);
  terminal.SetPaletteRegister(6, 56);
  terminal.Present();
  const std::string after = pty.Drain();
  EXPECT_NE(after.find("\033[38;5;17m"), std::string::npos) << after;   // register 5: dark blue
  EXPECT_NE(after.find("\033[48;5;240m"), std::string::npos) << after;  // register 6: dark grey
}

TEST(NcursesTerminalScreen, BlinkAndCursorFollowTheKit) {
  PtyTerminal pty("xterm-256color");
  NcursesTerminal& terminal = pty.terminal();
  PutText(terminal.Page(0), 0, 0, "!", 0x8E);
  terminal.SetCursorPosition(0, 12, 3);
  terminal.Present();
  const std::string shown = pty.Drain();
  EXPECT_TRUE(std::regex_search(shown, std::regex(R"(\x1b\[(\d+;)*5m(\x1b\[[\d;]*m)*!)"))) << shown;  // blink, then the text
  EXPECT_NE(shown.find("\033[4;13H"), std::string::npos) << shown;  // row 3, column 12, one-based
  EXPECT_NE(shown.find("\033[?25h"), std::string::npos) << shown;

  terminal.SetCursorShape(32, 0);
  terminal.Present();
  EXPECT_NE(pty.Drain().find("\033[?25l"), std::string::npos);
}

TEST(NcursesTerminalScreen, ToneStartRingsTheBell) {
  PtyTerminal pty("xterm-256color");
  NcursesTerminal& terminal = pty.terminal();
  terminal.Present();
  pty.Drain();
  for (unsigned freq : {200u, 200u, 0u, 400u, 0u}) terminal.Tone(freq);
  terminal.Present();
  const std::string rung = pty.Drain();
  EXPECT_EQ(std::count(rung.begin(), rung.end(), '\a'), 2) << rung;
}

TEST(NcursesTerminalScreen, SmallTerminalShowsANoticeUntilEnlarged) {
  PtyTerminal pty("xterm-256color", 70, 20);
  NcursesTerminal& terminal = pty.terminal();
  PutText(terminal.Page(0), 0, 0, "\x03\x04", 0x07);
  terminal.Present();
  const std::string small = pty.Drain();
  EXPECT_NE(small.find("Please enlarge the terminal to at least 80 x 25 (now 70 x 20)"), std::string::npos)
      << small;
  EXPECT_EQ(small.find("♥♦"), std::string::npos);

  pty.Resize(100, 30);
  terminal.Present();
  const std::string large = pty.Drain();
  EXPECT_NE(large.find("♥♦"), std::string::npos) << large;
  EXPECT_EQ(large.find("Please enlarge"), std::string::npos);
}

// The screens behind the notice cannot be seen: nothing typed or clicked meanwhile may reach them,
// neither while the notice shows nor once the terminal is large again, and neither may a key that
// was waiting when the notice came up.
TEST(NcursesTerminalScreen, NothingTypedOrClickedBehindTheNoticeReachesTheProgram) {
  PtyTerminal pty("xterm-256color");
  NcursesTerminal& terminal = pty.terminal();
  int buttons = 0;
  ASSERT_TRUE(terminal.MouseReset(buttons));
  pty.Type("q");
  pty.PumpUntilTypedIsRead(1);  // taken in, not yet read by the program
  pty.Resize(60, 20);
  const std::string f5_and_a_click = "\033[15~\033[<0;11;6M\033[<0;11;6m";
  pty.Type(f5_and_a_click);
  pty.PumpUntilTypedIsRead(f5_and_a_click.size());
  EXPECT_FALSE(terminal.KeyWaiting());

  pty.Resize(80, 25);
  pty.Type("z");
  EXPECT_EQ(pty.NextKey(), std::optional<KeyCode>('z'));
  EXPECT_EQ(terminal.MousePress(0).count, 0);
}

// ---- keys ----

struct TypedKey {
  const char* bytes;
  KeyCode key;
};

constexpr TypedKey kTypedKeys[] = {
    {"\033OP", KEY_F1},          {"\033[21~", KEY_F10},      {"\033[1;5P", KEY_CTRL_F1},
    {"\033[1;5D", KEY_CTRL_LEFT}, {"\033[1;5C", KEY_CTRL_RIGHT}, {"\033[Z", KEY_SHIFT_TAB},
    {"\033[A", KEY_UP},          {"\033[6~", KEY_PGDN},      {"\033[5~", KEY_PGUP},
    {"\r", KEY_ENTER},           {"\t", KEY_TAB},            {"\x7F", KEY_BACKSPACE},
    {" ", KEY_SPACE},            {"q", 'q'},                 {"7", '7'},
    {"ä", 0x84},                 {"Ö", 0x99},                {"ü", 0x81},
    {"ß", 0xE1},                 {"\033", KEY_ESC},
};

class NcursesTerminalKeys : public ::testing::TestWithParam<const char*> {};

// tmux's "screen" entry lacks the Ctrl+arrow sequences that xterm's has under extended names;
// both paths must give the same codes.
TEST_P(NcursesTerminalKeys, TypedBytesArriveAsKeyCodes) {
  PtyTerminal pty(GetParam());
  for (const auto& [bytes, key] : kTypedKeys) {
    pty.Type(bytes);
    EXPECT_EQ(pty.NextKey(), std::optional<KeyCode>(key)) << GetParam() << " " << ::testing::PrintToString(bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, NcursesTerminalKeys, ::testing::Values("xterm-256color", "screen"));

TEST(NcursesTerminalKeyboard, FlushDiscardsTypeAhead) {
  PtyTerminal pty("xterm-256color");
  pty.Type("abc");
  ASSERT_EQ(pty.NextKey(), std::optional<KeyCode>('a'));
  pty.terminal().FlushKeys();
  EXPECT_FALSE(pty.terminal().KeyWaiting());
  pty.Type("d");
  EXPECT_EQ(pty.NextKey(), std::optional<KeyCode>('d'));
}

// ---- mouse ----

TEST(NcursesTerminalMouse, ReportsFeedTheDriverStateInDriverUnits) {
  PtyTerminal pty("xterm-256color");
  NcursesTerminal& terminal = pty.terminal();
  int buttons = 0;
  ASSERT_TRUE(terminal.MouseReset(buttons));
  EXPECT_EQ(buttons, 2);
  terminal.Present();
  EXPECT_NE(pty.Drain().find("\033[?1003h"), std::string::npos);  // motion without a button, too

  // Left press at cell (10, 5), move to (20, 7) with the button down, release; a bare move.
  pty.Type("\033[<0;11;6M\033[<32;21;8M\033[<0;21;8m\033[<35;31;9M");
  pty.PumpUntil([&] { return terminal.MouseStatus().x == 30 * 8; });
  const MousePressInfo left = terminal.MousePress(0);
  EXPECT_EQ(left.count, 1);
  EXPECT_EQ(left.x, 10 * 8);
  EXPECT_EQ(left.y, 5 * 8);
  EXPECT_EQ(terminal.MousePress(1).count, 0);
  const MouseStatusInfo now = terminal.MouseStatus();
  EXPECT_EQ(now.buttons, 0);
  EXPECT_EQ(now.x, 30 * 8);
  EXPECT_EQ(now.y, 8 * 8);

  pty.Type("\033[<2;3;4M");
  pty.PumpUntil([&] { return terminal.MouseStatus().buttons != 0; });
  EXPECT_EQ(terminal.MouseStatus().buttons, 2);
  EXPECT_EQ(terminal.MousePress(1).count, 1);
}

// ---- handing the terminal back ----

constexpr const char* kLeaveFullScreen = "\033[?1049l";

// A child run meanwhile writes on the program's screen as it was left, in the shell's line
// settings (echo and line editing on).
TEST(NcursesTerminalHandOver, SuspendHandsTheScreenToAChildAndResumeRedrawsAll) {
  PtyTerminal pty(nullptr);
  termios cooked{};
  ASSERT_EQ(tcgetattr(pty.pty().slave_fd(), &cooked), 0);
  cooked.c_lflag |= ICANON | ECHO;
  ASSERT_EQ(tcsetattr(pty.pty().slave_fd(), TCSANOW, &cooked), 0);
  pty.Start("xterm-256color");
  NcursesTerminal& terminal = pty.terminal();
  PutText(terminal.Page(0), 5, 5, "\x0E", 0x07);
  terminal.Present();
  pty.Drain();

  terminal.Suspend();
  const std::string handed = pty.Drain();
  EXPECT_EQ(handed.find(kLeaveFullScreen), std::string::npos) << handed;
  EXPECT_NE(handed.find("\033[?1003l"), std::string::npos) << handed;
  termios child_modes{};
  ASSERT_EQ(tcgetattr(pty.pty().slave_fd(), &child_modes), 0);
  EXPECT_NE(child_modes.c_lflag & ECHO, 0u);
  EXPECT_NE(child_modes.c_lflag & ICANON, 0u);
  terminal.Present();  // the child owns the terminal meanwhile
  EXPECT_EQ(pty.Drain(), "");

  terminal.Resume();
  const std::string back = pty.Drain();
  termios program_modes{};
  ASSERT_EQ(tcgetattr(pty.pty().slave_fd(), &program_modes), 0);
  EXPECT_EQ(program_modes.c_lflag & (ECHO | ICANON), 0u);
  EXPECT_NE(back.find("♫"), std::string::npos) << back;
  EXPECT_NE(back.find("\033[?1003h"), std::string::npos) << back;
}

TEST(NcursesTerminalHandOver, EndingRestoresTheTerminal) {
  PtyTerminal pty("xterm-256color");
  pty.terminal().Present();
  pty.Drain();
  pty.End();
  const std::string ending = pty.Drain();
  EXPECT_NE(ending.find(kLeaveFullScreen), std::string::npos) << ending;
  EXPECT_NE(ending.find("\033[?1003l"), std::string::npos) << ending;
}

// A terminal that cannot place the cursor would show the screen as one long line: it is refused with
// its name, and the line settings stay the shell's. (An unknown type is refused by newterm itself,
// which then keeps a little memory of its own that the leak checker would report.)
TEST(NcursesTerminalStart, TerminalThatCannotPlaceTheCursorIsRefusedByName) {
  PtyTerminal pty(nullptr);
  termios before{};
  ASSERT_EQ(tcgetattr(pty.pty().slave_fd(), &before), 0);
  const base::Status refusal = pty.TryStart("dumb");
  EXPECT_FALSE(refusal) << "a dumb terminal was taken";
  EXPECT_NE(refusal.error().find("of type dumb"), std::string::npos) << refusal.error();
  termios after{};
  ASSERT_EQ(tcgetattr(pty.pty().slave_fd(), &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

// The signal guard's clean-up cannot call curses: it writes the prepared bytes and puts back the
// line settings the terminal had before the program took it.
TEST(NcursesTerminalHandOverDeathTest, TerminationSignalRestoresTheShellsTerminal) {
  PtyTerminal pty(nullptr);
  termios cooked{};
  ASSERT_EQ(tcgetattr(pty.pty().slave_fd(), &cooked), 0);
  cooked.c_lflag |= ICANON | ECHO;
  ASSERT_EQ(tcsetattr(pty.pty().slave_fd(), TCSANOW, &cooked), 0);

  EXPECT_EXIT(
      {
        InstallTerminationHandlers();
        pty.Start("xterm-256color");
        pty.terminal().Present();
        raise(SIGTERM);
      },
      ::testing::KilledBySignal(SIGTERM), "");

  const std::string output = pty.Drain();
  const auto entered = output.rfind("\033[?1049h");
  ASSERT_NE(entered, std::string::npos) << output;
  EXPECT_NE(output.find(kLeaveFullScreen, entered), std::string::npos) << output;
  EXPECT_NE(output.find("\033[?1003l", entered), std::string::npos) << output;
  termios after{};
  ASSERT_EQ(tcgetattr(pty.pty().slave_fd(), &after), 0);
  EXPECT_EQ(after.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
}

// A terminal without an alternate screen would keep the program's screen after a signal's end: it
// is cleared and the cursor put home, and the padding of its strings ("$<2>" in vt100's) is worked
// out, never shown as text.
TEST(NcursesTerminalHandOverDeathTest, TerminationSignalLeavesATerminalWithoutAlternateScreenClean) {
  for (const char* type : {"linux", "vt100"}) {
    SCOPED_TRACE(type);
    PtyTerminal pty(nullptr);
    EXPECT_EXIT(
        {
          InstallTerminationHandlers();
          pty.Start(type);
          PutText(pty.terminal().Page(0), 0, 0, "MENU", 0x07);
          pty.terminal().Present();
          raise(SIGTERM);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    const std::string output = pty.Drain();
    ASSERT_NE(output.find("MENU"), std::string::npos) << output;
    EXPECT_TRUE(output.ends_with("\033[H\033[J")) << ::testing::PrintToString(output);
    EXPECT_EQ(output.find("$<"), std::string::npos) << ::testing::PrintToString(output);
  }
}

template <int N>
void OtherCleanup() {}

template <int... N>
void TakeEveryCleanupPlace(std::integer_sequence<int, N...>) {
  (static_cast<void>(RegisterEmergencyCleanup(&OtherCleanup<N>)), ...);
}

// With every place for a clean-up at a signal taken, the terminal could not be given back after a
// crash: it is not taken over at all, and the refusal says why. The places are the process's, so
// the test runs in a process of its own.
TEST(NcursesTerminalHandOverDeathTest, NoPlaceForTheRestoreAtASignalMeansNoTerminal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  PtyTerminal pty(nullptr);
  EXPECT_EXIT(
      {
        TakeEveryCleanupPlace(std::make_integer_sequence<int, kEmergencyCleanupSlots>());
        const base::Status started = pty.TryStart("xterm-256color");
        std::fprintf(stderr, "%s\n", started.error().c_str());
        std::exit(started ? 1 : 0);
      },
      ::testing::ExitedWithCode(0),
      "cannot start the terminal without a way to give it back after a signal: all 8 places for a clean-up "
      "at a "
      "signal are taken");
}

// A program under a parent that keeps a hang-up to itself: SIGHUP blocked. Its keys come from a
// terminal whose window closes, its screen goes to one that stays. It polls as a program does.
[[noreturn]] void PollAsTheKeyboardsTerminalGoes(std::FILE* shown) {
  sigset_t hang_up;
  sigemptyset(&hang_up);
  sigaddset(&hang_up, SIGHUP);
  sigprocmask(SIG_BLOCK, &hang_up, nullptr);
  InstallTerminationHandlers();
  base::Result<std::unique_ptr<RealPty>> opened = RealPty::Open();
  if (!opened) std::exit(1);
  std::unique_ptr<RealPty> keyboard = std::move(*opened);
  const auto started =
      NcursesTerminal::Start(fdopen(dup(keyboard->slave_fd()), "r"), shown, "xterm-256color");
  if (!started) std::exit(1);
  NcursesTerminal& terminal = **started;
  terminal.Present();
  keyboard.reset();
  for (int polls = 0; polls < 100; ++polls) {
    terminal.KeyWaiting();
    pollfd input{terminal.InputDescriptor(), POLLIN, 0};
    poll(&input, 1, 10);
  }
  std::exit(0);  // still running: the hang-up went unnoticed
}

// The terminal goes and no SIGHUP comes: the program ends as the signal would end it, and writes
// nothing more, not even the bytes that end the full-screen mode.
TEST(NcursesTerminalHandOverDeathTest, AHangUpWithoutItsSignalEndsTheProgramAsTheSignalWould) {
  PtyTerminal screen(nullptr);
  EXPECT_EXIT(PollAsTheKeyboardsTerminalGoes(fdopen(dup(screen.pty().slave_fd()), "w")),
              ::testing::KilledBySignal(SIGHUP), "");
  const std::string output = screen.Drain();
  const auto entered = output.rfind("\033[?1049h");
  ASSERT_NE(entered, std::string::npos) << output;
  EXPECT_EQ(output.find(kLeaveFullScreen, entered), std::string::npos) << output;
}

}  // namespace
}  // namespace platform
