// Bytes the terminal renderer sends for typical steps of the program: the
// real ncurses renderer on a pseudo-terminal, driven through the real menu
// and field editor with keys typed into the terminal.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/terminal.h"
#include "pty_harness.h"
#include "shell/menu_tables.h"
#include "ui/input.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace {

constexpr size_t HIGHLIGHT_LIMIT = 200;

// The steps of one run. Each key wait of the program calls on_wait() between
// polls (the injected clock gives every poll a new second); the terminal is
// read there. What a step drew reaches the terminal on the wait's first poll,
// so it is complete at the second call after the key.
struct Run {
  ptytest::Pty pty;
  std::vector<const char*> keys;  // typed one per step
  std::vector<size_t> bytes;      // sent per step
  size_t current = 0;
  int rounds = 0;
};

Run* active = nullptr;
int fake_seconds = 0;

platform::WallTime ticking_clock() {
  int s = ++fake_seconds;
  return platform::WallTime{2024, 5, 6, (s / 3600) % 24, (s / 60) % 60, s % 60};
}

void on_wait() {
  Run& r = *active;
  r.current += ptytest::drain(r.pty).size();
  if (++r.rounds < 2) return;
  size_t step = r.bytes.size();
  r.bytes.push_back(r.current);
  r.current = 0;
  r.rounds = 0;
  if (step < r.keys.size()) ptytest::type(r.pty, r.keys[step]);
}

struct Result {
  size_t full_screen, pull_down, highlight, field_char;
};

bool run(const char* term, Result& out) {
  Run r;
  r.pty = ptytest::open_pty(25, 80);
  if (platform::terminal_open_on(r.pty.slave, term) != 0) return false;
  active = &r;
  ptytest::drain(r.pty);  // terminal set-up

  ui::reset_screen_state();
  ui::load_colour_table();
  ui::show_screen(51, 1);
  platform::present();
  out.full_screen = ptytest::drain(r.pty).size();

  // Pull-down 1 of the menu bar: opened, highlight one down, ESC.
  const shell::MenuDef& m = shell::bar_menu(1);
  r.keys = {"\033[B", "\033"};
  ui::pull_down_menu(m.table, m.count, 1, m.top, m.left, 0, m.help_base);
  ui::close_window();
  ptytest::drain(r.pty);
  out.pull_down = r.bytes.at(0);
  out.highlight = r.bytes.at(1);

  // A text field in a mask window: shown, one character typed, Enter.
  ui::open_window(8, 10, 14, 60, ui::ColourScheme::NORMAL_FG, ui::ColourScheme::NORMAL_BG, 1, false, 0);
  ui::set_cursor(2, 2);
  ui::write_text("Bezeichnung :"_cp);
  char text[20];
  std::memset(text, ' ', sizeof text);
  ui::FieldSpec f;
  f.data = text;
  f.row = 2;
  f.column = 16;
  f.type = ui::FIELD_TEXT;
  f.width = sizeof text;
  r.bytes.clear();
  r.keys = {"M", "\r"};
  ui::edit_field(f);
  out.field_char = r.bytes.at(1);
  ui::close_window();

  active = nullptr;
  platform::terminal_close();
  ptytest::close_pty(r.pty);
  return true;
}

}  // namespace

int main() {
  if (chdir(AUFTRAG_DELIVERED_DIR) != 0) {
    std::perror(AUFTRAG_DELIVERED_DIR);
    return 1;
  }
  platform::set_time_source(ticking_clock);
  ui::set_clock_hook(on_wait);
  bool within = true;
  std::printf("Bytes sent to an 80 x 25 terminal\n\n%-24s %12s %12s %12s %12s\n", "terminal", "full screen", "pull-down",
              "highlight", "one char");
  for (const char* term : {"xterm-256color", "tmux-256color", "linux"}) {
    Result res{};
    if (!run(term, res)) {
      std::printf("%-24s (no terminfo entry)\n", term);
      continue;
    }
    std::printf("%-24s %12zu %12zu %12zu %12zu\n", term, res.full_screen, res.pull_down, res.highlight, res.field_char);
    within = within && res.highlight < HIGHLIGHT_LIMIT;
  }
  std::printf("\nmoving the highlight: %s %zu bytes\n", within ? "under" : "NOT under", HIGHLIGHT_LIMIT);
  return within ? 0 : 1;
}
