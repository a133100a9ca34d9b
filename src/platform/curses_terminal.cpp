// The real terminal through ncursesw: display memory out, keys in.
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/crash_guard.h"
#include "platform/colour_plan.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/exit.h"
#include "platform/keyboard_state.h"
#include "platform/terminal.h"
#include "platform/terminal_backend.h"

namespace platform {

namespace {

constexpr int ESCAPE_DELAY_MS = 25;
constexpr auto UPDATE_INTERVAL = std::chrono::milliseconds(100);
constexpr const char* SMALL_NOTICE = "Das Fenster ist zu klein: bitte auf mindestens 80 x 25 Zeichen vergrößern.";

struct TerminalState {
  Backend backend = Backend::NONE;
  SCREEN* screen = nullptr;
  FILE* out = nullptr;
  FILE* in = nullptr;
  bool own_files = false;  // opened on a descriptor: ours to close
  int out_fd = -1;
  int in_fd = -1;
  ColourPlan colours;
  wchar_t glyphs[256] = {};
  uint8_t shown[PAGE_BYTES] = {};  // what the terminal shows of display memory
  // While false, curses_present ignores shown and sends every cell; take_size clears it, as the
  // terminal's contents are then unknown.
  bool shown_valid = false;
  bool too_small = false;
  int cursor_visible = -1;  // as last set on the terminal; -1 unknown
  std::chrono::steady_clock::time_point last_update{};
  // Outlives terminal_close, so that repeated opening registers close_at_exit only once.
  bool exit_hook = false;
};

TerminalState& terminal_state() {
  static TerminalState s;
  return s;
}

// ncursesw needs a UTF-8 character type; numbers stay in the C locale so
// that formatting and reading of amounts never depend on the user's locale.
void choose_locale() {
  if (!std::setlocale(LC_CTYPE, "") || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

void prepare_glyphs(TerminalState& t) {
  for (int c = 0; c < 256; ++c) {
    wchar_t u = wchar_t(cp437_to_unicode(uint8_t(c)));
    // A glyph the locale cannot show in one column is replaced, never sent
    // as a byte the terminal could take for a control.
    if (wcwidth(u) != 1) u = (c > 0x20 && c < 0x7F) ? wchar_t(c) : (c == 0 ? L' ' : L'?');
    t.glyphs[c] = u;
  }
}

void prepare_colours(TerminalState& t) {
  bool colour = has_colors();
  if (colour) start_color();
  // COLORS and COLOR_PAIRS are set by start_color, so they are read only after it and only on a
  // colour terminal.
  t.colours = plan_colours(colour, colour ? COLORS : 0, colour ? COLOR_PAIRS : 0);
  if (t.colours.grey_on_black_is_pair_0) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  else if (colour) use_default_colors();  // pair 0: the user's colours, for the notice and beyond the grid
  // The numbers must come from pair_number here as in cell_style, or cells would get other colours
  // than planned. Pair 0 is skipped because its colours were settled just above.
  int n = t.colours.colours;
  for (int bg = 0; bg < n; ++bg)
    for (int fg = 0; fg < n; ++fg)
      if (int p = pair_number(t.colours, fg, bg); p != 0) init_pair(short(p), short(terminal_colour(fg)), short(terminal_colour(bg)));
}

// Splits the notice into lines of at most `width` columns at blanks.
std::vector<std::string> wrap_words(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line, word;
  int line_cols = 0, word_cols = 0;
  auto columns = [](const std::string& s) {
    int n = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so ö is one
    // column.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  };
  auto flush_word = [&] {
    if (word.empty()) return;
    // The 1 is the joining blank: at width 10, Das (3) and Fenster (7) need 11, so Fenster starts
    // a new line. A word wider than the width gets a line of its own, uncut.
    if (line_cols > 0 && line_cols + 1 + word_cols > width) {
      lines.push_back(line);
      line.clear();
      line_cols = 0;
    }
    if (line_cols > 0) {
      line += ' ';
      ++line_cols;
    }
    line += word;
    line_cols += word_cols;
    word.clear();
    word_cols = 0;
  };
  for (char c : text) {
    if (c == ' ') {
      flush_word();
    } else {
      word += c;
      word_cols = columns(word);
    }
  }
  flush_word();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void show_notice(TerminalState& t) {
  werase(stdscr);
  wattrset(stdscr, A_NORMAL);
  std::string text = SMALL_NOTICE;
  text += " Jetzt: " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".";
  std::vector<std::string> lines = wrap_words(text, COLS);
  for (int r = 0; r < int(lines.size()) && r < LINES; ++r) mvwaddnstr(stdscr, r, 0, lines[r].c_str(), -1);
  curs_set(0);
  t.cursor_visible = 0;
  leaveok(stdscr, TRUE);
  wrefresh(stdscr);
}

// Adopts the terminal's current size and forgets what was assumed to be on it: clearok makes the
// next refresh repaint everything, and the cursor state becomes unknown. It runs on opening and on
// a resize. While the window is too small the notice stands there and curses_present draws
// nothing, until a later call finds at least SCREEN_ROWS by SCREEN_COLS.
void take_size(TerminalState& t) {
  struct winsize ws {};
  if (ioctl(t.out_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
      (ws.ws_row != LINES || ws.ws_col != COLS))
    resize_term(ws.ws_row, ws.ws_col);
  clearok(curscr, TRUE);
  werase(stdscr);
  t.shown_valid = false;
  t.cursor_visible = -1;
  t.too_small = LINES < SCREEN_ROWS || COLS < SCREEN_COLS;
  if (t.too_small) show_notice(t);
}

void close_at_exit() { terminal_close(); }

// tigetstr returns a null pointer for a capability the terminal lacks and (char*)-1 for a name
// that is not a string capability.
bool valid_string(const char* s) { return s != nullptr && s != reinterpret_cast<char*>(-1) && *s; }

// A full-screen program needs a terminal that can put the cursor anywhere;
// on "dumb" and the like the screen would scroll past as a mess.
bool cursor_addressable() { return valid_string(tigetstr("cup")); }

// Takes over the terminal in a fixed order: the locale is chosen before newterm, since ncursesw
// encodes its output by it; modes, colours and key codes follow, as they need the open screen. On
// failure it returns -1 with the guard disarmed, its own files closed and TerminalState untouched.
int open_curses(const char* term, FILE* out, FILE* in, bool own_files) {
  TerminalState& t = terminal_state();
  // Before curses changes the terminal: a crash puts these settings back.
  arm_crash_guard(fileno(in), fileno(out));
  choose_locale();
  use_tioctl(TRUE);  // the real window size wins over stale LINES/COLUMNS
  SCREEN* screen = newterm(term, out, in);
  if (screen) {
    set_term(screen);
    if (!cursor_addressable()) {
      endwin();
      delscreen(screen);
      screen = nullptr;
    }
  }
  if (!screen) {
    disarm_crash_guard();
    const char* name = term ? term : std::getenv("TERM") ? std::getenv("TERM") : "";
    std::fprintf(stderr,
                 "auftrag: Der Terminaltyp \"%s\" ist unbekannt oder kann den Cursor nicht setzen; "
                 "bitte TERM richtig setzen (z. B. TERM=xterm-256color).\n",
                 name);
    if (own_files) {
      std::fclose(out);
      std::fclose(in);
    }
    return -1;
  }
  set_term(screen);
  t.screen = screen;
  t.out = out;
  t.in = in;
  t.own_files = own_files;
  t.out_fd = fileno(out);
  t.in_fd = fileno(in);
  // Raw mode hands Ctrl-C, Ctrl-Z and Ctrl-S to the program as bytes instead of signals or flow
  // control.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  if (!std::getenv("ESCDELAY")) set_escdelay(ESCAPE_DELAY_MS);
  prepare_colours(t);
  prepare_glyphs(t);
  reset_keyboard();
  curses_load_key_codes(keyboard_state().decoder);
  t.backend = Backend::TERMINAL;
  take_size(t);
  if (!t.exit_hook) {
    std::atexit(close_at_exit);
    t.exit_hook = true;
  }
  return 0;
}

}  // namespace

Backend active_backend() { return terminal_state().backend; }

int terminal_open() {
  if (terminal_state().backend == Backend::TERMINAL) return 0;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return -1;
  std::fflush(stdout);
  return open_curses(nullptr, stdout, stdin, false);
}

int terminal_open_on(int fd, const char* term_type) {
  if (terminal_state().backend == Backend::TERMINAL) terminal_close();
  // Each stream gets a duplicate of its own: terminal_close can close both, and the caller's fd
  // stays open.
  int out_fd = dup(fd), in_fd = dup(fd);
  FILE* out = out_fd >= 0 ? fdopen(out_fd, "w") : nullptr;
  FILE* in = in_fd >= 0 ? fdopen(in_fd, "r") : nullptr;
  if (!out || !in) {
    // fclose closes the descriptor too; a bare close is right only where fdopen gave no stream.
    if (out) std::fclose(out); else if (out_fd >= 0) close(out_fd);
    if (in) std::fclose(in); else if (in_fd >= 0) close(in_fd);
    return -1;
  }
  return open_curses(term_type, out, in, true);
}

void terminal_open_headless() {
  if (terminal_state().backend == Backend::TERMINAL) terminal_close();
  terminal_state().backend = Backend::HEADLESS;
}

// Does nothing unless a terminal is open, so the exit hook may run after an explicit close. The
// guard stays armed until endwin has put the terminal back, and the screen is deleted before its
// files are closed.
void terminal_close() {
  TerminalState& t = terminal_state();
  if (t.backend != Backend::TERMINAL) return;
  curs_set(1);
  endwin();
  disarm_crash_guard();
  delscreen(t.screen);
  if (t.own_files) {
    std::fclose(t.out);
    std::fclose(t.in);
  }
  bool hook = t.exit_hook;
  t = TerminalState{};
  t.exit_hook = hook;
  keyboard_state().decoder = KeyDecoder{};
}

bool terminal_is_headless() { return terminal_state().backend != Backend::TERMINAL; }

// Sends only what differs between display memory and shown: each row is narrowed to the span from
// its first to its last changed cell, so changes in columns 5 and 9 send columns 5 to 9. shown is
// updated along with it, and one wrefresh at the end puts out the rows together.
void curses_present() {
  TerminalState& t = terminal_state();
  if (t.backend != Backend::TERMINAL) return;
  if (take_resize_request()) take_size(t);
  if (t.too_small) return;
  const DisplayState& d = display();
  cchar_t cells[SCREEN_COLS];
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    const uint8_t* now = d.vram + r * SCREEN_COLS * 2;
    uint8_t* was = t.shown + r * SCREEN_COLS * 2;
    int first = 0, last = SCREEN_COLS - 1;
    if (t.shown_valid) {
      while (first < SCREEN_COLS && now[first * 2] == was[first * 2] && now[first * 2 + 1] == was[first * 2 + 1]) ++first;
      // An unchanged row is skipped; past this point the cell at first is known to differ, which
      // stops the backward search.
      if (first == SCREEN_COLS) continue;
      while (now[last * 2] == was[last * 2] && now[last * 2 + 1] == was[last * 2 + 1]) --last;
    }
    for (int c = first; c <= last; ++c) {
      wchar_t text[2] = {t.glyphs[now[c * 2]], 0};
      CellStyle st = cell_style(t.colours, now[c * 2 + 1]);
      attr_t a = (st.bold ? A_BOLD : A_NORMAL) | (st.reverse ? A_REVERSE : A_NORMAL);
      setcchar(&cells[c - first], text, a, short(st.pair), nullptr);
    }
    // The n-string form neither wraps nor scrolls, even in the last cell.
    mvwadd_wchnstr(stdscr, r, first, cells, last - first + 1);
    std::memcpy(was + first * 2, now + first * 2, size_t(last - first + 1) * 2);
  }
  t.shown_valid = true;
  int visible = d.cursor_size > 0 ? 1 : 0;
  if (visible != t.cursor_visible) {
    curs_set(visible);
    // With leaveok on, curses may leave the cursor anywhere, so it is on only while the cursor is
    // hidden.
    leaveok(stdscr, visible ? FALSE : TRUE);
    t.cursor_visible = visible;
  }
  // Comes after the rows, because writing them moves the window's cursor.
  if (visible) wmove(stdscr, d.cursor_row, d.cursor_col);
  wrefresh(stdscr);
  t.last_update = std::chrono::steady_clock::now();
}

void curses_present_if_due() {
  // Measured from the end of the last drawing; changes within 100 ms wait for a later call.
  if (std::chrono::steady_clock::now() - terminal_state().last_update >= UPDATE_INTERVAL) curses_present();
}

void curses_resized() {
  TerminalState& t = terminal_state();
  if (t.backend == Backend::TERMINAL) take_size(t);
}

bool curses_too_small() {
  const TerminalState& t = terminal_state();
  return t.backend == Backend::TERMINAL && t.too_small;
}

void curses_bell() {
  if (terminal_state().backend == Backend::TERMINAL) ::beep();
}

int curses_escape_delay_ms() { return get_escdelay(); }

ReadResult curses_read_event(int timeout_ms, KeyEvent& ev) {
  TerminalState& t = terminal_state();
  if (t.backend != Backend::TERMINAL) return ReadResult::NOTHING;
  wtimeout(stdscr, timeout_ms);
  // Bytes, not wide characters: the decoder puts UTF-8 together itself, so
  // that one byte that is not UTF-8 costs only itself (ncurses' wide read
  // would lose what follows it).
  int r = wgetch(stdscr);
  if (r == KEY_RESIZE) return ReadResult::RESIZED;
  // Codes from KEY_MIN up are keys ncurses recognised from a sequence; they lie above the byte
  // range, so the two cases cannot mix.
  if (r >= KEY_MIN) {
    ev = KeyEvent{KeyEvent::CODE, r};
    return ReadResult::EVENT;
  }
  if (r >= 0 && r <= 0xFF) {
    ev = KeyEvent{KeyEvent::BYTE, r};
    return ReadResult::EVENT;
  }
  // Nothing came: a closed terminal reports it on the descriptor.
  struct pollfd p {t.in_fd, POLLIN, 0};
  // The zero timeout makes poll only look, so a plain timeout returns NOTHING without further
  // waiting.
  if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
    return ReadResult::HANGUP;
  return ReadResult::NOTHING;
}

// Fills the decoder's table from ncurses key codes to the program's keys. A capability name yields
// the terminal's own sequence, key_defined gives the code wgetch returns for it, and
// decode_sequence says which key it is. Needs the open screen; existing entries are dropped first.
void curses_load_key_codes(KeyDecoder& d) {
  static constexpr const char* CAPS[] = {
      "kcuu1", "kcud1", "kcub1", "kcuf1", "khome", "kend", "kpp", "knp", "kich1", "kdch1", "kcbt", "kbs",
      "kent", "ka1", "ka3", "kb2", "kc1", "kc3", "kfnd", "kslt", "kLFT", "kRIT", "kHOM", "kEND",
      "kPRV", "kNXT", "kIC", "kDC", "kUP", "kDN"};
  static constexpr const char* MODIFIED[] = {"kUP", "kDN", "kLFT", "kRIT", "kHOM", "kEND", "kPRV", "kNXT", "kIC", "kDC"};
  std::vector<std::string> names(std::begin(CAPS), std::end(CAPS));
  for (int n = 1; n <= 63; ++n) names.push_back("kf" + std::to_string(n));
  for (const char* m : MODIFIED)
    for (int mod = 3; mod <= 7; ++mod) names.push_back(m + std::to_string(mod));
  const char* kf13 = tigetstr("kf13");
  // Set before the loop, because decode_sequence takes it along with each sequence.
  d.shifted_f11 = valid_string(kf13) && std::strcmp(kf13, "\033[25~") == 0;
  d.codes.clear();
  for (const std::string& name : names) {
    const char* s = tigetstr(name.c_str());
    if (!valid_string(s)) continue;
    int code = key_defined(s);
    // key_defined gives 0 for a sequence bound to no key and -1 for one that conflicts with a
    // longer bound sequence.
    if (code <= 0) continue;
    if (uint16_t k = decode_sequence(s, d.shifted_f11)) d.codes[code] = k;
  }
}

}  // namespace platform
