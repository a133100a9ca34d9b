// The order and receivables lists over small files: which records each
// list takes, the month filter across centuries, the journal's boxes and
// carry-over, the months of work in hand and the CSV of the order list.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../records/records_fixture.h"
#include "lists/list_month.h"
#include "lists/order_lists.h"
#include "lists/receivable_lists.h"
#include "platform/cp437.h"
#include "slots/arebu.h"
#include "slots/aufdat.h"
#include "support/test_env.h"

namespace {

using namespace records_test;
namespace r = slots::arebu;
namespace o = slots::aufdat;

// A date in a record has two digits for its year, so the century has to be derived: 99 means 1999,
// while 00 and 26 mean 2000 and 2026. A date therefore fits one century and not the other, as
// 15.03.99 fits March 1999 but not March 2099. A blank date fits no month, and month 0 does not
// stand for a whole year here.
TEST(ListMonthFilter, MonthAndYearWithTheCenturyRule) {
  struct Case {
    const char* date;
    int month, year;
    bool in;
  } cases[] = {
      {"15.03.99", 3, 1999, true},  {"15.03.99", 3, 2099, false}, {"15.03.26", 3, 2026, true},
      {"15.03.26", 3, 1926, false}, {"31.12.99", 12, 1999, true}, {"01.01.00", 1, 2000, true},
      {"15.04.26", 3, 2026, false}, {"        ", 3, 2026, false}, {"15.03.26", 0, 2026, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lists::date_in_month(c.date, {c.month, c.year}), c.in) << c.date << " " << c.month << "/" << c.year;
  EXPECT_TRUE(lists::date_in_year("02.02.99", 1999));
  EXPECT_FALSE(lists::date_in_year("02.02.99", 2026));

  // The same filter is filled by each call in turn, so the values checked are those of the call
  // just before.
  lists::MonthFilter f;
  // A year of two digits goes through the same century rule as the dates; one of four digits is
  // taken as it stands.
  ASSERT_TRUE(lists::parse_month_filter("03", "99", f));
  EXPECT_EQ(f.month, 3);
  EXPECT_EQ(f.year, 1999);
  ASSERT_TRUE(lists::parse_month_filter("12", "2026", f));
  EXPECT_EQ(f.year, 2026);
  // A blank month is accepted and gives 0. The month test above turns a date down for month 0, so
  // a caller has to treat this value on its own.
  ASSERT_TRUE(lists::parse_month_filter("  ", "26", f));
  EXPECT_EQ(f.month, 0);
  // Refused are months outside 1 to 12, a year of three digits and anything with a letter in it.
  for (auto [m, y] : {std::pair{"13", "26"}, {"00", "26"}, {"3x", "26"}, {"03", "202"}, {"03", "2a"}})
    EXPECT_FALSE(lists::parse_month_filter(m, y, f)) << m << " " << y;
}

// Storage is (lines × 152 + 640) / 1024 in whole numbers, plus 1. Ten lines give 2160 / 1024 = 2,
// so 3; no lines give 0, so 1.
TEST(OrderListFigures, StorageAndMonthsOfWork) {
  EXPECT_EQ(lists::storage_kilobytes(10), 3);
  EXPECT_EQ(lists::storage_kilobytes(0), 1);
  // 20 million lines make 3,040,000,000 bytes before the division, which is more than a signed
  // 32-bit number holds.
  EXPECT_EQ(lists::storage_kilobytes(20000000), (20000000L * 152 + 640) / 1024 + 1);  // no overflow of 32 bits
  EXPECT_DOUBLE_EQ(lists::months_of_work(45000.0, 15000.0), 3.0);
  // A turnover of zero must give 0 months and not a division by zero.
  EXPECT_DOUBLE_EQ(lists::months_of_work(45000.0, 0.0), 0.0);
  // 5 / 15000 would be about 0.0003; the result has to be exactly 0, so such small amounts are not
  // carried as a fraction.
  EXPECT_DOUBLE_EQ(lists::months_of_work(5.0, 15000.0), 0.0);
}

// The helpers fill the receivables and order files and run a list body into a string, so each test
// can set up its own few records and compare text.
class ListFiles : public RecordsTest {
 protected:
  // The total includes 19 % tax and is split here: 119.00 gives 100.00 net and 19.00 tax, and a
  // negative total gives negative parts. A settled item gets a payment date, a note and an open
  // amount of 0; an unsettled one stays open in full.
  static void add_receivable(const std::string& nr, const std::string& order, int customer, const std::string& name,
                             const std::string& date, double total, bool settled, const std::string& kind = "A",
                             const std::string& reference = "") {
    add(store::F_AREBU,
        {{r::RECHNUNGSNR, nr}, {r::AUFTRAGSNR, order}, {r::KUNDENNR, customer_no(customer)}, {r::KUNDENNAME, name},
         {r::RECHNUNGSDATUM, date}, {r::ERLEDIGT, settled ? "J" : "N"}, {r::ZAHLUNGSDATUM, settled ? "20.03.26" : ""},
         {r::ZAHLUNGSNOTIZ, settled ? "Bank" : ""}, {r::RECHNUNGSART, kind}, {r::REFERENZ, reference}},
        {{r::NETTO_RABATT, total / 1.19}, {r::MWST, total - total / 1.19}, {r::RECHNUNGSBETRAG, total},
         {r::ZAHLBETRAG, total}, {r::OFFEN, settled ? 0.0 : total}});
  }
  // The state decides which order list takes the record, and the line count is what the storage
  // column is worked out from.
  static void add_order(const std::string& nr, const std::string& name, const std::string& state, double gross,
                        int lines, const std::string& date = "01.12.26") {
    clear_record(store::F_AUFDAT);
    set_text(store::F_AUFDAT, o::AUFTRAGSNR, nr);
    // The name is turned from UTF-8 into code page 437 before it is stored; the printout is turned
    // back the same way in run_text.
    set_text(store::F_AUFDAT, o::NAME, platform::utf8_to_cp437(name));
    set_text(store::F_AUFDAT, o::STATUS, state);
    set_text(store::F_AUFDAT, o::RECHNUNGSDATUM, date);
    // The site repeats the name, so an order that is listed shows its name twice in the printout.
    set_text(store::F_AUFDAT, o::BAUSTELLE2, platform::utf8_to_cp437("Neubau " + name));
    set_double(store::F_AUFDAT, o::BRUTTO, gross);
    set_int32(store::F_AUFDAT, o::ZEILEN, lines);
    ASSERT_EQ(add_record(store::F_AUFDAT, record_of(store::F_AUFDAT)), 0);
    ASSERT_EQ(flush_disk_buffers(), 0);
  }

  // The run's text in UTF-8.
  static std::string run_text(const std::function<bool(lists::ReportRun&)>& body, lists::ReportSelection sel = {}) {
    std::string out;
    lists::ReportRun run;
    // An eight-blank date means that the test gave none. It is replaced by a fixed day, so that
    // the heads do not change with the day of the run; a date given by the test is kept.
    sel.today = sel.today == "        " ? "23.12.26" : sel.today;
    run.sel = sel;
    // The piece is appended at once, as a string_view does not own its text.
    run.emit = [&](std::string_view s) { out += s; };
    // A true result marks the test as failed, but the text gathered so far is still returned, so
    // the later checks can show it.
    EXPECT_FALSE(body(run));
    std::string utf8, run_of;
    for (char c : out) {  // line and page ends stay what they are
      if (c == '\n' || c == '\f') {
        utf8 += platform::cp437_to_utf8(run_of) + c;
        run_of.clear();
      } else {
        run_of += c;
      }
    }
    // Text after the last line or page end has not been converted in the loop and is added here.
    return utf8 + platform::cp437_to_utf8(run_of);
  }
  // The search goes on one position after each hit, so overlapping hits would be counted as well.
  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

// Without a month, whatever is still open is listed, whatever its date. With a month, the date
// decides and settled items come in too. The three items differ in just these points: settled in
// March 2026, open in March 1999, open in April 2026.
TEST_F(ListFiles, OpenItemsWithoutMonthLeaveOutSettledWithMonthTakeTheChosenYear) {
  add_customer(7, "Meier", "Hauptstr. 1", "12345 Dorf");
  add_receivable("000101", "000011", 7, "Meier", "10.03.26", 119.0, true);
  add_receivable("000102", "R00012", 7, "Meier", "11.03.99", 238.0, false);
  add_receivable("000103", "000013", 9, "Unbekannt", "12.04.26", 357.0, false);

  std::string all = run_text([](lists::ReportRun& run) { return lists::print_open_items(run); });
  EXPECT_EQ(count(all, "000101"), 0);
  EXPECT_EQ(count(all, "000102"), 1);
  EXPECT_EQ(count(all, "000103"), 1);
  EXPECT_NE(all.find(" 9 Liste der offenen Kundenforderungen      vom   23. Dezember  2026  Seite 1\n"), std::string::npos);
  EXPECT_NE(all.find("000102                     11.03.99  Hauptstr. 1          12345 Dorf"), std::string::npos)
      << all;  // an order number with "R" leaves its column blank
  EXPECT_NE(all.find("000103     000013          12.04.26 " + std::string(42, ' ') + "\nUnbekannt"),
            std::string::npos);  // customer not on file: address blank
  // The sums are those of the two open items: 200.00 + 300.00 net, 38.00 + 57.00 tax and 238.00 +
  // 357.00 gross. The settled 119.00 must not be in them.
  EXPECT_NE(all.find("Gesamtsummen :           500.00    95.00     595.00     0.00           595.00 EUR"),
            std::string::npos)
      << all;

  lists::ReportSelection march26;
  march26.month = {3, 2026};
  std::string m26 = run_text([](lists::ReportRun& run) { return lists::print_open_items(run); }, march26);
  EXPECT_EQ(count(m26, "000101"), 1);  // settled, listed with its payment
  EXPECT_EQ(count(m26, "000102"), 0);  // March 1999
  EXPECT_EQ(count(m26, "000103"), 0);
  EXPECT_NE(m26.find("Zahlungs - Dat. : 20.03.26  Art : Bank"), std::string::npos);

  // The same month in the other century must turn the result round: 000102 is now in and 000101 is
  // out.
  lists::ReportSelection march99;
  march99.month = {3, 1999};
  std::string m99 = run_text([](lists::ReportRun& run) { return lists::print_open_items(run); }, march99);
  EXPECT_EQ(count(m99, "000101"), 0);
  EXPECT_EQ(count(m99, "000102"), 1);
}

// Customer 7 has an account on file and customer 8 is not added at all, which gives both contents
// of the account column. The credit of -50.00 goes into the column for returns and is not taken
// off the invoices.
TEST_F(ListFiles, JournalPutsNegativeTotalsUnderReturnsAndCarriesSumsOver) {
  add(store::F_AKUNDEN, {{slots::akunden::NUMMER, customer_no(7)}, {slots::akunden::NAME, "Meier"},
                         {slots::akunden::KONTO, "10007"}});
  add_receivable("000200", "000020", 7, "Meier", "05.02.26", -50.0, false, "G");
  add_receivable("000201", "000021", 7, "Meier", "06.02.99", 80.0, false);  // other century: not in 2026
  for (int i = 0; i < 50; ++i) {
    // Six digits and the closing zero fill the array exactly; the numbers run from 000300 to
    // 000349.
    char nr[7];
    std::snprintf(nr, sizeof nr, "%06d", 300 + i);
    // The first invoice alone has the kind L and a reference, so one row can be checked for both.
    add_receivable(nr, "000030", 8, "Kunde", "07.02.26", 10.0, false, i == 0 ? "L" : "A", i == 0 ? "RE-4711" : "");
  }
  lists::ReportSelection sel;
  sel.month = {2, 2026};
  std::string text = run_text([](lists::ReportRun& run) { return lists::print_booking_journal(run, "Elektro Muster"); }, sel);

  // The month in the head comes from the selection, not from the day of the run, which is in
  // December.
  EXPECT_NE(text.find(" Mandant : Elektro Muster" + std::string(26 + 14, ' ') + "Buchungs-Monat :  02/26"),
            std::string::npos);
  EXPECT_NE(text.find("│Meier                                   │          │    -50.00│10007│ 000200 │ │05.02.26│___________│"),
            std::string::npos)
      << text;
  EXPECT_EQ(count(text, "000201"), 0);
  EXPECT_NE(text.find("│ 000300 │L│07.02.26│  RE-4711  │"), std::string::npos);
  EXPECT_NE(text.find("│    8│"), std::string::npos);  // no account on file: the customer number

  // 51 rows over pages of 48: page 1 ends after the row that passes 48 and
  // carries the credit and 48 invoices of 10.00 over.
  const std::string sums = "│    480.00│    -50.00│     │";
  // Page 1 holds the credit and 48 invoices, 49 rows in all, so 480.00 and -50.00 are carried over
  // and two invoices are left for page 2.
  size_t page_end = text.find("│Übertrag auf Seite   2                  " + sums);
  ASSERT_NE(page_end, std::string::npos) << text;
  // The carry-over line has to stand before the form feed and the brought-forward line after it,
  // with the same two sums.
  size_t page2 = text.find("\f");
  ASSERT_LT(page_end, page2);
  size_t brought = text.find("│Übertrag von Seite   1                  " + sums, page2);
  ASSERT_NE(brought, std::string::npos);
  EXPECT_NE(text.find("Seite :   2", page2), std::string::npos);
  // The two invoices on page 2 bring the carried 480.00 up to 500.00; the returns stay at -50.00.
  EXPECT_NE(text.find("│Gesamtsumme                             │    500.00│    -50.00│"), std::string::npos);
  // Every box line is 137 columns wide.
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("│") != std::string::npos || line.find("╘") != std::string::npos) {
      // Counted in code page 437, where a box character is one byte. In UTF-8 it takes three, so
      // the length there would depend on the number of box characters in the line.
      EXPECT_EQ(platform::utf8_to_cp437(line).size(), 137u) << line;  // 10 blanks and the box
    }
  }
}

// The four records cover the states: B is an order, A a quotation, and the blank one belongs to
// neither list. The printout is compared as a whole, so each blank, rule and line end counts, up
// to the form feed at the end.
TEST_F(ListFiles, OrderListGoldenPrintout) {
  add_order("000001", "Becker", "B", 30000.0, 10);
  add_order("000002", "Schulz", "A", 999.5, 0);    // a quotation
  // A date of dashes is printed as an empty column, so the amount still stands in its place.
  add_order("000003", "Adler", "B", 15000.0, 3, "--------");
  add_order("R00004", "Reparatur", " ", 50.0, 1);  // neither
  std::string text = run_text([](lists::ReportRun& run) { return lists::print_order_list(run, lists::ORDER_LIST, 15000.0); });
  // The single and the double rule, each 80 characters wide.
  std::string c4, cd;
  for (int i = 0; i < 80; ++i) c4 += "─", cd += "═";
  const std::string expected = c4 + "\n 11 Auftrags - Liste                         vom   23. Dezember  2026  Seite 1\n" + c4 +
                               "\nAuftr.Nr. Bauherr  /  Objekt                       Datum    Betrag    Speicher\n" + c4 + "\n" +
                               "000001 Becker                                   01.12.26  30000.00 EUR      3 Kb\n"
                               "       Neubau Becker                           \n" + c4 + "\n" +
                               "000003 Adler                                              15000.00 EUR      2 Kb\n"
                               "       Neubau Adler                            \n" + c4 + "\n" +
                               "Auftragsbestand gesamt       45000.00 EUR\n\n\n     Auftragsbestand =  3.00 Monate.\n\f";
  // The total is 30000.00 + 15000.00 = 45000.00, which at 15000.00 a month is 3.00 months. Three
  // lines of order text need (456 + 640) / 1024 + 1 = 2 Kb.
  EXPECT_EQ(text, expected);

  std::string quotes = run_text([](lists::ReportRun& run) { return lists::print_order_list(run, lists::QUOTATION_LIST, 0.0); });
  EXPECT_EQ(count(quotes, "Schulz"), 2);  // name and site line
  EXPECT_EQ(count(quotes, "Becker"), 0);
  EXPECT_EQ(count(quotes, "R00004"), 0);
  EXPECT_NE(quotes.find("Angebotsbestand gesamt   " + std::string(6, ' ') + "999.50 EUR\n" + cd + "\n"), std::string::npos);

  lists::ReportSelection range;
  // Both limits belong to the range. Order 000002 lies inside it too but is a quotation, so just
  // 000003 is left for this list.
  range.from = "000002";
  range.to = "000003";
  std::string ranged = run_text([](lists::ReportRun& run) { return lists::print_order_list(run, lists::ORDER_LIST, 0.0); }, range);
  EXPECT_EQ(count(ranged, "Becker"), 0);
  EXPECT_EQ(count(ranged, "000003 Adler"), 1);
  EXPECT_NE(ranged.find("Auftragsbestand =  0.00 Monate."), std::string::npos);  // no monthly turnover
}

// The semicolon in the name must lead to quotes in both fields that contain it, the name and the
// site, while the fields without one stay bare.
TEST_F(ListFiles, OrderListCsvReadsBackFieldByField) {
  add_order("000001", "Müller; Söhne", "B", 1234.5, 10);
  add_order("000003", "Adler", "B", 15000.0, 3);
  std::string error;
  long rows = 0;
  ASSERT_TRUE(lists::write_order_list_csv(lists::ORDER_LIST, {}, "AUFTRAEGE.CSV", error, &rows)) << error;
  EXPECT_EQ(rows, 2);
  std::string bytes = testenv::file_bytes("AUFTRAEGE.CSV");
  // Stops the test if the mark is missing or the file is shorter than it, before the three bytes
  // are cut off below.
  ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  std::vector<std::string> lines;
  std::istringstream in(bytes.substr(3));
  // The split is at LF, so each line must still have its CR at the end, the last one included. The
  // check for an empty line comes first, because back() needs at least one character.
  for (std::string line; std::getline(in, line);) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r');
    line.pop_back();
    lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Auftragsnummer;Name;Datum;Betrag;Speicher KB;Objekt");
  EXPECT_EQ(lines[1], "000001;\"Müller; Söhne\";01.12.26;1234,50;3;\"Neubau Müller; Söhne\"");
  EXPECT_EQ(lines[2], "000003;Adler;01.12.26;15000,00;2;Neubau Adler");
}

// The CSV files have to take the same records as the printed lists. An empty selection has no
// month, so the open items leave out the settled 000101 and keep the other two, whatever their
// year.
TEST_F(ListFiles, OpenItemsAndJournalCsvFollowTheirListsFilters) {
  add_customer(7, "Meier", "Hauptstr. 1", "12345 Dorf");
  add_receivable("000101", "000011", 7, "Meier", "10.03.26", 119.0, true);
  // A negative total, open and from 1999. It must appear among the open items with a minus sign on
  // net, tax, gross and open amount.
  add_receivable("000102", "000012", 7, "Meier", "11.03.99", -238.0, false);
  add_receivable("000103", "000013", 9, "Unbekannt", "12.03.26", 357.0, false);
  std::string error;
  long rows = 0;
  ASSERT_TRUE(lists::write_open_items_csv({}, "OP.CSV", error, &rows)) << error;
  EXPECT_EQ(rows, 2);
  const std::string open = testenv::file_bytes("OP.CSV");
  EXPECT_NE(open.find("\r\n000102;000012;11.03.99;    7;Meier;Hauptstr. 1;12345 Dorf;-200,00;-38,00;-238,00;0,00;-238,00;N;;\r\n"),
            std::string::npos)
      << open;
  EXPECT_NE(open.find("\r\n000103;000013;12.03.26;    9;Unbekannt;;;300,00;57,00;357,00;0,00;357,00;N;;\r\n"),
            std::string::npos);

  // The journal goes by the month and takes settled items as well, so its two rows are 000101 and
  // 000103.
  lists::ReportSelection march26;
  march26.month = {3, 2026};
  ASSERT_TRUE(lists::write_journal_csv(march26, "JOURNAL.CSV", error, &rows)) << error;
  EXPECT_EQ(rows, 2);  // March 1999 is not March 2026
  const std::string journal = testenv::file_bytes("JOURNAL.CSV");
  // Three bytes for the mark and 21 for the first three column names with their semicolons.
  EXPECT_EQ(journal.substr(0, 3 + 21), "\xEF\xBB\xBFName;Brutto;Retouren;");
  // A positive total fills the gross column and leaves the one for returns empty, as in the
  // printed journal.
  EXPECT_NE(journal.find("\r\nMeier;119,00;;"), std::string::npos) << journal;
  EXPECT_EQ(journal.find("000102"), std::string::npos);
}

}  // namespace
