#include "platform/terminal/real_terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/process/real_signals.h"
#include "platform/terminal/real_terminal_capabilities.h"

// curses.h comes last: its KEY_ macros would otherwise clash with our key names.
#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace platform {

namespace {

constexpr int kEscapeDelayMs = 25;  // a lone Esc must not feel slow
// xterm's "report every motion" mode; curses itself only asks for presses and releases.
constexpr const char* kAllMotionOn = "\033[?1003h";
constexpr const char* kAllMotionOff = "\033[?1003l";
constexpr const char* kMouseOff = "\033[?1003l\033[?1006l\033[?1000l";
constexpr int kHiddenCursorBit = 0x20;

// What a signal handler needs to give the terminal back. It cannot call curses, so the bytes that
// end the full-screen mode and the shell's line settings are prepared while the terminal starts.
struct EmergencyRestore {
  std::atomic<int> out_fd{-1};
  int in_fd = -1;
  termios shell_mode{};
  std::array<char, 512> bytes{};
  std::size_t length = 0;
};
EmergencyRestore emergency;

void RestoreTerminalFromSignal() {
  const int fd = emergency.out_fd.load();
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t written = write(fd, emergency.bytes.data(), emergency.length);
  tcsetattr(emergency.in_fd, TCSANOW, &emergency.shell_mode);
}

// A terminal that has gone (its window closed, the connection to it dropped) reports a hang-up on
// its input; a read would give the end of the input or EIO.
bool HungUp(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// A terminal without an alternate screen (linux, vt100) would keep the program's last screen under
// the shell's prompt: it is cleared, the cursor home, as leaving the full-screen mode leaves xterm.
std::string ClearingWithoutAlternateScreen() {
  return capabilities::Raw("rmcup").empty() ? capabilities::Bytes("clear") : std::string();
}

// The glyphs need Unicode output and typed umlauts arrive as UTF-8; only the character type is
// taken from the environment, so that number formatting stays as the program expects it.
void SelectUtf8CharacterType() {
  std::setlocale(LC_CTYPE, "");
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Bytes curses does not know to send. Curses writes to its own output stream, not to stdout, so
// they go straight to the descriptor, between two refreshes, when curses has nothing held back.
void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The text broken at blanks into lines of at most width characters; a longer word is cut.
std::vector<std::string> WrapAtBlanks(std::string_view text, std::size_t width) {
  width = std::max<std::size_t>(width, 1);
  std::vector<std::string> lines(1);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t blank = std::min(text.find(' ', start), text.size());
    std::string_view word = text.substr(start, blank - start);
    start = blank + 1;
    for (; !word.empty(); word.remove_prefix(std::min(word.size(), width))) {
      const std::size_t needed = lines.back().empty() ? word.size() : lines.back().size() + 1 + word.size();
      if (needed > width && !lines.back().empty()) lines.emplace_back();
      if (!lines.back().empty()) lines.back() += ' ';
      lines.back() += word.substr(0, std::min(word.size(), width));
    }
  }
  return lines;
}

}  // namespace

struct NcursesTerminal::Screen {
  SCREEN* screen = nullptr;
  int in_fd = -1;
  int out_fd = -1;
  int next_free_key_code = KEY_MAX + 1;
  bool all_motion_mode = false;
  bool all_motion_pending = false;  // to be switched on after curses' own mouse set-up went out
  // What the terminal shows now of the cursor; -1: unknown, so the next Present sets it.
  int cursor_visible = -1;
  int cursor_col = -1, cursor_row = -1;
  int notice_cols = 0, notice_rows = 0;
  std::string clearing;  // what leaves the terminal clean at the end, after the full-screen mode
  // The curses look of each attribute under the current palette.
  std::array<bool, 256> look_known{};
  std::array<attr_t, 256> look_attrs{};
  std::array<short, 256> look_pair{};
};

NcursesTerminal::NcursesTerminal()
    : screen_(std::make_unique<Screen>()),
      pages_(static_cast<std::size_t>(kScreenCells) * kPageCount, 0x0720),
      palette_(render::DefaultEgaPalette()) {}

base::Result<std::unique_ptr<NcursesTerminal>> NcursesTerminal::Start(std::FILE* in, std::FILE* out,
                                                                      const char* term_type) {
  std::unique_ptr<NcursesTerminal> terminal(new NcursesTerminal());
  if (const base::Status started = terminal->StartCurses(in, out, term_type); !started)
    return base::Failure{started.error()};
  terminal->StartColours();
  terminal->TeachEscapeSequences();
  terminal->StartMouse();
  // A terminal left in the program's modes after a crash is of no use to the shell: rather none.
  if (const base::Status armed = terminal->ArmEmergencyRestore(); !armed)
    return base::Failure{"cannot start the terminal without a way to give it back after a signal: " +
                         armed.error()};
  return terminal;
}

NcursesTerminal::~NcursesTerminal() {
  if (screen_->screen == nullptr) return;  // curses never started
  Restore();
  delscreen(screen_->screen);
}

base::Status NcursesTerminal::StartCurses(std::FILE* in, std::FILE* out, const char* term_type) {
  SelectUtf8CharacterType();
  screen_->in_fd = fileno(in);
  screen_->out_fd = fileno(out);
  emergency.in_fd = screen_->in_fd;
  tcgetattr(screen_->in_fd, &emergency.shell_mode);
  screen_->screen = newterm(term_type, out, in);
  if (screen_->screen == nullptr)
    return base::Failure{std::string("cannot start the terminal of type ") +
                         (term_type ? term_type : (getenv("TERM") ? getenv("TERM") : "(unset)"))};
  set_term(screen_->screen);
  // A terminal that cannot place the cursor (such as "dumb") would show the screen as one long line.
  if (capabilities::Raw("cup").empty()) {
    const std::string type = termname();
    endwin();  // newterm took the line settings already: give the shell its own back
    delscreen(std::exchange(screen_->screen, nullptr));
    return base::Failure{"cannot start the terminal of type " + type + ": it cannot place the cursor"};
  }
  screen_->clearing = ClearingWithoutAlternateScreen();
  cbreak();  // Ctrl+C still ends the program through the signal guard
  noecho();
  nonl();    // Enter arrives as CR, as the keyboard gives it
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  leaveok(stdscr, FALSE);
  return {};
}

void NcursesTerminal::StartColours() {
  if (!has_colors() || start_color() == ERR) {
    depth_ = render::ColourDepth::Monochrome;
    pairs_ = std::make_unique<render::PairCache>(0);
    return;
  }
  depth_ = COLORS >= 256  ? render::ColourDepth::Colours256
           : COLORS >= 16 ? render::ColourDepth::Colours16
                          : render::ColourDepth::Colours8;
  pairs_ = std::make_unique<render::PairCache>(std::min(COLOR_PAIRS, 32767));
}

// Terminfo entries often lack the Ctrl+arrow and Ctrl+F1 sequences of xterm and tmux. A sequence
// terminfo knows under a name we have no key for (kLFT5, say) is bound to that name's code; an
// unknown one gets a code of its own. Sequences that clash with a longer or shorter known one are
// left alone, curses could no longer tell them apart.
void NcursesTerminal::TeachEscapeSequences() {
  for (const auto& [sequence, key] : keymap::CommonEscapeSequences()) {
    const std::string text(sequence);
    const int known = key_defined(text.c_str());
    if (known > 0) {
      if (!keys_in_.FromCursesCode(known)) keys_in_.Bind(known, key);
    } else if (known == 0) {
      const int code = screen_->next_free_key_code++;
      if (define_key(text.c_str(), code) == OK) keys_in_.Bind(code, key);
    }
  }
}

void NcursesTerminal::StartMouse() {
  mouseinterval(0);  // presses and releases as they come, never merged into clicks
  const mmask_t granted = mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
  mouse_present_ = granted != 0 && has_mouse();
  screen_->all_motion_mode = mouse_present_ && capabilities::Raw("kmous").starts_with("\033[");
  screen_->all_motion_pending = screen_->all_motion_mode;
}

base::Status NcursesTerminal::ArmEmergencyRestore() {
  std::string bytes;
  if (screen_->all_motion_mode) bytes += kMouseOff;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) bytes += capabilities::Bytes(name);
  bytes += screen_->clearing;
  emergency.length = std::min(bytes.size(), emergency.bytes.size());
  std::memcpy(emergency.bytes.data(), bytes.data(), emergency.length);
  emergency.out_fd.store(screen_->out_fd);
  return RegisterEmergencyCleanup(&RestoreTerminalFromSignal);
}

void NcursesTerminal::Restore() {
  emergency.out_fd.store(-1);
  if (suspended_ && !handed_over_) return;
  set_term(screen_->screen);
  if (handed_over_) reset_prog_mode();
  handed_over_ = false;
  if (screen_->all_motion_mode) WriteAll(screen_->out_fd, kAllMotionOff);
  endwin();
  WriteAll(screen_->out_fd, screen_->clearing);  // after endwin, which leaves the cursor at the bottom
  suspended_ = true;
}

int NcursesTerminal::InputDescriptor() const { return screen_->in_fd; }

// ---- video ----------------------------------------------------------------------------------

std::span<Cell, kScreenCells> NcursesTerminal::Page(int page) {
  const auto p = static_cast<std::size_t>(std::clamp(page, 0, kPageCount - 1));
  return std::span<Cell, kScreenCells>(pages_.data() + p * kScreenCells, kScreenCells);
}

void NcursesTerminal::ShowPage(int page) {
  const int shown = std::clamp(page, 0, kPageCount - 1);
  if (shown != shown_page_) redraw_all_ = true;
  shown_page_ = shown;
}

void NcursesTerminal::SetCursorShape(int start, int end) {
  cursor_start_ = start;
  cursor_end_ = end;
}

void NcursesTerminal::SetCursorPosition(int page, int col, int row) {
  auto& cursor = cursors_[static_cast<std::size_t>(std::clamp(page, 0, kPageCount - 1))];
  cursor.col = col;
  cursor.row = row;
}

CursorState NcursesTerminal::Cursor(int page) {
  CursorState cursor = cursors_[static_cast<std::size_t>(std::clamp(page, 0, kPageCount - 1))];
  cursor.start = cursor_start_;
  cursor.end = cursor_end_;
  return cursor;
}

void NcursesTerminal::SetPaletteRegister(int reg, int value) {
  if (reg < 0 || reg >= 16) return;
  auto& entry = palette_[static_cast<std::size_t>(reg)];
  if (entry == (value & 0x3F)) return;
  entry = value & 0x3F;
  screen_->look_known.fill(false);
  redraw_all_ = true;
}

void NcursesTerminal::Present() {
  if (suspended_) return;
  set_term(screen_->screen);
  FollowTerminalSize();
  if (too_small_) {
    ShowTooSmallNotice();
  } else {
    const bool cells_changed = DrawChangedCells();
    if (PlaceCursor() || cells_changed) wrefresh(stdscr);
  }
  // Curses' own mouse set-up asks for presses only and goes out with the first refresh; the
  // request for every motion must come after it.
  if (std::exchange(screen_->all_motion_pending, false)) WriteAll(screen_->out_fd, kAllMotionOn);
}

// The window size is read at every Present: a resize signal does not reach a program whose
// terminal is not its controlling one, and the call costs next to nothing.
void NcursesTerminal::FollowTerminalSize() {
  winsize size{};
  if (ioctl(screen_->out_fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != getmaxy(stdscr) || size.ws_col != getmaxx(stdscr))) {
    resize_term(size.ws_row, size.ws_col);
    redraw_all_ = true;
  }
  const bool small = getmaxy(stdscr) < kScreenRows || getmaxx(stdscr) < kScreenCols;
  if (small == too_small_) return;
  too_small_ = small;
  if (too_small_) typed_.clear();  // the screens behind the notice cannot be seen: nothing may act on them
  redraw_all_ = true;
  screen_->notice_cols = screen_->notice_rows = 0;
  screen_->cursor_visible = -1;
  werase(stdscr);
  clearok(curscr, TRUE);
}

void NcursesTerminal::ShowTooSmallNotice() {
  const int cols = getmaxx(stdscr), rows = getmaxy(stdscr);
  if (cols == screen_->notice_cols && rows == screen_->notice_rows) return;
  screen_->notice_cols = cols;
  screen_->notice_rows = rows;
  const std::string notice = "Please enlarge the terminal to at least 80 x 25 (now " + std::to_string(cols) +
                             " x " + std::to_string(rows) + ")";
  werase(stdscr);
  wattrset(stdscr, A_NORMAL);
  const auto lines = WrapAtBlanks(notice, static_cast<std::size_t>(cols));
  for (int row = 0; row < rows && row < static_cast<int>(lines.size()); ++row)
    mvwaddnstr(stdscr, row, 0, lines[static_cast<std::size_t>(row)].c_str(), cols);
  curs_set(0);
  wrefresh(stdscr);
}

bool NcursesTerminal::DrawChangedCells() {
  const auto page = Page(shown_page_);
  bool drawn = false;
  for (int row = 0; row < kScreenRows; ++row) {
    int first = -1, last = -1;
    for (int col = 0; col < kScreenCols; ++col) {
      const auto index = static_cast<std::size_t>(row * kScreenCols + col);
      if (!redraw_all_ && page[index] == shown_[index]) continue;
      if (first < 0) first = col;
      last = col;
    }
    if (first < 0) continue;
    DrawRun(row, first, last);
    drawn = true;
  }
  redraw_all_ = false;
  return drawn;
}

// One stretch of a row in a single call that neither moves the cursor nor wraps, so the bottom
// right cell is drawn like any other.
void NcursesTerminal::DrawRun(int row, int first_col, int last_col) {
  const auto page = Page(shown_page_);
  std::array<cchar_t, kScreenCols + 1> run{};
  for (int col = first_col; col <= last_col; ++col) {
    const auto index = static_cast<std::size_t>(row * kScreenCols + col);
    const Cell cell = page[index];
    shown_[index] = cell;
    const auto attr = static_cast<std::uint8_t>(cell >> 8);
    if (!screen_->look_known[attr]) {
      const render::CellLook look = render::LookOf(attr, palette_, depth_);
      short pair = 0;
      if (look.fg >= 0) {
        const auto cached = pairs_->For(look.fg, look.bg);
        if (cached.fresh) init_pair(static_cast<short>(cached.number), static_cast<short>(look.fg),
                                    static_cast<short>(look.bg));
        pair = static_cast<short>(cached.number);
      }
      screen_->look_attrs[attr] = (look.bold ? A_BOLD : A_NORMAL) | (look.reverse ? A_REVERSE : A_NORMAL) |
                                  (look.blink ? A_BLINK : A_NORMAL);
      screen_->look_pair[attr] = pair;
      screen_->look_known[attr] = true;
    }
    const wchar_t glyph[2] = {static_cast<wchar_t>(render::GlyphOf(static_cast<std::uint8_t>(cell & 0xFF))), 0};
    setcchar(&run[static_cast<std::size_t>(col - first_col)], glyph, screen_->look_attrs[attr],
             screen_->look_pair[attr], nullptr);
  }
  mvwadd_wchnstr(stdscr, row, first_col, run.data(), last_col - first_col + 1);
}

bool NcursesTerminal::PlaceCursor() {
  const CursorState& cursor = cursors_[static_cast<std::size_t>(shown_page_)];
  const bool on_screen = cursor.col >= 0 && cursor.col < kScreenCols && cursor.row >= 0 && cursor.row < kScreenRows;
  const int visible = on_screen && !(cursor_start_ & kHiddenCursorBit) ? 1 : 0;
  bool changed = false;
  if (visible != screen_->cursor_visible) {
    curs_set(visible);
    screen_->cursor_visible = visible;
    changed = true;
  }
  const int col = on_screen ? cursor.col : 0, row = on_screen ? cursor.row : 0;
  if (col != screen_->cursor_col || row != screen_->cursor_row) {
    screen_->cursor_col = col;
    screen_->cursor_row = row;
    changed = true;
  }
  wmove(stdscr, row, col);  // drawing moved the curses cursor; the refresh leaves it here
  return changed;
}

// ---- keyboard and mouse ---------------------------------------------------------------------

bool NcursesTerminal::KeyWaiting() {
  PumpInput();
  Present();
  return !typed_.empty();
}

KeyCode NcursesTerminal::ReadKey() {
  if (typed_.empty()) PumpInput();
  if (typed_.empty()) return 0;
  const KeyCode key = typed_.front();
  typed_.pop_front();
  return key;
}

void NcursesTerminal::FlushKeys() {
  PumpInput();
  typed_.clear();
}

// Takes in everything the terminal has sent: keys into the type-ahead, mouse reports into the
// driver state, size changes into the next Present. While the terminal is too small, keys and
// clicks are dropped: they would act on screens hidden behind the notice.
void NcursesTerminal::PumpInput() {
  if (suspended_) return;
  set_term(screen_->screen);
  FollowTerminalSize();
  wint_t ch = 0;
  for (int got = wget_wch(stdscr, &ch); got != ERR; got = wget_wch(stdscr, &ch)) {
    if (got == KEY_CODE_YES && ch == KEY_MOUSE) {
      TakeMouseReports();
    } else if (got == KEY_CODE_YES && ch == KEY_RESIZE) {
      redraw_all_ = true;
      clearok(curscr, TRUE);
      FollowTerminalSize();
    } else if (too_small_) {
      continue;  // a key typed behind the notice
    } else if (got == KEY_CODE_YES) {
      if (const auto key = keys_in_.FromCursesCode(static_cast<int>(ch))) typed_.push_back(*key);
    } else if (const auto key = keymap::KeyFromCharacter(static_cast<char32_t>(ch))) {
      typed_.push_back(*key);
    }
  }
  if (HungUp(screen_->in_fd)) EndOnHangUp();
}

// The SIGHUP that a terminal's end brings does not reach a program whose parent keeps it to itself
// (make, a script in a dropped SSH session): the program would run on for ever with the serial
// device held. It ends as that signal would end it, but the terminal is gone: nothing is written
// to it and its settings are left alone.
void NcursesTerminal::EndOnHangUp() {
  emergency.out_fd.store(-1);
  EndAsBySignal(SIGHUP);
}

// Curses hands out the queued reports newest first; the driver state must see them in the order
// they happened, or a press and its release would swap.
void NcursesTerminal::TakeMouseReports() {
  std::vector<MEVENT> reports;
  for (MEVENT report{}; getmouse(&report) == OK;) reports.push_back(report);
  if (too_small_) return;
  for (auto it = reports.rbegin(); it != reports.rend(); ++it) {
    const int col = std::clamp(it->x, 0, kScreenCols - 1);
    const int row = std::clamp(it->y, 0, kScreenRows - 1);
    const mmask_t state = it->bstate;
    mouse_.MoveTo(col, row);
    if (state & (BUTTON1_PRESSED | BUTTON1_CLICKED)) mouse_.Press(0, col, row);
    if (state & (BUTTON1_RELEASED | BUTTON1_CLICKED)) mouse_.Release(0, col, row);
    if (state & (BUTTON3_PRESSED | BUTTON3_CLICKED)) mouse_.Press(1, col, row);
    if (state & (BUTTON3_RELEASED | BUTTON3_CLICKED)) mouse_.Release(1, col, row);
  }
}

bool NcursesTerminal::MouseReset(int& button_count) {
  if (!mouse_present_) return false;
  button_count = 2;
  return true;
}

// ---- speaker and hand-over ------------------------------------------------------------------

// A terminal cannot hold a tone; the bell marks its start.
void NcursesTerminal::Tone(unsigned freq) {
  const bool starts = freq != 0 && !tone_on_;
  tone_on_ = freq != 0;
  if (!starts || suspended_) return;
  set_term(screen_->screen);
  beep();
}

// The child writes on the screen as the program left it (wiped, as a rule), so its messages show
// there and not on the shell's own screen: the full-screen mode stays, only the terminal's line
// settings go back to the shell's, with the cursor visible where the program put it.
void NcursesTerminal::Suspend() {
  if (suspended_) return;
  Present();
  set_term(screen_->screen);
  if (screen_->all_motion_mode) WriteAll(screen_->out_fd, kAllMotionOff);
  curs_set(1);
  reset_shell_mode();
  suspended_ = true;
  handed_over_ = true;
}

void NcursesTerminal::Resume() {
  if (!suspended_) return;
  suspended_ = false;
  set_term(screen_->screen);
  if (handed_over_) reset_prog_mode();
  handed_over_ = false;
  clearok(curscr, TRUE);
  redraw_all_ = true;
  screen_->cursor_visible = -1;
  screen_->notice_cols = screen_->notice_rows = 0;
  screen_->all_motion_pending = screen_->all_motion_mode;
  Present();  // after endwin the first refresh also brings back the program's terminal modes
  emergency.out_fd.store(screen_->out_fd);
}

}  // namespace platform
