/*
 * Shows the month or year closing form, collects the answers by field number and runs the closing
 * when F1 is pressed. A run reads the turnovers once, prints from those lists, asks, and has the
 * same lists taken off the store; the year's invoice deletion comes last. Each step depends on the
 * one before: a failed printout, an answer other than J or a failed reset ends the run, deletion
 * included. F8 prints a stored closing again and goes back to the form.
 */
#include "closing/period_closing.h"

#include <cstring>
#include <vector>

#include "closing/invoice_deletion.h"
#include "closing/staff_hours.h"
#include "closing/turnovers.h"
#include "platform/cp437.h"
#include "platform/dates.h"
#include "print/print_engine.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "ui/input.h"
#include "ui/input_state.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace closing {

namespace {

constexpr int MONTH_SCREEN = 26, YEAR_SCREEN = 27;
constexpr unsigned MONTH_HELP = 59181, YEAR_HELP = 59191;

// The answers in the order the cursor visits them; `answer` is the
// field's number (its help is the form's base + that number).
struct Field {
  // `width` must stay below 16, because the edit buffer in period_closing holds 16 bytes with the
  // terminator.
  int row, col, width;
  bool date;
  int answer;
};
// The values double as field numbers 0 to 3 of both forms, so their order must match the tables
// below.
enum Answer { PRINT_CUSTOMERS, RESET_CUSTOMERS, PRINT_ARTICLES, RESET_ARTICLES };
// The month's staff hours are field 4, the year's field 7 (after the
// deletion's 4 to 6).
const std::vector<Field> MONTH_FIELDS = {
    {8, 28, 1, false, 0}, {9, 28, 1, false, 1}, {13, 28, 1, false, 2}, {14, 28, 1, false, 3}, {17, 28, 1, false, 4}};
// Rows are in visiting order, which is not number order here: field 7 comes before 4 to 6.
const std::vector<Field> YEAR_FIELDS = {{5, 28, 1, false, 0},  {6, 28, 1, false, 1},  {9, 28, 1, false, 2},
                                        {10, 28, 1, false, 3}, {12, 28, 1, false, 7}, {16, 41, 1, false, 4},
                                        {17, 41, 8, true, 5},  {18, 41, 1, false, 6}};

void show_progress(int row, const std::string& text) {
  ui::set_cursor(row, 2);
  std::string t = text;
  // Padding to the full 78 columns wipes a longer earlier text; an empty text clears the row.
  t.resize(78, ' ');
  ui::write_text_n(t.data(), 78);
}

void print_sink_text(const std::string& t) { print::print_text(t); }

// The reports into one job; true when it was delivered.
bool print_reports(Period p, const ClosingAnswers& a, const ClosingRun& run, const std::string& today,
                   std::string& report) {
  print::JobTitle job{p == Period::MONTH ? "Monats-Abschlu\xe1" : "Jahres-Abschlu\xe1", "", today};
  // Nothing has been added to `report` yet when no printer is chosen.
  if (print::select_printer(1, job) != print::PRINT_OK) return false;
  ReportSink sink{print_sink_text, print::send_printer_control};
  // Each report goes to the printer while it is built and comes back as text, which is gathered
  // here for the history.
  if (a.print_customers) report += customer_report(run.customers, today, sink);
  if (a.print_articles) report += article_report(run.articles, today, sink);
  if (a.print_staff) report += staff_report(staff_hours(p, today), p, today, sink);
  return print::finish_printout(true) == print::PRINT_OK;
}

void reprint(const std::string& today) {
  const std::vector<ClosingRecord> history = closing_history();
  if (history.empty()) {
    ui::show_notice("Noch kein Abschlu\xe1 gespeichert.");
    return;
  }
  std::vector<const char*> table{"Abschlu\xe1 nachdrucken"};
  // The history has the newest closing first, so the menu offers the 15 latest.
  const size_t shown = std::min<size_t>(history.size(), 15);
  // The menu table points into the labels, so `history` must stay unchanged while the menu is in
  // use.
  for (size_t i = 0; i < shown; ++i) table.push_back(history[i].label.c_str());
  const int depth = ui::window_depth();
  const int choice = ui::pull_down_menu(table.data(), int(shown), 1, 3, 20, 0, 0);
  while (ui::window_depth() > depth) ui::close_window();
  // Choices count from 1: choice 2 is history[1]. Anything outside the list leaves without
  // printing.
  if (choice < 1 || choice > int(shown)) return;
  const std::string report = closing_report(history[size_t(choice - 1)].name);
  print::JobTitle job{"Abschlu\xe1", "", today};
  if (print::select_printer(1, job) != print::PRINT_OK) return;
  // The stored text holds no printer controls, so the reprint goes out without the ones sent
  // around the lines the first time.
  print::print_text(report);
  (void)print::finish_printout(true);  // a failure was told by the device dialog
}

}  // namespace

void run_closing(int kind, const ClosingAnswers& a, const std::string& today) {
  const Period p = kind == 1 ? Period::MONTH : Period::YEAR;
  ClosingRun run;
  run.period = p;
  run.today = today;
  run.reset_customers = a.reset_customers;
  run.reset_articles = a.reset_articles;
  // Read once for both uses, so the amounts taken off later are the ones that were printed.
  if (a.print_customers || a.reset_customers) {
    show_progress(18, "Kunden werden gelesen ...");
    run.customers = customer_turnovers(p);
  }
  if (a.print_articles || a.reset_articles) {
    show_progress(18, "Artikel werden gelesen ...");
    run.articles = article_turnovers(p);
  }
  const bool printing = a.print_customers || a.print_articles || a.print_staff;
  if (printing && !print_reports(p, a, run, today, run.report)) {
    show_progress(18, "");
    (void)ui::show_error_text("Ausdruck nicht erfolgt: es wurde nichts auf 0 gesetzt !");
    return;
  }
  // The history is written by reset_turnovers, so a closing that only prints leaves no entry to
  // reprint.
  if (a.reset_customers || a.reset_articles) {
    // N is the default, and anything but J ends the whole closing, including a requested deletion.
    if (printing && ui::ask_yes_no(" Ausdruck in Ordnung, Ums\x84tze jetzt auf 0 setzen (J/N) ? : ", 'N') != 'J') {
      show_progress(18, "");
      return;
    }
    // Unprinted turnovers are kept in the history all the same.
    ReportSink none;
    // With an empty sink the report functions only build their text and print nothing.
    if (a.reset_customers && !a.print_customers) run.report += customer_report(run.customers, today, none);
    if (a.reset_articles && !a.print_articles) run.report += article_report(run.articles, today, none);
    // Equals the number of progress calls reset_turnovers makes, so the last call meets done ==
    // total. With 450 records the screen shows 200, 400 and 450.
    const long total = long((a.reset_customers ? run.customers.size() : 0) + (a.reset_articles ? run.articles.size() : 0));
    run.progress = [total](long done) {
      if (done % 200 == 0 || done == total)
        show_progress(18, "Ums\x84tze auf 0: " + std::to_string(done) + " von " + std::to_string(total));
    };
    if (reset_turnovers(run) != 0) {
      (void)ui::report_file_error(store::F_AKUNDEN);
      (void)ui::show_error_text("Ums\x84tze nicht zur\x81" "ckgesetzt: nichts ge\x84ndert !");
      return;
    }
  }
  show_progress(18, "");
  if (p == Period::YEAR && a.delete_invoices) {
    const int years = retention_years();
    // The date is checked first because the retention test below compares it with today.
    if (!platform::is_calendar_date(a.cut_off.c_str())) {
      (void)ui::show_error_text("Kein g\x81ltiges Datum f\x81r die L\x94schung !");
      return;
    }
    if (!cut_off_allowed(a.cut_off.c_str(), today.c_str(), years)) {
      const std::string m = "Der Stichtag liegt in der Aufbewahrungsfrist von " + std::to_string(years) + " Jahren !";
      (void)ui::show_error_text(m.c_str());
      return;
    }
    const std::vector<std::string> invoices = invoices_before(a.cut_off.c_str(), a.paid_only);
    const DeletionResult r = delete_invoices(invoices, [](const std::string& name) {
      std::string n = name;
      // Blanks up to 30 cover what is left of a longer name before it.
      n.resize(30, ' ');
      ui::set_cursor(21, 2);
      ui::write_text_n(n.data(), 30);
    });
    show_progress(21, "");
    std::string m = std::to_string(r.deleted) + " Rechnungen gel\x94scht und archiviert";
    // The second count appears only when invoices were left, as in "12 Rechnungen ..., 2 nicht".
    if (!r.failed.empty()) m += ", " + std::to_string(r.failed.size()) + " nicht";
    ui::show_notice(m.c_str());
  }
}

void period_closing(int kind) {
  if (kind != 1 && kind != 2) return;
  const std::vector<Field>& fields = kind == 1 ? MONTH_FIELDS : YEAR_FIELDS;
  const unsigned help = kind == 1 ? MONTH_HELP : YEAR_HELP;
  if (ui::show_screen(kind == 1 ? MONTH_SCREEN : YEAR_SCREEN, 1) != 0) return;
  const std::string today = ui::today_text();
  // Indexed by field number, not by cursor position; the year's field 7 needs the eighth entry.
  std::vector<std::string> answers(8, "N");  // by field number
  // Today lies inside the retention period, so a deletion is refused until an older date is typed
  // in.
  if (kind == 2) answers[5] = today;
  for (const Field& f : fields) {
    ui::set_cursor(f.row, f.col);
    ui::write_text_n(answers[size_t(f.answer)].data(), f.width);
  }
  size_t current = 0;
  for (;;) {
    std::string& answer = answers[size_t(fields[current].answer)];
    char buffer[16];
    // Blanks first, then the answer, then the terminator at the field's width, so the editor gets
    // a full-width text.
    std::memset(buffer, ' ', sizeof buffer);
    std::memcpy(buffer, answer.data(), answer.size());
    buffer[fields[current].width] = 0;
    ui::FieldSpec f;
    f.data = buffer;
    f.row = int16_t(fields[current].row);
    f.column = int16_t(fields[current].col);
    f.type = int16_t(fields[current].date ? ui::FIELD_DATE : ui::FIELD_UPPER);
    f.width = int16_t(fields[current].width);
    const int r = ui::edit_field(f);
    // Stored before the key is looked at, so F1 also takes the field being edited. The full width
    // is kept, so every answer has a first character for the J test.
    answer = std::string(buffer, size_t(fields[current].width));
    if (r == ui::EDIT_ESC) return;
    // The year's field 7 asks for help 59191 + 7 = 59198.
    if (r == ui::EDIT_HELP) {
      (void)ui::show_help(uint16_t(help + unsigned(fields[current].answer)));
    } else if (r == ui::EDIT_ENTER || r == ui::EDIT_DOWN) {
      // Wraps around: after the last field comes the first, and going up from the first leads to
      // the last.
      current = (current + 1) % fields.size();
    } else if (r == ui::EDIT_UP) {
      current = current == 0 ? fields.size() - 1 : current - 1;
    } else if (r == ui::EDIT_F8) {
      reprint(today);
    } else if (r == ui::EDIT_F1) {
      // Only J counts as yes; a blank or another letter means no.
      auto yes = [&](size_t i) { return answers[i][0] == 'J'; };
      ClosingAnswers a;
      a.print_customers = yes(PRINT_CUSTOMERS);
      a.reset_customers = yes(RESET_CUSTOMERS);
      a.print_articles = yes(PRINT_ARTICLES);
      a.reset_articles = yes(RESET_ARTICLES);
      a.print_staff = yes(kind == 1 ? 4 : 7);
      // In the month closing the deletion answers keep their defaults, so nothing is deleted.
      if (kind == 2) {
        a.delete_invoices = yes(4);
        a.cut_off = answers[5];
        a.paid_only = yes(6);
      }
      run_closing(kind, a, today);
      return;
    }
  }
}

}  // namespace closing
