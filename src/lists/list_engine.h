#pragma once
// The generic list engine: one walk over a keyed file in key order between
// two key values, a filter per record, one block of lines per record, pages
// with a list head, optional carry-over lines at page changes, closing
// lines with the running sums, and the same rows as CSV.
//
// A list is described by a ListDefinition (which file and key, the title
// and column head, how one record prints, the closing line). The engine
// owns paging: a definition writes its lines through ListPage, which counts
// them; after each record the engine changes the page when the count has
// passed the page length (the closing line at every page foot on paper,
// then the head of the next page, where a carry-over hook may print
// "Übertrag von Seite n" with the sums so far).
//
// All printer output goes through the print output sink: 'D' opens printer
// 1, 'B' the screen viewer (CON). Nothing here changes stored data.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lists {

constexpr int RUNNING_SUMS = 20;
using RunningSums = std::array<double, RUNNING_SUMS>;

enum class Output { PRINTER, SCREEN };  // 'D' / 'B'

// One run's choices, filled by the selection dialog or by a caller.
struct ListSelection {
  int key_slot = 0;       // the key the walk follows (file's key slot)
  std::string first;      // blank or empty: from the start of the file
  std::string last;       // blank or empty: to its end
  std::string filter;     // blank first character: every record
  Output output = Output::PRINTER;
  std::string month;      // "01".."12" or blank (receivables lists)
  int year = 0;           // four digits, with the month (receivables lists)
};

// The lines of the current page as a definition writes them (CP437). Every
// '\n' counts as one line of the page.
class ListPage {
 public:
  void text(std::string_view cp437);
  void line(std::string_view cp437);  // text and a line end
  void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void rule(unsigned char c = 0xC4, int width = 80);  // width × c, line end
  void form_feed();
  // Within a record that runs long (a long text): a form feed and the head
  // of a new page now, without the closing line.
  void new_page();
  int line_count() const { return lines_; }
  int page_no() const { return page_; }
  bool on_paper() const { return paper_; }

 private:
  friend class ListRun;
  int lines_ = 0;
  int page_ = 1;
  bool paper_ = true;
  std::function<void()> new_page_;
};

// One CSV column: its name in the header row.
struct CsvColumn {
  std::string name;  // UTF-8
};

// The values of one CSV row, in column order; texts are CP437 as stored
// (the writer converts), numbers formatted with a decimal comma.
class CsvRow {
 public:
  void text(std::string_view cp437);         // trailing blanks dropped
  void number(double value, int decimals = 2);
  void integer(long long value);
  const std::vector<std::string>& values() const { return values_; }  // UTF-8
  void clear() { values_.clear(); }

 private:
  std::vector<std::string> values_;
};

// Writes `name` (e.g. "KUNDEN.CSV") in the company directory: UTF-8 with a
// byte order mark, ';' between fields, fields with ';', '"' or a line break
// quoted with doubled quotes, CR LF after each row, the column names first.
class CsvWriter {
 public:
  bool open(const std::string& path, const std::vector<CsvColumn>& columns);
  void write(const CsvRow& row);
  bool close();  // false when the file could not be written completely
  // close(), the rows written into `rows` (may be null) and on failure the
  // message for the user into `error` (CP437).
  bool close(std::string& error, long* rows);
  const std::string& path() const { return path_; }
  long rows() const { return rows_; }

 private:
  std::string path_;
  std::string bytes_;
  long rows_ = 0;
  size_t columns_ = 0;
};

// Decimal comma, no thousands separator: 1234.5 -> "1234,50".
std::string csv_number(double value, int decimals = 2);
// Field quoting as the writer does it.
std::string csv_field(std::string_view utf8);

struct ListDefinition {
  int file = 0;                         // store file number
  std::string title;                    // " 0 Kunden - Liste" (CP437)
  std::vector<std::string> column_head; // lines under the title; empty: no head
  std::string price_label;              // price lists: printed after the head
  bool block_rule = false;              // 80 × 0xC4 after each record block
  bool head_on_first_page = true;       // labels: no head at all
  bool closing_at_end = true;           // labels: no closing line
  bool double_rule_after_closing = false;
  int paper_page_length = 60;
  int screen_page_length = 17;
  // The orders a list can be walked in (selection.key_slot picks one by
  // its key slot): the field that carries the key and how many characters
  // of it the range compares. Files scoped by supplier are walked within
  // the current supplier.
  struct Order {
    int key_slot = 1;
    int field_slot = 0;
    int width = 0;
  };
  std::vector<Order> orders;

  // The record is the file's working record (store::record_of(file)) in
  // each callback. False leaves it out (prints nothing, counts nothing).
  std::function<bool(const ListSelection&)> passes;
  // Prints one record's block and adds to the sums.
  std::function<void(ListPage&, RunningSums&)> print_record;
  // The closing line(s) with the sums: at every page foot on paper (final
  // false) and once at the end (final true).
  std::function<void(ListPage&, const RunningSums&, bool final)> print_closing;
  // Lines after the head of a page from page 2 on (carry-over).
  std::function<void(ListPage&, const RunningSums&, int previous_page)> print_brought_forward;
  // Replaces the standard list head entirely (the journal's own box head).
  std::function<void(ListPage&, const RunningSums&)> print_own_head;

  // CSV: the columns and one row per record that passes (empty: no CSV).
  std::vector<CsvColumn> csv_columns;
  std::function<void(CsvRow&)> csv_row;
};

// How a run talks to the user: progress after each record, and whether ESC
// asked to stop (the shell asks " Ausdruck beenden (J/N) : "). Tests leave
// both empty.
struct RunControl {
  std::function<void(long records)> progress;
  std::function<bool()> stop_requested;
  // On the screen at a page end: false ends the list ('E' or ESC).
  std::function<bool()> screen_continue;
};

struct RunResult {
  long records = 0;     // records that passed the filter
  int pages = 0;
  bool stopped = false; // ended early by the user
  int print_result = 0; // print::PRINT_OK / PRINT_FAILED / PRINT_CANCELLED
  RunningSums sums{};
};

// The standard list head: on paper a rule and
// " <title>    vom   dd. <Monat>  yyyy  Seite n", then the rule, the column
// head and the price label (or a line end), the rule. The date is the
// program's date of today (platform clock).
void print_standard_head(ListPage& page, const ListDefinition& list);

// Walks the selection's range and prints the list into the job already open
// (see open_list_output). Returns what happened.
RunResult print_list(const ListDefinition& list, const ListSelection& selection, const RunControl& control);

// Opens printer 1 (control 13 sent) or the viewer, runs print_list and
// delivers the job.
RunResult run_list_output(const ListDefinition& list, const ListSelection& selection, const RunControl& control);

// Writes the selection's range as CSV file `file_name` in the company
// directory; false (with `error`) when the file could not be written.
bool write_list_csv(const ListDefinition& list, const ListSelection& selection, const std::string& file_name,
                    std::string& error, long* rows = nullptr);

// German month names for the head: 1 "Januar" … 12 "Dezember" (CP437).
const char* month_name(int month);

}  // namespace lists
