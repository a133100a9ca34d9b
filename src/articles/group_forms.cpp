// The forms of the group and matchcode tools: building discount and
// product groups from a supplier's articles, writing a group or a
// matchcode into a range of them.
#include "articles/article_tools.h"
#include "articles/batch_tools.h"
#include "articles/tool_form.h"
#include "master/record_lookup.h"
#include "platform/cp437.h"
#include "slots/aartikel.h"
#include "slots/rabatt.h"
#include "slots/wgruppe.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "tools/tool_windows.h"
#include "ui/input.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace articles {

namespace {

constexpr int FIELD_COL = 26, PROGRESS_ROW = 15, COUNTS_ROW = 18;
constexpr unsigned BUILD_HELP = 59000;
constexpr int MENU_TOP = 5, MENU_LEFT = 20, GROUP_ROW = 10, GROUP_COL = 5;

// The field edits the string in place: it takes the pointer from text.data() and the width from
// the current length. The string must therefore have its full width before this call, and must
// outlive the form without being resized.
FormField entry(std::string& text, int row, uint16_t help, std::function<bool()> pick) {
  FormField f;
  f.data = text.data();
  f.row = row;
  f.col = FIELD_COL;
  f.type = ui::FIELD_UPPER;
  f.width = int(text.size());
  f.help = help;
  f.pick = std::move(pick);
  return f;
}

// Reads the article's working record, so it shows the record the walk has just read. The number
// starts in column 2 and the text in column 20, so even the 15 characters the keyword tool asks
// for end before the text.
void article_progress(int number_width) {
  show_text_at(PROGRESS_ROW, 2, store::field_ptr(store::F_AARTIKEL, slots::aartikel::ARTIKELNR), number_width);
  show_text_at(PROGRESS_ROW, 20, store::field_ptr(store::F_AARTIKEL, slots::aartikel::TEXT1), 50);
}

void build_groups_tool(bool product) {
  // The heading takes index 0, so choices 1 and 2 are also the indexes of their texts, and the
  // menu is given a count of 2, not 3.
  const char* const menu[] = {
      product ? "Warengruppen erstellen" : "Rabattgrupen erstellen",
      "Programmteil starten ",
      "Lieferanten umstellen",
  };
  if (!tools::open_window_image(product ? 46 : 21)) return;
  int current = 1;
  for (;;) {
    int choice = ui::pull_down_menu(menu, 2, current, MENU_TOP, MENU_LEFT, 0, BUILD_HELP);
    ui::close_window();  // the menu's; the run writes into the tool's window
    if (choice == ui::MENU_CANCEL) break;
    if (choice == 2) {
      current = 2;
      char number[5];
      // The buffer is used only when the choice returned 0. The new supplier counts for the next
      // run, because the walk over the articles stays within the current supplier.
      if (master::choose_supplier(number) == 0) master::make_current_supplier(reinterpret_cast<const uint8_t*>(number));
    } else if (choice == 1) {
      current = 1;
      // Shows the group's working record, not the article's, since build_groups fills that record
      // before it calls this. The name follows the code by two blanks: a product code of width 3
      // starts at column 5 and its name at 10, a discount code of width 4 puts the name at 11.
      auto progress = [product] {
        int file = product ? store::F_WGRUPPE : store::F_RABATT;
        int code = product ? slots::wgruppe::WARENGRUPPE : slots::rabatt::RABATTGRUPPE;
        int name = product ? slots::wgruppe::NAME : slots::rabatt::TEXT;
        int width = product ? 3 : 4;
        show_text_at(GROUP_ROW, GROUP_COL, store::field_ptr(file, code), width);
        show_text_at(GROUP_ROW, GROUP_COL + width, std::string("  "), 2);
        show_text_at(GROUP_ROW, GROUP_COL + width + 2, store::field_ptr(file, name), 40);
      };
      ui::set_cursor_size(0);
      RunControl c = screen_run_control(progress);
      show_counts(product ? build_product_groups(c) : build_discount_groups(c), COUNTS_ROW);
      ui::set_cursor_size(7);
    }
  }
  // Only the tool's own window is left to close here; the menu's was closed in the loop before the
  // break.
  ui::close_window();
}

void assign_group_tool(bool product) {
  GroupAssignmentEntries e;
  // Sized before the fields are made, because entry() takes both pointer and width from the
  // string. The fields and lambdas refer to this local object, which lives until run_tool_form
  // returns.
  e.group.resize(product ? 3 : 4);
  ToolForm form;
  form.window = product ? 58 : 57;
  form.fields = {entry(e.from, 10, 59011, [&e] { return pick_article(e.from); }),
                 entry(e.to, 11, 59012, [&e] { return pick_article(e.to); }),
                 entry(e.group, 12, product ? 59171 : 59172,
                       [&e, product] { return product ? pick_product_group(e.group) : pick_discount_group(e.group); })};
  form.run = [&e, product] {
    RunControl c = screen_run_control([] { article_progress(10); });
    show_counts(product ? assign_product_group(e, c) : assign_discount_group(e, c), COUNTS_ROW);
  };
  run_tool_form(form);
}

}  // namespace

void build_discount_groups_tool() { build_groups_tool(false); }
void build_product_groups_tool() { build_groups_tool(true); }
void assign_discount_group_tool() { assign_group_tool(false); }
void assign_product_group_tool() { assign_group_tool(true); }

void matchcode_by_keyword_tool() {
  KeywordMatchcodeEntries e;
  ToolForm form;
  form.window = 59;
  // The keyword must stay the third field, as its type is set by index below. It has no list to
  // pick from, hence the empty function.
  form.fields = {entry(e.from, 9, 59021, [&e] { return pick_article(e.from); }),
                 entry(e.to, 10, 59022, [&e] { return pick_article(e.to); }),
                 entry(e.keyword, 11, 59025, {}),
                 entry(e.matchcode, 12, 59024, [&e] { return pick_article_matchcode(e.matchcode); })};
  // The keyword is found as typed, capitals and small letters apart.
  form.fields[2].type = ui::FIELD_TEXT;
  form.run = [&e] {
    RunControl c = screen_run_control([] { article_progress(15); });
    show_counts(set_matchcode_by_keyword(e, c), COUNTS_ROW);
  };
  run_tool_form(form);
}

}  // namespace articles
