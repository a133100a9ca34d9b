/*
 * Builds the measurement sheet as one text in memory and sends it to the printer or appends it to
 * a file. Rows arrive through sheet_row, which opens pages and positions as needed; a position is
 * closed by a row of another position, by the caller, or by close_sheet. line_no counts the lines
 * of the current page, so page text goes through add to keep the page break right.
 */
#include "measurement/measurement_sheet.h"

#include <cstdio>

#include "print/aufmass_spool.h"
#include "print/print_engine.h"

namespace measurement {

namespace {

int lines_in(const std::string& t) {
  int n = 0;
  for (char c : t)
    if (c == '\n') ++n;
  return n;
}

void add(Sheet& s, const std::string& t) {
  s.text += t;
  s.line_no += lines_in(t);
}

void page_head(Sheet& s) {
  // The first page gets no form feed before it, or the print would begin with an empty page.
  if (s.page > 0) s.text += "\f";
  ++s.page;
  s.line_no = 0;
  const SheetHead& h = s.head;
  add(s, print::formatted("Aufmassberechnung  Nr. %02d                Datum : %8.8s        Seite %02d\n", h.number,
                          h.date.c_str(), s.page));
  // The six characters have no closing zero, so the precisions bound the reading: "240017" prints
  // as 24/0017.
  add(s, print::formatted("Auftrag-Nr.: %2.2s/%4.4s   %-40.40s\n", h.order_number, h.order_number + 2, h.name.c_str()));
  add(s, print::formatted("Bauherr    :           %-40.40s\n", h.builder.c_str()));
  add(s, "\n");
}

void position_line(Sheet& s) {
  add(s, print::formatted("Position : %7.7s   %50.50s\n", s.position.c_str(), s.description.c_str()));
}

}  // namespace

void sheet_row(Sheet& s, const calc::OrderLine& line, const MeasurementRow& row) {
  const std::string rows = row_text(row, line.unit, s.decimals);
  const std::string position = print::field(line.position_text, 7);
  // Must come before the space is worked out: the sum takes up lines and the new position then
  // needs its own line.
  if (s.position_open && position != s.position) sheet_end_position(s);
  // The row, its position line (and the sum after it) stay on one page.
  const int needed = lines_in(rows) + (s.position_open ? 0 : 1) + 2;
  const bool new_page = s.page == 0 || s.line_no + needed > SHEET_PAGE_LINES;
  if (new_page) page_head(s);
  if (!s.position_open) {
    s.position_open = true;
    s.position = position;
    s.description = print::field(line.texts.empty() ? "" : line.texts[0].text, calc::TEXT_BLOCK_WIDTH);
    s.unit = print::field(line.unit, 4);
    s.position_sum = 0;
    position_line(s);
  } else if (new_page) {
    position_line(s);  // the position goes on on the new page
  }
  add(s, rows);
  s.position_sum += row.result;
}

void sheet_end_position(Sheet& s) {
  if (!s.position_open) return;
  add(s, print::formatted("Aufmass-Summe Pos. %7.7s    %8.*f %4.4s\n\n", s.position.c_str(), s.decimals,
                          s.position_sum, s.unit.c_str()));
  s.position_open = false;
}

bool sheet_empty(const Sheet& s) { return s.page == 0; }

int close_sheet(Sheet& s, bool print_directly, const char* spool_path) {
  if (sheet_empty(s)) return 0;
  sheet_end_position(s);
  // The closing form feed goes into a copy, so a retry after a failure does not add a second one.
  std::string out = s.text + "\f";
  if (print_directly) {
    if (print::select_printer(1, print::JobTitle{"Aufmass", print::field(s.head.order_number, 6), s.head.date}) !=
        print::PRINT_OK)
      return -1;
    print::print_text(out);
    if (print::finish_printout() != print::PRINT_OK) return -1;
  } else {
    std::FILE* f = std::fopen(spool_path, "ab");
    if (!f) return -1;
    const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // The file is closed even after a short write, and a failing close counts too because buffered
    // data may be written only then.
    if (std::fclose(f) != 0 || !written) return -1;
  }
  // Head and decimals stay, while text, pages and sums start over.
  Sheet fresh;
  fresh.head = s.head;
  fresh.decimals = s.decimals;
  s = fresh;
  return 0;
}

}  // namespace measurement
