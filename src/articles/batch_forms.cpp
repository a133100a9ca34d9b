// The forms of the article and Jumbo batch changes.
#include <cstring>

#include "articles/article_tools.h"
#include "articles/batch_tools.h"
#include "articles/tool_form.h"
#include "master/record_lookup.h"
#include "platform/cp437.h"
#include "slots/aartikel.h"
#include "slots/ajumbo.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace articles {

namespace {

using ui::FIELD_DOUBLE;
using ui::FIELD_UPPER;

constexpr int FIELD_COL = 26, COUNTS_ROW = 22;
constexpr int NUMBER_COL = 2, TEXT_COL = 20, TEXT_WIDTH = 50;

// The field edits the buffer of `entry` in place and takes its width from the string's size, so 15
// blanks give a field of 15. The string must outlive the form and must not reallocate meanwhile.
FormField text_field(std::string& entry, int row, int col, uint16_t help, std::function<bool()> pick = {}) {
  FormField f;
  f.data = entry.data();
  f.row = row;
  f.col = col;
  f.type = FIELD_UPPER;
  f.width = int(entry.size());
  f.help = help;
  f.pick = std::move(pick);
  return f;
}

// The picker keeps a reference to `entry`, which therefore has to live as long as the returned
// field.
FormField article_field(std::string& entry, int row, uint16_t help) {
  return text_field(entry, row, FIELD_COL, help, [&entry] { return pick_article(entry); });
}

FormField jumbo_field(std::string& entry, int row, uint16_t help) {
  return text_field(entry, row, FIELD_COL, help, [&entry] { return pick_jumbo(entry); });
}

// The record on the progress row: number and description.
std::function<void()> progress_of(int file, int row, int number_width) {
  // File, row and width are captured by value because the function is used after this call
  // returns. The field pointers are fetched on every call, so it shows the record the walk has
  // just read.
  return [file, row, number_width] {
    int number = file == store::F_AARTIKEL ? slots::aartikel::ARTIKELNR : slots::ajumbo::NUMMER;
    int text = file == store::F_AARTIKEL ? slots::aartikel::TEXT1 : slots::ajumbo::TEXT;
    show_text_at(row, NUMBER_COL, store::field_ptr(file, number), number_width);
    show_text_at(row, TEXT_COL, store::field_ptr(file, text), TEXT_WIDTH);
  };
}

}  // namespace

void price_change_tool() {
  // The entries live outside `run`, so a second run starts with the values of the first; the
  // fields and lambdas below refer to them until run_tool_form returns.
  PriceChangeEntries e;
  ToolForm form;
  form.screen = 13;
  FormField percent;
  percent.data = &e.percent;
  percent.row = 8;
  percent.col = FIELD_COL;
  percent.type = FIELD_DOUBLE;
  percent.width = 8;
  percent.decimals = 3;
  percent.help = 59001;
  percent.format = "%8.3f";
  // Starts as a copy of `percent` and so shares its column and type; whatever differs has to be
  // set again below.
  FormField step = percent;
  step.data = &e.step;
  step.row = 9;
  step.width = 4;
  step.decimals = 2;
  step.help = 59002;
  step.format = "%4.2f";
  // 0.01 passes and 0.00 is refused here, since change_article_prices does nothing with a step
  // below a cent.
  step.acceptable = [&e] { return rounding_step_valid(e.step); };
  step.refusal = " Die Rundung muß mindestens 0.01 betragen !"_cp;
  form.fields = {percent, step, article_field(e.from, 10, 59003), article_field(e.to, 11, 59004),
                 text_field(e.group, 12, FIELD_COL, 59005, [&e] { return pick_discount_group(e.group); })};
  form.run = [&e] {
    show_counts(change_article_prices(e, screen_run_control(progress_of(store::F_AARTIKEL, 15, 15))), COUNTS_ROW);
  };
  run_tool_form(form);
}

void average_price_tool() {
  KindFilterEntries e;
  ToolForm form;
  form.screen = 31;
  form.fields = {article_field(e.from, 10, 59011), article_field(e.to, 11, 59012),
                 text_field(e.kind, 12, FIELD_COL, 59013)};
  form.run = [&e] {
    show_counts(set_average_to_purchase_price(e, screen_run_control(progress_of(store::F_AARTIKEL, 15, 10))),
                COUNTS_ROW);
  };
  run_tool_form(form);
}

void article_matchcode_tool() {
  ArticleMatchcodeEntries e;
  ToolForm form;
  form.screen = 29;
  form.fields = {article_field(e.from, 9, 59021), article_field(e.to, 10, 59022), text_field(e.kind, 11, FIELD_COL, 59023),
                 text_field(e.matchcode, 12, FIELD_COL, 59024, [&e] { return pick_article_matchcode(e.matchcode); })};
  form.run = [&e] {
    show_counts(change_article_matchcodes(e, screen_run_control(progress_of(store::F_AARTIKEL, 15, 15))), COUNTS_ROW);
  };
  run_tool_form(form);
}

// Jumbo numbers are 14 characters wide, not 15, both in the range entries and on the progress row.
void jumbo_matchcode_tool() {
  JumboMatchcodeEntries e;
  ToolForm form;
  form.screen = 30;
  form.fields = {jumbo_field(e.from, 9, 59031), jumbo_field(e.to, 10, 59032),
                 text_field(e.matchcode, 12, FIELD_COL, 59033, [&e] { return pick_jumbo_matchcode(e.matchcode); })};
  form.run = [&e] {
    show_counts(change_jumbo_matchcodes(e, screen_run_control(progress_of(store::F_AJUMBO, 15, 14))), COUNTS_ROW);
  };
  run_tool_form(form);
}

void supplier_change_tool() {
  constexpr int SUPPLIER_ROW = 12, NAME_COL = 33, PROGRESS_ROW = 16, NOTICE_COL = 50;
  SupplierChangeEntries e;
  // The field editor works on a string buffer, so the one-character choice is kept here and moved
  // to `e.copy` when a run starts.
  std::string copy(1, ' ');
  ToolForm form;
  form.screen = 8;
  // Reads `e.supplier` at the time of the call, so the entry must be set before this is called.
  auto show_supplier = [&e] {
    std::string name;
    if (!supplier_name(e.supplier, name)) name = "Lieferant nicht vorhanden !";
    show_text_at(SUPPLIER_ROW, NAME_COL, name, 40);
  };
  FormField supplier = text_field(e.supplier, SUPPLIER_ROW, FIELD_COL, 59044, [&e, show_supplier] {
    if (!pick_supplier(e.supplier)) return false;
    show_supplier();
    return true;
  });
  // After a pick the name is already on the screen; only a typed number needs the lookup here.
  supplier.left = [show_supplier](bool typed, int) {
    if (typed) show_supplier();
  };
  form.fields = {article_field(e.from, 9, 59041), article_field(e.to, 10, 59042), text_field(e.kind, 11, FIELD_COL, 59043),
                 supplier, text_field(copy, 13, FIELD_COL, 59045)};
  form.run = [&e, &copy] {
    e.copy = copy[0];
    // Refusals come before the question, so nobody confirms a change that cannot start, and no
    // counts are shown for it.
    switch (supplier_change_refusal(e)) {
      case SUPPLIER_MISSING: show_notice(21, "Lieferant nicht vorhanden !"); return;
      case SUPPLIER_IS_CURRENT: show_notice(21, "Die Artikel gehören schon diesem Lieferanten !"_cp); return;
      default: break;
    }
    const char* question = e.copy == 'J' ? "Artikel zum neuen Lieferanten kopieren (J/N) ? : "
                                         : "Artikel zum neuen Lieferanten verschieben (J/N) ? : ";
    if (ui::ask_yes_no(question, 0) != 'J') return;
    // Called from inside the walk for an article the new supplier already has; the run waits here
    // until a key is pressed.
    auto exists = [] {
      show_text_at(PROGRESS_ROW, NOTICE_COL, std::string("Artikel schon vorhanden !!   "), 29);
      ui::sound_tone(10, 10);
      int k = ui::read_key();
      // A zero announces a second code for the same key; left unread, it would be taken for the
      // next key press.
      if (k == 0) (void)ui::read_key();
    };
    show_counts(change_article_supplier(e, screen_run_control(progress_of(store::F_AARTIKEL, PROGRESS_ROW, 15)), exists),
                COUNTS_ROW);
  };
  run_tool_form(form);
}

void jumbo_replace_tool() {
  constexpr int FIRST_ROW = 9, OLD_COL = 7, NEW_COL = 26, SUPPLIER_COL = 43, NAME_COL = 49, NAME_WIDTH = 30;
  constexpr int MESSAGE_ROW = 21;
  JumboReplacementEntries e;
  ToolForm form;
  form.screen = 9;
  FormField filter = text_field(e.filter, 7, FIELD_COL, 59053, [&e] {
    if (!pick_jumbo_matchcode(e.filter)) return false;
    // A picked matchcode counts over its full width of 15, while a typed one counts only over the
    // characters entered. Leaving the field untouched keeps the earlier length.
    e.filter_length = 15;
    return true;
  });
  filter.left = [&e](bool typed, int entered) {
    if (typed) e.filter_length = entered;
  };
  form.fields = {jumbo_field(e.from, 5, 59051), jumbo_field(e.to, 6, 59052), filter};
  // The fields of the rows point into `e`, which does not move.
  for (int r = 0; r < REPLACEMENT_ROWS; ++r) {
    // The lambdas capture `row` by reference to the element of `e.rows`, which outlasts the loop.
    // `screen_row` ends with each pass and has to be captured by value; rows 0 to 9 land on screen
    // rows 9 to 18.
    Replacement& row = e.rows[r];
    const int screen_row = FIRST_ROW + r;
    // `report` adds the tone and the message for an unknown supplier; it is set only when the
    // supplier itself was typed, not when it was filled in from an article.
    auto show_name = [&row, screen_row](bool report) {
      std::string name;
      bool found = supplier_name(row.supplier, name);
      show_text_at(screen_row, NAME_COL, found ? name : std::string("Lieferant nicht vorhanden !"), NAME_WIDTH);
      if (!found && report) {
        ui::sound_tone(10, 10);
        show_text_at(MESSAGE_ROW, 2, std::string("Lieferant nicht vorhanden !"), 27);
      }
    };
    auto show_row = [&row, screen_row] {
      show_text_at(screen_row, OLD_COL, row.old_number, 15);
      show_text_at(screen_row, NEW_COL, row.new_number, 15);
      show_text_at(screen_row, SUPPLIER_COL, row.supplier, 5);
    };
    FormField old_number = text_field(row.old_number, screen_row, OLD_COL, 59054, [&row, show_row, show_name] {
      if (!pick_article(row.old_number)) return false;
      // The form already holds pointers into these strings, so new values must fit the existing
      // buffers; both numbers are 15 wide.
      row.new_number = row.old_number;
      // The picked article is taken to be in the aartikel working record, so its own supplier is
      // used, whereas a typed number gets the current supplier.
      row.supplier = store::get_text(store::F_AARTIKEL, slots::aartikel::LIEFERANT);
      show_row();
      show_name(false);
      return true;
    });
    old_number.left = [&row, show_row, show_name](bool typed, int) {
      // Merely passing through the field must not overwrite a new number or supplier entered
      // earlier in this row.
      if (!typed) return;
      row.new_number = row.old_number;
      row.supplier = std::string(master::current_supplier(), 5);
      // The new number and supplier changed without being edited, so they have to be redrawn here.
      show_row();
      show_name(false);
    };
    FormField new_number = text_field(row.new_number, screen_row, NEW_COL, 59055,
                                      [&row] { return pick_article(row.new_number); });
    FormField supplier = text_field(row.supplier, screen_row, SUPPLIER_COL, 59056, [&row, show_name] {
      if (!pick_supplier(row.supplier)) return false;
      show_name(false);
      return true;
    });
    supplier.left = [show_name](bool typed, int) {
      if (typed) show_name(true);
    };
    // Each row adds its three fields after the three of the head, so row 0 has indexes 3 to 5 and
    // row 9 has 30 to 32.
    form.fields.push_back(old_number);
    form.fields.push_back(new_number);
    form.fields.push_back(supplier);
  }
  form.run = [&e] {
    show_counts(replace_jumbo_components(e, screen_run_control(progress_of(store::F_AJUMBO, MESSAGE_ROW, 14))),
                COUNTS_ROW);
  };
  run_tool_form(form);
}

}  // namespace articles
