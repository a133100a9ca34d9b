// Paging, heads and closing lines of every list.
#include "lists/list_engine.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "lists/list_walk.h"
#include "platform/dates.h"
#include "print/output_sink.h"
#include "print/print_engine.h"
#include "ui/input_state.h"

namespace lists {

// Runs a list definition, either page by page to printer or screen or as rows into a CSV file.
// print_list sets up a ListRun, whose record function is called for each record of the walk and
// filters, prints, counts and changes pages. ListPage passes the text on to the print layer and
// counts the line feeds; that count decides when a page is full, so line feeds sent around it
// would upset the paging. run_list_output puts the choice of device before the run and the
// delivery after it.
void ListPage::text(std::string_view cp437) {
  print::out_text(cp437);
  for (char c : cp437)
    if (c == '\n') ++lines_;
}

void ListPage::line(std::string_view cp437) {
  text(cp437);
  text("\n");
}

void ListPage::printf(const char* format, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  if (n < 0) return;
  // vsnprintf returns the length it would have needed, so the result is limited to the 1023
  // characters that fit the buffer.
  text(std::string_view(buf, size_t(std::min(n, int(sizeof buf) - 1))));
}

void ListPage::rule(unsigned char c, int width) {
  print::out_char(char(c), width);
  text("\n");
}

void ListPage::form_feed() { print::out_form_feed(); }

void ListPage::new_page() {
  // The callback is set by ListRun::go; on a page without a run this does nothing.
  if (new_page_) new_page_();
}

const char* month_name(int month) {
  static const char* const NAMES[12] = {"Januar", "Februar", "M\x84rz",     "April",   "Mai",      "Juni",
                                        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  return (month >= 1 && month <= 12) ? NAMES[month - 1] : "";
}

void print_standard_head(ListPage& page, const ListDefinition& list) {
  if (page.on_paper()) {
    // The program's date of today, not the machine's: a run dated back
    // prints the date the user works under.
    const char* today = ui::today_text();
    // The date text has two digits each at positions 0, 3 and 6: "05.03.24" gives day 5, month 3
    // and year 24, which full_year completes.
    int day = std::atoi(std::string(today, 2).c_str());
    int month = std::atoi(std::string(today + 3, 2).c_str());
    int year = platform::full_year(std::atoi(std::string(today + 6, 2).c_str()));
    page.rule();
    page.printf(" %-40.40s    vom   %2d. %8.8s  %4d  Seite %d\n", list.title.c_str(), day, month_name(month), year,
                page.page_no());
  }
  page.rule();
  for (size_t i = 0; i < list.column_head.size(); ++i) {
    // The line feed goes between the head lines and not behind the last one, so that a price label
    // can still join that line.
    if (i) page.text("\n");
    page.text(list.column_head[i]);
  }
  if (!list.price_label.empty()) {
    page.line(list.price_label);
  } else {
    page.text("\n");
  }
  page.rule();
}

class ListRun {
 public:
  ListRun(const ListDefinition& list, const ListSelection& selection, const RunControl& control)
      : list_(list), selection_(selection), control_(control) {
    page_.paper_ = selection.output == Output::PRINTER;
    length_ = page_.paper_ ? list.paper_page_length : list.screen_page_length;
  }

  RunResult go() {
    // The lambda holds a pointer to this run, so a ListRun must not be copied or moved once go has
    // started.
    page_.new_page_ = [this] {
      page_.form_feed();
      ++page_.page_;
      head();
    };
    if (list_.head_on_first_page) head();
    walk_list_range(list_, selection_, [&] { return record(); });
    // A stopped run gets no closing, and with it no total that would look complete.
    if (!result_.stopped && list_.closing_at_end) closing(true);
    result_.pages = page_.page_;
    result_.sums = sums_;
    return result_;
  }

  ListPage& page() { return page_; }

 private:
  void head() {
    if (list_.print_own_head) {
      list_.print_own_head(page_, sums_);
    } else if (!list_.column_head.empty() || !list_.title.empty()) {
      print_standard_head(page_, list_);
    }
    if (page_.page_ > 1 && list_.print_brought_forward) list_.print_brought_forward(page_, sums_, page_.page_ - 1);
    // Reset last, so that the head does not count towards the page length.
    page_.lines_ = 0;
  }

  void closing(bool final) {
    if (list_.print_closing) {
      list_.print_closing(page_, sums_, final);
      if (list_.double_rule_after_closing) {
        page_.text("\n");
        page_.rule(0xCD);
      }
    }
    if (page_.paper_) page_.form_feed();
  }

  bool record() {
    // Skipped records ask for a stop as well, or a filter that matches little could not be
    // interrupted.
    if (list_.passes && !list_.passes(selection_)) return !stop_asked();
    if (screen_page_full_) {
      // On the screen the page changes only when another record follows, so
      // the last page is never one with a head alone.
      screen_page_full_ = false;
      if (control_.screen_continue && !control_.screen_continue()) {
        result_.stopped = true;
        return false;
      }
      page_.form_feed();
      ++page_.page_;
      head();
    }
    if (list_.print_record) list_.print_record(page_, sums_);
    if (list_.block_rule) page_.rule();
    ++result_.records;
    if (control_.progress) control_.progress(result_.records);
    // Checked after the whole record, so a record is not split here and a page may run over. At a
    // length of 60 the 61st line triggers the change.
    if (page_.lines_ > length_) {
      if (!page_.paper_) {
        screen_page_full_ = true;
        return !stop_asked();
      }
      // On paper closing already sends the form feed; a second one here would eject a blank page.
      closing(false);
      ++page_.page_;
      head();
    }
    return !stop_asked();
  }

  bool stop_asked() {
    if (control_.stop_requested && control_.stop_requested()) result_.stopped = true;
    return result_.stopped;
  }

  // These are references: definition, selection and control must outlive the run.
  const ListDefinition& list_;
  const ListSelection& selection_;
  const RunControl& control_;
  ListPage page_;
  int length_ = 60;
  bool screen_page_full_ = false;
  RunningSums sums_{};
  RunResult result_;
};

RunResult print_list(const ListDefinition& list, const ListSelection& selection, const RunControl& control) {
  ListRun run(list, selection, control);
  return run.go();
}

RunResult run_list_output(const ListDefinition& list, const ListSelection& selection, const RunControl& control) {
  const bool paper = selection.output == Output::PRINTER;
  print::JobTitle title{list.title, "", ui::today_text()};
  RunResult result;
  result.print_result = paper ? print::select_printer(1, title) : print::select_screen(title);
  if (result.print_result != print::PRINT_OK) return result;
  if (paper) print::send_printer_control(13);
  // This assignment replaces the whole result, so print_result can be set only afterwards.
  result = print_list(list, selection, control);
  // Ended early, the output made so far is still delivered.
  result.print_result = print::finish_printout(true);
  return result;
}

bool write_list_csv(const ListDefinition& list, const ListSelection& selection, const std::string& file_name,
                    std::string& error, long* rows) {
  if (list.csv_columns.empty() || !list.csv_row) {
    error = "Diese Liste hat keine Spalten";
    return false;
  }
  CsvWriter writer;
  (void)writer.open(file_name, list.csv_columns);  // columns checked above
  CsvRow row;
  walk_list_range(list, selection, [&] {
    // The same filter as in print, but returning true moves on to the next record and does not end
    // the walk.
    if (list.passes && !list.passes(selection)) return true;
    // The row is reused; without clear the cells of the record before would stay in front.
    row.clear();
    list.csv_row(row);
    writer.write(row);
    return true;
  });
  return writer.close(error, rows);
}

}  // namespace lists
