// Open items and booking journal over the receivables file.
#include "lists/receivable_lists.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "lists/list_engine.h"
#include "print/amounts.h"
#include "slots/akunden.h"
#include "slots/arebu.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"

namespace lists {

namespace {

namespace r = slots::arebu;
// Turns the receivables file into two lists, the open items and the booking journal, each as a
// printed report or as CSV. A walk over the key range places a receivable in the working record, a
// filter decides on it, and a row writer reads the fields from there, fetching the customer record
// where needed. The printed lists add to run.sums before the page check, and the head and end
// functions use these sums for totals and carry-overs. The CSV writers share one loop and the same
// filters but keep no sums.
constexpr int PAPER_LINES = 60, JOURNAL_LINES = 48;

std::string text(int slot) { return store::get_text(store::F_AREBU, slot); }
double amount(int slot) { return store::get_double(store::F_AREBU, slot); }

// The customer of the receivable in the working record of akunden; false
// when it is not on file.
bool read_customer() {
  const uint8_t* number = store::field_ptr(store::F_AREBU, r::KUNDENNR);
  if (!number) return false;
  // The number goes in as the raw five bytes of the field, and 0 means found. A hit replaces the
  // customer working record, so callers read the customer's fields only after a true result.
  return store::read_by_fields(store::F_AKUNDEN, 1, {{slots::akunden::NUMMER, number, 5}},
                               store::record_of(store::F_AKUNDEN)) == 0;
}

// ---- open items ----

const char* const OPEN_TITLE = " 9 Liste der offenen Kundenforderungen";
// The literal is split after \xE1 because a hex escape takes in every hex digit that follows, and
// the next letter is an 'e'.
const char* const OPEN_HEAD =
    "Rechn.Nr.  Auftr.Nr.  Rechn.Datum    Stra\xE1"
    "e               Ort\n"
    "Name                      Netto  MwSt.DM     Brutto   Skonto    offener Betr. DM";

void open_head(ReportRun& run) { print_report_head(run, OPEN_TITLE, print::currency_in(OPEN_HEAD).c_str()); }

// Prints sums[0] to sums[4] in the order in which open_item_lines fills them: net, VAT, gross,
// discount, open amount. Nothing is reset, so the totals run on over the pages.
void open_end(ReportRun& run, bool final) {
  (void)final;  // the sums so far close every page
  run.printf(print::currency_in("Gesamtsummen :       %10.2f %8.2f %10.2f %8.2f       %10.2f DM").c_str(), run.sums[0], run.sums[1], run.sums[2],
             run.sums[3], run.sums[4]);
  run.write("\n");
  run.repeat(DOUBLE_RULE, 80);
  run.write("\n");
  if (!run.sel.screen) run.write("\f");
}

// Without a month only unsettled items are taken. With a month the invoice date alone decides, so
// settled items of that month appear as well.
bool open_item_listed(const ReportSelection& sel) {
  const bool settled = text(r::ERLEDIGT)[0] == 'J';
  if (sel.month.month == 0) return !settled;
  return date_in_month(text(r::RECHNUNGSDATUM).c_str(), sel.month);
}

void open_item_lines(ReportRun& run) {
  const std::string order = text(r::AUFTRAGSNR);
  run.printf("%6.6s     ", text(r::RECHNUNGSNR).c_str());
  // An order number beginning with 'R' is not shown; 11 blanks replace the 6 characters and 5
  // spaces of the other branch.
  if (order[0] == 'R')
    run.write(std::string(11, ' '));
  else
    run.printf("%6.6s     ", order.c_str());
  run.printf("     %8.8s ", text(r::RECHNUNGSDATUM).c_str());
  // Without a customer record 42 blanks fill the place of street and town: two leading spaces and
  // twice 20 characters.
  if (read_customer())
    run.printf(" %-20.20s %-20.20s", store::get_text(store::F_AKUNDEN, slots::akunden::STRASSE).c_str(),
               store::get_text(store::F_AKUNDEN, slots::akunden::ORT).c_str());
  else
    run.write(std::string(42, ' '));
  run.printf("\n%-20.20s ", text(r::KUNDENNAME).c_str());
  // This order ties together the printed columns, the indexes of run.sums and the totals line in
  // open_end; change all three together.
  const int slots_summed[5] = {r::NETTO_RABATT, r::MWST, r::RECHNUNGSBETRAG, r::SKONTO, r::OFFEN};
  double v[5];
  for (int i = 0; i < 5; ++i) {
    v[i] = amount(slots_summed[i]);
    run.sums[i] += v[i];
  }
  run.printf(print::currency_in("%10.2f %8.2f %10.2f %8.2f       %10.2f DM\n").c_str(), v[0], v[1], v[2], v[3], v[4]);
  // A settled item gets an extra line, so the blocks differ in height.
  if (text(r::ERLEDIGT)[0] == 'J')
    run.printf("Zahlungs - Dat. : %8.8s  Art : %-20.20s \n", text(r::ZAHLUNGSDATUM).c_str(),
               text(r::ZAHLUNGSNOTIZ).c_str());
  run.repeat(RULE, 80);
  run.write("\n");
}

// ---- journal ----

constexpr int COLUMNS = 10;
// Inner widths of the columns, 116 in all; with 11 vertical bars and the margin of 10 a line is
// 137 wide. The format strings of the head, sum and data rows repeat these widths by hand and must
// change with them.
constexpr int WIDTHS[COLUMNS] = {40, 10, 10, 5, 8, 1, 8, 11, 8, 15};
const char* const MARGIN = "          ";

// '|' stands for the box's vertical bar and '~' for its horizontal line.
std::string boxed(const char* format) {
  std::string s(format);
  // Replaces every '|' and '~' but leaves % fields alone, so it can be used on a format before
  // printing. Customer text is passed as an argument instead, which keeps such characters in a
  // name unchanged.
  for (char& c : s) {
    if (c == '|') c = char(0xB3);
    else if (c == '~') c = char(0xC4);
  }
  return s;
}

// Draws one horizontal line of the box: a cross follows each column but the last, which gets the
// right-hand corner or edge.
void rule(ReportRun& run, char left, char fill, char cross, char right) {
  std::string s = MARGIN;
  s += left;
  for (int i = 0; i < COLUMNS; ++i) {
    s.append(size_t(WIDTHS[i]), fill);
    s += i + 1 < COLUMNS ? cross : right;
  }
  run.write(s + "\n");
}
void double_rule(ReportRun& run) { rule(run, char(0xC6), char(0xCD), char(0xD8), char(0xB5)); }
void box_bottom(ReportRun& run) { rule(run, char(0xD4), char(0xCD), char(0xCF), char(0xBE)); }

// A negative page selects the grand total, and the label is then not used and may be null.
// Otherwise the label fills 19 places and the page number 3, which with 18 blanks makes the 40 of
// the name column.
void sum_row(ReportRun& run, const char* label, int page) {
  std::string format = std::string(MARGIN) + boxed("|%-19.19s%3d                  |%10.2f|%10.2f|     |        | |        |           |        |               |\n");
  if (page >= 0) {
    run.printf(format.c_str(), label, page, run.sums[0], run.sums[1]);
  } else {
    std::string total = std::string(MARGIN) + boxed("|Gesamtsumme                             |%10.2f|%10.2f|     |        | |        |           |        |               |\n");
    run.printf(total.c_str(), run.sums[0], run.sums[1]);
  }
}

void journal_head(ReportRun& run, const std::string& company) {
  std::string month = "  ", year = "  ";
  // Brings the year into 0 to 99 even if it is negative: 2024 gives 24, -1 gives 99. The digit
  // arithmetic below relies on that.
  const int yy = ((run.sel.month.year % 100) + 100) % 100;
  // Month 7 becomes \"07\" and 12 becomes \"12\"; without a month the two blanks stay.
  if (run.sel.month.month > 0) month = {char('0' + run.sel.month.month / 10 % 10), char('0' + run.sel.month.month % 10)};
  year = {char('0' + yy / 10), char('0' + yy % 10)};
  run.printf("%s                                              Buchungsjournal - Rechnungs - Ausgang\n\n", MARGIN);
  run.printf("%s Mandant : %-40.40s              Buchungs-Monat :  %2.2s/%2.2s                 Datum : %8.8s\n", MARGIN,
             company.c_str(), month.c_str(), year.c_str(), run.sel.today.c_str());
  run.printf("%s Nr.     : __________                                                                                    Seite : %3d\n",
             MARGIN, run.page);
  rule(run, char(0xDA), char(0xC4), char(0xC2), char(0xBF));
  run.write(std::string(MARGIN) + boxed("|Name                                    |  Brutto  | Retouren |Konto|Rech.~Nr|L| Datum  |  G~Konto  |Bez.am  |durch          |\n"));
  rule(run, char(0xC3), char(0xC4), char(0xC5), char(0xB4));
  // Expects run.page to have moved on since journal_end: page 1 closes by naming pages 1 and 2,
  // and page 2 opens by naming page 1 with the same sums.
  if (run.page > 1) {
    sum_row(run, "\x9A" "bertrag von Seite ", run.page - 1);
    double_rule(run);
  }
}

// Before a page change the sums are shown twice, as the total of this page and as the amount
// carried to the next. The final call prints only the grand total.
void journal_end(ReportRun& run, bool final) {
  double_rule(run);
  if (final) {
    sum_row(run, nullptr, -1);
  } else {
    sum_row(run, "\x9A" "bertrag von Seite ", run.page);
    double_rule(run);
    sum_row(run, "\x9A" "bertrag auf Seite ", run.page + 1);
  }
  box_bottom(run);
  run.write("\f");
}

void journal_row(ReportRun& run) {
  run.write(MARGIN);
  run.printf("%s%-40.40s", boxed("|").c_str(), text(r::KUNDENNAME).c_str());
  const double total = amount(r::RECHNUNGSBETRAG);
  // A negative invoice total goes into the returns column with the payment amount, not with the
  // total itself, and into sums[1]. Zero counts as an ordinary invoice and prints 0.00 in the
  // gross column.
  if (total < 0) {
    const double due = amount(r::ZAHLBETRAG);
    run.printf("%s          %s%10.2f", boxed("|").c_str(), boxed("|").c_str(), due);
    run.sums[1] += due;
  } else {
    run.printf("%s%10.2f%s          ", boxed("|").c_str(), total, boxed("|").c_str());
    run.sums[0] += total;
  }
  const std::string account =
      read_customer() ? store::get_text(store::F_AKUNDEN, slots::akunden::KONTO) : text(r::KUNDENNR);
  run.printf("%s%5.5s", boxed("|").c_str(), account.c_str());
  const std::string invoice = text(r::RECHNUNGSNR);
  // If the invoice number begins with 'R', the order number is printed in its place; the CSV
  // journal makes the same swap.
  run.printf("%s %6.6s ", boxed("|").c_str(), (invoice[0] == 'R' ? text(r::AUFTRAGSNR) : invoice).c_str());
  run.write(boxed(text(r::RECHNUNGSART)[0] == 'L' ? "|L" : "| "));
  run.printf("%s%8.8s", boxed("|").c_str(), text(r::RECHNUNGSDATUM).c_str());
  const std::string reference = text(r::REFERENZ);
  // The cast makes characters above 0x7F count as text rather than as negative values. An empty
  // reference or one starting with a blank gets 11 underscores, as wide as 2 spaces, 7 characters
  // and 2 spaces.
  if (uint8_t(reference[0]) > ' ')
    run.printf("%s  %7.7s  ", boxed("|").c_str(), reference.c_str());
  else
    run.write(boxed("|___________"));
  run.printf("%s%8.8s", boxed("|").c_str(), text(r::ZAHLUNGSDATUM).c_str());
  run.printf("%s%-15.15s%s\n", boxed("|").c_str(), text(r::ZAHLUNGSNOTIZ).c_str(), boxed("|").c_str());
}

bool journal_listed(const ReportSelection& sel) {
  const std::string date = text(r::RECHNUNGSDATUM);
  // Without a month the whole year is taken, and whether an item is settled plays no part.
  return sel.month.month > 0 ? date_in_month(date.c_str(), sel.month) : date_in_year(date.c_str(), sel.month.year);
}

// One CSV file of the receivables in the range that `listed` takes.
bool write_receivables_csv(const ReportSelection& sel, const std::string& path, std::string& error, long* rows,
                           const std::vector<CsvColumn>& columns, const std::function<bool()>& listed,
                           const std::function<void(CsvRow&)>& fill) {
  CsvWriter csv;
  if (!csv.open(path, columns)) {
    error = "Die Datei " + path + " kann nicht angelegt werden";
    return false;
  }
  // One row object serves the whole walk, so it must be cleared before each fill or the cells of
  // the previous entry would stay in it.
  CsvRow row;
  (void)walk_key_range(store::F_AREBU, sel, [&] {
    if (!listed()) return true;
    row.clear();
    fill(row);
    csv.write(row);
    return true;
  });
  return csv.close(error, rows);
}

}  // namespace

bool write_open_items_csv(const ReportSelection& sel, const std::string& path, std::string& error, long* rows) {
  // The 15 column names must match the cells below in number and order. Here an order number
  // beginning with 'R' is written as it stands, unlike on paper.
  return write_receivables_csv(
      sel, path, error, rows,
      {{"Rechnungsnummer"}, {"Auftragsnummer"}, {"Rechnungsdatum"}, {"Kundennummer"}, {"Name"}, {"Stra\xC3\x9F" "e"},
       {"Ort"}, {"Netto"}, {"MwSt"}, {"Brutto"}, {"Skonto"}, {"Offen"}, {"Erledigt"}, {"Zahlungsdatum"},
       {"Zahlungsart"}},
      [&] { return open_item_listed(sel); },
      [](CsvRow& row) {
        row.text(text(r::RECHNUNGSNR));
        row.text(text(r::AUFTRAGSNR));
        row.text(text(r::RECHNUNGSDATUM));
        row.text(text(r::KUNDENNR));
        row.text(text(r::KUNDENNAME));
        const bool found = read_customer();
        row.text(found ? store::get_text(store::F_AKUNDEN, slots::akunden::STRASSE) : "");
        row.text(found ? store::get_text(store::F_AKUNDEN, slots::akunden::ORT) : "");
        for (int slot : {r::NETTO_RABATT, r::MWST, r::RECHNUNGSBETRAG, r::SKONTO, r::OFFEN}) row.number(amount(slot));
        row.text(text(r::ERLEDIGT));
        row.text(text(r::ZAHLUNGSDATUM));
        row.text(text(r::ZAHLUNGSNOTIZ));
      });
}

bool write_journal_csv(const ReportSelection& sel, const std::string& path, std::string& error, long* rows) {
  return write_receivables_csv(
      sel, path, error, rows,
      {{"Name"}, {"Brutto"}, {"Retouren"}, {"Konto"}, {"Rechnungsnummer"}, {"Lieferung"}, {"Datum"}, {"Referenz"},
       {"Bezahlt am"}, {"Zahlungsart"}},
      [&] { return journal_listed(sel); },
      [](CsvRow& row) {
        row.text(text(r::KUNDENNAME));
        const double total = amount(r::RECHNUNGSBETRAG);
        if (total < 0) {
          // The empty cell keeps the later values under their column names; one of the two amount
          // columns is blank in each row.
          row.text("");
          row.number(amount(r::ZAHLBETRAG));
        } else {
          row.number(total);
          row.text("");
        }
        row.text(read_customer() ? store::get_text(store::F_AKUNDEN, slots::akunden::KONTO) : text(r::KUNDENNR));
        const std::string invoice = text(r::RECHNUNGSNR);
        row.text(invoice[0] == 'R' ? text(r::AUFTRAGSNR) : invoice);
        row.text(text(r::RECHNUNGSART)[0] == 'L' ? "L" : "");
        row.text(text(r::RECHNUNGSDATUM));
        row.text(text(r::REFERENZ));
        row.text(text(r::ZAHLUNGSDATUM));
        row.text(text(r::ZAHLUNGSNOTIZ));
      });
}

bool print_open_items(ReportRun& run) {
  open_head(run);
  run.lines = 0;
  (void)walk_key_range(store::F_AREBU, run.sel, [&] {
    if (open_item_listed(run.sel)) {
      open_item_lines(run);
      page_after_record(run, PAPER_LINES, open_end, open_head);
    }
    // Polled for unlisted records as well, so the user can stop while the filter is skipping
    // entries.
    if (run.stop && run.stop()) run.ended_early = true;
    return !run.ended_early;
  });
  if (!run.ended_early) open_end(run, true);
  return run.ended_early;
}

bool print_booking_journal(ReportRun& run, const std::string& company) {
  // Overrides the caller's choice in the run itself, because journal_end sends a form feed without
  // asking for the output device.
  run.sel.screen = false;
  auto head = [&](ReportRun& r2) { journal_head(r2, company); };
  head(run);
  // The count starts below the first head; a journal row is one line, so the limit of 48 counts
  // entries.
  run.lines = 0;
  (void)walk_key_range(store::F_AREBU, run.sel, [&] {
    if (journal_listed(run.sel)) {
      journal_row(run);
      page_after_record(run, JOURNAL_LINES, journal_end, head);
    }
    if (run.stop && run.stop()) run.ended_early = true;
    return !run.ended_early;
  });
  if (!run.ended_early) journal_end(run, true);
  return run.ended_early;
}

}  // namespace lists
