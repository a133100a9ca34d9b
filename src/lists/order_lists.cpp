// Quotation and order lists: one block per document with its gross total
// and the room it takes on file.
#include "lists/order_lists.h"

#include <cctype>
#include <string>

#include "print/amounts.h"
#include "slots/aufdat.h"
#include "store/dictionary.h"
#include "store/file_table.h"

namespace lists {

namespace {

namespace o = slots::aufdat;
// Walks the order file over the selected key range and puts out the quotations or the orders, on
// paper or screen as blocks with a running total, or as CSV rows. The walk and the field readers
// share the working record of the order file, so a callback sees the record the walk has just
// reached. Both outputs use the same filter, date and storage helpers and therefore list the same
// documents.
constexpr int PAPER_LINES = 60;

std::string text(int slot) { return store::get_text(store::F_AUFDAT, slot); }

bool listed(int type) {
  const std::string number = text(o::AUFTRAGSNR);
  // An empty text gives '\0' here, which the quotation test below accepts like a blank; an order
  // needs an explicit 'B'.
  const char state = text(o::STATUS)[0];
  if (type == QUOTATION_LIST) return (state == 'A' || state == ' ' || state == '\0') && number[0] != 'R';
  return state == 'B';
}

// The document date, blank when it does not begin with a digit.
std::string document_date() {
  std::string d = text(o::RECHNUNGSDATUM);
  // The cast keeps characters above 0x7F from reaching isdigit as negative values, and eight
  // blanks keep the column width.
  if (!std::isdigit(static_cast<unsigned char>(d[0]))) d = "        ";
  return d;
}

const char* title(int type) { return type == QUOTATION_LIST ? "10 Angebots - Liste" : "11 Auftrags - Liste"; }
const char* column_head(int type) {
  return type == QUOTATION_LIST ? "Angeb.Nr. Bauherr  /  Objekt                       Datum    Betrag    Speicher"
                                : "Auftr.Nr. Bauherr  /  Objekt                       Datum    Betrag    Speicher";
}

}  // namespace

// The integer division cuts off and 1 is added, so the result is at least 1 for counts from 0 up:
// 0 records give 640 / 1024 + 1 = 1, and 10 records give 2160 / 1024 + 1 = 3.
long storage_kilobytes(long line_records) { return (line_records * 152 + 640) / 1024 + 1; }

double months_of_work(double sum, double monthly_turnover) {
  return sum > 10.0 && monthly_turnover > 1.0 ? sum / monthly_turnover : 0.0;
}

bool print_order_list(ReportRun& run, int type, double monthly_turnover) {
  auto head = [type](ReportRun& r) { print_report_head(r, title(type), column_head(type)); };
  // Serves page ends as well as the end of the list; sums[0] is not reset here, so a page closes
  // with the total up to that point.
  auto end = [type, monthly_turnover](ReportRun& r, bool final) {
    (void)final;
    if (type == QUOTATION_LIST) {
      r.printf(print::currency_in("Angebotsbestand gesamt   %12.2f DM").c_str(), r.sums[0]);
      r.write("\n");
      r.repeat(DOUBLE_RULE, 80);
      r.write("\n");
    } else {
      r.printf(print::currency_in("Auftragsbestand gesamt   %12.2f DM").c_str(), r.sums[0]);
      r.write("\n\n\n");
      r.printf("     Auftragsbestand = %5.2f Monate.\n", months_of_work(r.sums[0], monthly_turnover));
    }
    if (!r.sel.screen) r.write("\f");
  };
  head(run);
  run.lines = 0;
  (void)walk_key_range(store::F_AUFDAT, run.sel, [&] {
    if (listed(type)) {
      const double gross = store::get_double(store::F_AUFDAT, o::BRUTTO);
      // Added before page_after_record runs, so that a page closed there already counts this
      // document.
      run.sums[0] += gross;
      run.printf(print::currency_in("%-6.6s %-40.40s %8.8s %9.2f DM   %5ld Kb\n       %-40.40s\n").c_str(), text(o::AUFTRAGSNR).c_str(),
                 text(o::NAME).c_str(), document_date().c_str(), gross,
                 storage_kilobytes(store::get_int32(store::F_AUFDAT, o::ZEILEN)), text(o::BAUSTELLE2).c_str());
      run.repeat(RULE, 80);
      run.write("\n");
      page_after_record(run, PAPER_LINES, end, head);
    }
    // Asked for skipped records too, so a long stretch without a listed document can still be
    // interrupted; the false returned below ends the walk.
    if (run.stop && run.stop()) run.ended_early = true;
    return !run.ended_early;
  });
  if (!run.ended_early) end(run, true);
  return run.ended_early;
}

bool write_order_list_csv(int type, const ReportSelection& sel, const std::string& path, std::string& error,
                          long* rows) {
  CsvWriter csv;
  // The columns must stay in the order in which the cells are added below.
  if (!csv.open(path, {{type == QUOTATION_LIST ? "Angebotsnummer" : "Auftragsnummer"},
                       {"Name"},
                       {"Datum"},
                       {"Betrag"},
                       {"Speicher KB"},
                       {"Objekt"}})) {
    error = "Die Datei " + path + " kann nicht angelegt werden";
    return false;
  }
  CsvRow row;
  (void)walk_key_range(store::F_AUFDAT, sel, [&] {
    if (!listed(type)) return true;
    row.clear();
    row.text(text(o::AUFTRAGSNR));
    row.text(text(o::NAME));
    row.text(document_date());
    row.number(store::get_double(store::F_AUFDAT, o::BRUTTO));
    row.integer(storage_kilobytes(store::get_int32(store::F_AUFDAT, o::ZEILEN)));
    row.text(text(o::BAUSTELLE2));
    csv.write(row);
    return true;
  });
  return csv.close(error, rows);
}

}  // namespace lists
