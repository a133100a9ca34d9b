/*
 * Drives the menu: an endless loop opens the pull-down of the current bar entry, and each chosen
 * item goes to run_action, directly or through a second-level menu. The current bar lives in the
 * shell state, so a sideways move inside a pull-down or second level takes effect when the loop
 * opens the next one. Menu windows stay open after a choice, and the code here closes them, one
 * close_window for each open level. After most actions the store is flushed and the bar redrawn.
 */
#include "shell/main_menu.h"

#include "platform/cp437.h"
#include "platform/exit.h"
#include "shell/dispatch.h"
#include "shell/menu_tables.h"
#include "shell/shell_state.h"
#include "shell/status_line.h"
#include "store/keyed_store.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace shell {

namespace {

// After each item. Without a file set there is nothing to commit.
void commit_point() {
  if (store::file_set_open() && store::flush_disk_buffers() != 0) ui::report_file_error(-1);
}

// A result below 100 is the chosen item, counted from 1; from 100 on the menu was left without a
// choice. Either way the caller has to close the window.
int open_menu(const MenuDef& m, const char* const* table, int item, int mode) {
  return ui::pull_down_menu(table, m.count, item, m.top, m.left, mode, m.help_base);
}

// Moves the bar for MENU_PREVIOUS / MENU_NEXT; true when it did.
bool move_bar(int result) {
  // A reference, so the assignments below change the shared shell state directly.
  int& bar = shell_state().current_bar;
  if (result == ui::MENU_PREVIOUS) {
    // Bars count from 1 and wrap around: previous from 1 gives 8, next from 8 gives 1.
    bar = bar == 1 ? BAR_ENTRIES : bar - 1;
    return true;
  }
  if (result == ui::MENU_NEXT) {
    bar = bar == BAR_ENTRIES ? 1 : bar + 1;
    return true;
  }
  // Any other result, such as ESC, leaves the bar where it is, so run_main_menu opens the same
  // pull-down again.
  return false;
}

void redraw_bar() { ui::show_menu_bar(BAR_ENTRIES, shell_state().current_bar); }

// Recolours the bar row and marks the current entry.
void repaint_bar_row() {
  ui::set_colours(ui::ColourScheme::NORMAL_FG, ui::ColourScheme::NORMAL_BG);
  ui::set_cursor(1, 0);
  ui::paint_attributes(ui::ColourScheme::NORMAL_FG, ui::ColourScheme::NORMAL_BG, 80);
  ui::highlight_bar_entry(shell_state().current_bar);
}

// BAR_MOVED means current_bar has already changed, so the first-level pull-down must end too; STAY
// lets it open again on the same item.
enum class LevelEnd { STAY, BAR_MOVED };

// A second-level menu under first-level item `item` of `first`. The
// first-level pull-down stays visible; after each action it is redrawn
// without input before the second level opens again.
LevelEnd run_second_level(const MenuDef& first, int item, const MenuDef& second) {
  // Room for the heading and 31 items, so second.count must not exceed 31; the longest second
  // level has 10. Only pointers are copied, and the heading is the text of the item that opened
  // this level.
  const char* table[32];
  table[0] = first.table[item];
  for (int i = 1; i <= second.count; ++i) table[i] = second.table[i];
  int current = 1;
  for (;;) {
    int r = open_menu(second, table, current, 0);
    if (r >= 100) {
      // Two windows are open at this point, the second level on top of the first-level pull-down,
      // so both closes are needed, here and after a choice.
      ui::close_window();
      ui::close_window();
      return move_bar(r) ? LevelEnd::BAR_MOVED : LevelEnd::STAY;
    }
    current = r;
    ui::close_window();
    ui::close_window();
    const ItemAction& a = second.actions[r - 1];
    bool ends_level = false;
    if (a.action == Action::MATCHCODE_LIST) {
      if (ui::ask_yes_no("Drucker eingeschaltet (J/N) ? : "_cp, 'J') == 'J') {
        run_action(a, table[r]);
        // Only a confirmed list ends the level; after any other answer the second level opens
        // again.
        ends_level = true;
      }
    } else if (a.action == Action::MASTER_MODE) {
      // The first level knows the file and the second only the mode, so the action is put together
      // here. Item 2 of BAR4 (file 1, long texts 5) with the third mode entry runs as MASTER_MODE
      // 1, 5, 2. Actions count from 0 and items from 1, hence item - 1.
      const ItemAction& file = first.actions[item - 1];
      run_action(ItemAction{Action::MASTER_MODE, file.arg, file.arg2, a.arg}, table[r]);
    } else {
      run_action(a, table[r]);
    }
    commit_point();
    redraw_bar();
    if (ends_level) return LevelEnd::STAY;
    // Both windows were closed before the action, so the first level must be drawn again; the next
    // round closes two windows once more.
    open_menu(first, first.table, item, ui::MENU_DRAW_ONLY);
  }
}

}  // namespace

void run_pull_down(int bar) {
  const MenuDef& m = bar_menu(bar);
  int item = 1;
  for (;;) {
    int r = open_menu(m, m.table, item, 0);
    if (r >= 100) {
      ui::close_window();
      move_bar(r);
      return;
    }
    // Remembered so that the pull-down opens again with the bar on the item just run.
    item = r;
    const ItemAction& a = m.actions[r - 1];
    switch (a.action) {
      case Action::MASTER_FILE:
        // run_second_level has already closed this pull-down's window as well, so neither way out
        // closes it again here.
        if (run_second_level(m, item, master_file_menu()) == LevelEnd::BAR_MOVED) return;
        break;
      case Action::ARTICLE_LISTS:
        if (run_second_level(m, item, article_list_menu()) == LevelEnd::BAR_MOVED) return;
        break;
      case Action::MATCHCODE_LISTS:
        if (run_second_level(m, item, matchcode_list_menu()) == LevelEnd::BAR_MOVED) return;
        break;
      case Action::TEXT_FILES:
        // The text file menu opens over the pull-down, which stays open.
        run_action(a, m.table[r]);
        commit_point();
        redraw_bar();
        ui::close_window();
        break;
      case Action::TODAY_DATE:
        ui::close_window();
        run_action(a, m.table[r]);
        redraw_bar();
        break;
      default:
        // The pull-down is closed before the module runs and opened again by the next round of the
        // loop.
        ui::close_window();
        run_action(a, m.table[r]);
        commit_point();
        redraw_bar();
        break;
    }
  }
}

// current_bar is read anew in each round, which is how a sideways move reaches the neighbouring
// pull-down. Nothing here leaves the loop; the program ends inside run_action.
void run_main_menu() {
  for (;;) {
    show_supplier_status(status_line().current_supplier);
    run_pull_down(shell_state().current_bar);
    repaint_bar_row();
  }
}

}  // namespace shell
