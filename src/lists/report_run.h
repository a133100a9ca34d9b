#pragma once
// One run of the order and receivables lists: the key range and filter the
// user chose, where the text goes, and the page counting of the run. The
// text is CP437 with '\n' line ends and '\f' page ends; `emit` takes it
// (the print sink in the program, a string in tests).
#include <functional>
#include <string>
#include <string_view>

#include "lists/list_month.h"

namespace lists {

struct ReportSelection {
  int key_slot = 1;        // 1 by number, 2 by name
  std::string from, to;    // blank: from the start / to the end
  MonthFilter month;       // lists 40 to 42
  bool screen = false;     // 'B': the viewer, no page breaks
  bool csv = false;        // 'C': a CSV file in the company directory
  char booking_format = 'K';   // list 42: 'K' EXPORT.DIF, 'D' DATEV batch, 'B' both
  bool skip_exported = false;  // list 42: leave out invoices exported before
  std::string today = "        ";  // "tt.mm.jj", the program's date of today
};

struct ReportRun {
  ReportSelection sel;
  std::function<void(std::string_view)> emit;
  std::function<bool()> stop;  // true: the user ended the output early (ESC, 'J')
  int page = 1;
  int lines = 0;
  double sums[20] = {};
  bool ended_early = false;

  void write(std::string_view text);
  void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void repeat(char c, int n);
};

// Walks `file` in the order of key slot sel.key_slot from sel.from to
// sel.to (compared over the entered length), the record in the file's
// working record for each; `each` returns false to stop. The records
// visited, or -1 when the key could not be built.
long walk_key_range(int file, const ReportSelection& sel, const std::function<bool()>& each);

// "vom  3. Dezember  2026": the head's date of a "tt.mm.jj" text.
std::string head_date(const std::string& today, int& day, int& year);
const char* german_month(int month);  // "Januar" … "Dezember", "" outside

// Head of a page of the lists with a column head (paper: the title line
// first), and the paging after a record: when the page is full on paper
// the page end, a form feed and the next head.
void print_report_head(ReportRun& run, const char* title, const char* column_head);
void page_after_record(ReportRun& run, int page_length, const std::function<void(ReportRun&, bool)>& end,
                       const std::function<void(ReportRun&)>& head);

constexpr char RULE = char(0xC4), DOUBLE_RULE = char(0xCD);

}  // namespace lists
