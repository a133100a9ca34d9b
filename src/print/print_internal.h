#pragma once
// Shared by the sink and its backends only; document code uses
// output_sink.h.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "print/output_sink.h"
#include "print/printer_table.h"

namespace print {

// A job as the printer would get it: the exact bytes, plus its title.
struct PrintJob {
  Device device = Device::LPT1;
  JobTitle title;
  std::string bytes;
};

// The job's pages as a printer would lay them out, for PDF and viewer.
struct Cell {
  uint8_t ch = ' ';
  uint8_t style = 0;
};
constexpr uint8_t STYLE_BOLD = 1, STYLE_WIDE = 2, STYLE_CONDENSED = 4, STYLE_UNDERLINE = 8,
                  STYLE_ELITE = 16;
using PrintedLine = std::vector<Cell>;
using PrintedPage = std::vector<PrintedLine>;

// Lines a page holds before the paper moves on by itself (A4 at 6 lines
// an inch).
constexpr int LINES_PER_PAGE = 70;
// Interprets the printer bytes: CR, LF, FF, the Epson ESC/P controls for
// bold, wide, condensed, elite and underline; other controls are dropped.
std::vector<PrintedPage> lay_out_pages(std::string_view bytes, int lines_per_page = LINES_PER_PAGE);
// The visible text of a line (CP437), trailing blanks removed.
std::string line_text(const PrintedLine& line);

// Backends. Each returns 0 or an errno value; `where` receives what the
// job went to (file name, queue).
int append_bytes_to_file(const std::string& path, std::string_view bytes);
// `title` is UTF-8.
int send_to_queue(const std::string& queue, const std::string& title, std::string_view bytes,
                  bool raw);
int render_pdf(const std::vector<PrintedPage>& pages, const std::string& path);
// Width in points of a normal (10 cpi) character in the PDF of these pages.
double pdf_character_pitch(const std::vector<PrintedPage>& pages);
int render_pdf_to_bytes(const std::vector<PrintedPage>& pages, std::string& out);
int write_pdf_job(const std::string& directory, const PrintJob& job, std::string& where);
std::string pdf_file_name(const JobTitle& title);
void show_print_viewer(const std::vector<PrintedPage>& pages, const JobTitle& title);

}  // namespace print
