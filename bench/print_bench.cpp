// A long quotation printed through the common layout: 5,000 positions in
// 20 titles, each with three lines of long text, to a printer byte file
// and to PDF, then 50,000 positions to the byte file. A company directory
// is made from the delivered files. The last line gives the ratio of the
// two byte-file runs (about 10 when the layout's cost grows linearly).
//
//   print_bench [--quick] [small large]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calc/order_document.h"
#include "layouts/document_print.h"
#include "platform/headless.h"
#include "platform/terminal.h"
#include "print/output_sink.h"
#include "print/print_engine.h"
#include "print/printer_table.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// An upper limit: an order with fewer positions than this gets one title per position.
constexpr int TITLES = 20;

void die(const char* what) {
  std::fprintf(stderr, "print_bench: %s\n", what);
  std::exit(1);
}

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Builds a line with one text block, written into the block a fresh OrderLine already has; further
// blocks are appended by the caller. Quantity and prices are narrowed to float.
calc::OrderLine line(int16_t kind, const std::string& position, double q, const char* unit, const std::string& text,
                     double m, double l, int16_t title) {
  calc::OrderLine x;
  x.kind = kind;
  calc::fill_text(x.position_text, 7, position);
  calc::fill_text(x.unit, 4, unit);
  calc::fill_text(x.texts[0].text, calc::TEXT_BLOCK_WIDTH, text);
  x.quantity = float(q);
  x.material_price = float(m);
  x.labour_price = float(l);
  x.title_number = title;
  return x;
}

std::vector<calc::OrderLine> quotation(long positions) {
  std::vector<calc::OrderLine> lines;
  // 5,000 positions give 250 per title. The lower bound of 1 keeps the modulo below from dividing
  // by zero when there are fewer than 20 positions.
  long per_title = std::max(1L, positions / TITLES);
  int16_t title = 0;
  for (long i = 0; i < positions; ++i) {
    // The limit on the title number puts any remainder into the last title: 50 positions give 2
    // per title, and title 20 takes the 10 left over as well, 12 in all.
    if (i % per_title == 0 && title < TITLES) {
      ++title;
      char t[16];
      std::snprintf(t, sizeof t, "%02d", title);
      lines.push_back(line(calc::KIND_TITLE, t, 0, "", "Titel " + std::to_string(title), 0, 0, title));
    }
    char pos[16];
    // The number runs on through the whole order instead of restarting with each title, so
    // position 250 of 5,000 is 02.0250. The modulo keeps it to four digits and the text to the
    // seven characters of the field: position 12345 of 50,000 becomes 05.2345.
    std::snprintf(pos, sizeof pos, "%02d.%04ld", title, i % 10000);
    // Every fifth position is a service and the rest are items. The small cycles vary quantity and
    // prices while keeping the totals the same for the same number of positions.
    calc::OrderLine x = line(i % 5 == 4 ? calc::KIND_SERVICE : calc::KIND_ITEM, pos, double(i % 17 + 1), "Stck",
                             "Position " + std::to_string(i), double(i % 97) + 0.25, double(i % 13) * 1.5, title);
    for (int b = 0; b < 3; ++b) {
      calc::TextBlock t;
      calc::fill_text(t.text, calc::TEXT_BLOCK_WIDTH, "Langtext Zeile " + std::to_string(b + 1) + " der Position");
      x.texts.push_back(t);
    }
    lines.push_back(x);
  }
  lines.emplace_back();  // the trailing empty line
  return lines;
}

// Replaces the whole printer table with one LPT1 entry. The stream is a temporary, so the file is
// written and closed before the function returns and the next job can be opened.
void point_lpt1(const char* kind, const char* where) {
  std::ofstream(print::PRINTER_TABLE_FILE) << "LPT1 " << kind << " " << where << "\n";
}

// Times one complete printout, from selecting the printer to finishing the job, and returns the
// seconds. `positions` serves only for the rate and the label; what is printed comes from `lines`,
// which also holds the titles. The net total is shown so that runs over the same lines can be
// compared.
double run(const char* label, long positions, const std::vector<calc::OrderLine>& lines) {
  calc::OrderHeader order;
  calc::fill_text(order.order_number, 6, "260001");
  calc::fill_text(order.address_lines[0], 40, "Bauherr");
  order.vat_percent = 19;
  auto t = Clock::now();
  if (print::select_printer(1, print::JobTitle{"Angebot", "260001", ""}) != print::PRINT_OK) die("no job");
  layouts::DocumentResult result;
  if (layouts::print_order_document(order, 0, lines, result) != layouts::DOCUMENT_PRINTED) die("not printed");
  if (print::finish_printout() != print::PRINT_OK) die("not delivered");
  double s = seconds_since(t);
  std::printf("print_%-6ld %-5s %9.3f s %10.0f positions/s   net %.2f\n", positions, label, s, double(positions) / s,
              result.totals.net_after_discount);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  long small = 5000, large = 50000;
  int given = 0;
  // The first plain number sets `small` and the second `large`, which is raised to `small` if it
  // is lower. --quick sets both, and numbers after it override them.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) {
      small = 500;
      large = 5000;
    } else if (given++ == 0) {
      small = std::max(1L, std::atol(argv[i]));
    } else {
      large = std::max(small, std::atol(argv[i]));
    }
  }
  std::string tmpl = (fs::temp_directory_path() / "print-bench-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer.
  if (!mkdtemp(tmpl.data())) die("no temporary directory");
  fs::path dir = tmpl;
  for (const auto& e : fs::directory_iterator(AUFTRAG_DELIVERED_DIR))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.') fs::copy_file(e.path(), dir / e.path().filename());
  // The file set and the printer output are named by relative paths, so the working directory must
  // be the copy before anything is opened.
  fs::current_path(dir);
  platform::terminal_open_headless();
  platform::headless_reset();
  for (int f = 0; f < store::FILE_COUNT; ++f)
    if (store::load_dictionary(f) != 0) die("dictionary missing");
  if (store::open_file_set("AUFTRAG.CTP") != 0) die("open failed");
  if (store::read_single_record(store::F_APARAMS) != 0) die("no company parameters");
  // A fixed date keeps the day of the run out of the printout.
  print::print_engine().print_date = "24.12.26";

  // Both orders are built before any timing starts, so the runs measure printing alone.
  std::vector<calc::OrderLine> small_lines = quotation(small), large_lines = quotation(large);
  point_lpt1("datei", "lpt1.prn");
  double t_small = run("bytes", small, small_lines);
  // The PDF run is printed for information and its time is dropped. LPT1 is then pointed back at
  // the byte file, so that both times in the ratio come from the same kind of output.
  point_lpt1("pdf", "druck");
  (void)run("pdf", small, small_lines);
  point_lpt1("datei", "lpt1.prn");
  double t_large = run("bytes", large, large_lines);

  if (store::close_file_set() != 0) die("close failed");
  // Steps out of the temporary directory before it is deleted, after the files in it have been
  // closed.
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dir);
  std::printf("ratio print_%ld/print_%ld=%.2f\n", large, small, t_small > 0 ? t_large / t_small : 0.0);
  return 0;
}
