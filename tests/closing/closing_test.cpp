// The closing's reports and resets, its history, and the deletion of old
// invoices with their documents and the archive.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../records/records_fixture.h"
#include "closing/invoice_deletion.h"
#include "closing/staff_hours.h"
#include "documents/order_time_records.h"
#include "slots/apers.h"
#include "closing/turnovers.h"
#include "platform/dates.h"
#include "slots/aartikel.h"
#include "slots/akunden.h"
#include "slots/aliefer.h"
#include "slots/arebu.h"
#include "slots/aufdat.h"
#include "slots/auftext.h"
#include "slots/azahlung.h"
#include "store/field_keys.h"

namespace closing_test {
namespace {

using namespace closing;
using records_test::customer_no;
namespace K = slots::akunden;
namespace A = slots::aartikel;
namespace R = slots::arebu;
namespace O = slots::aufdat;

// The helpers write records straight into the file set that the base fixture provides, and read
// them back through the one record buffer each file has. A read therefore replaces what that
// buffer held, and a following get or rewrite works on the record read last.
class ClosingTest : public records_test::RecordsTest {
 protected:
  static void customer_with(int n, const std::string& name, double month, double year = 0) {
    add(store::F_AKUNDEN, {{K::NUMMER, customer_no(n)}, {K::NAME, name}, {K::ORT, "12345 Stadt"}},
        {{K::UMSATZ_MONAT, month}, {K::UMSATZ_JAHR, year}});
  }
  static void article_with(const std::string& supplier, const std::string& nr, double quantity, double amount) {
    add(store::F_AARTIKEL, {{A::LIEFERANT, supplier}, {A::ARTIKELNR, nr}, {A::TEXT1, "Artikel " + nr}, {A::EINHEIT, "Stck"}},
        {{A::MENGE_MONAT, quantity}, {A::UMSATZ_MONAT, amount}});
  }
  // Gives -1 for a customer that cannot be read, so a lost record is never mistaken for one whose
  // turnover was reset to 0.
  static double customer_month(int n) {
    const std::string no = customer_no(n);
    if (store::read_by_fields(store::F_AKUNDEN, 1, {{K::NUMMER, no.data()}}, store::record_of(store::F_AKUNDEN)) != 0)
      return -1;
    return store::get_double(store::F_AKUNDEN, K::UMSATZ_MONAT);
  }
  // Paid and open go together: a paid invoice is marked "J" with nothing open, an unpaid one "N"
  // with the full 116 open. All of them belong to customer 1.
  static void invoice(const std::string& number, const std::string& order, const std::string& date, bool paid) {
    add(store::F_AREBU, {{R::RECHNUNGSNR, number}, {R::AUFTRAGSNR, order}, {R::KUNDENNR, customer_no(1)},
                         {R::KUNDENNAME, "Kunde " + number}, {R::RECHNUNGSDATUM, date}, {R::ERLEDIGT, paid ? "J" : "N"}},
        {{R::RECHNUNGSBETRAG, 116}, {R::OFFEN, paid ? 0 : 116}});
  }
  // A document is two records, its header and a text record keyed by the number plus "RK", so that
  // a deletion can be checked for both.
  static void document(const std::string& number, const std::string& invoice_number) {
    add(store::F_AUFDAT, {{O::AUFTRAGSNR, number}, {O::RECHNUNGSNR, invoice_number}, {O::NAME, "Kunde"}});
    add(store::F_AUFTEXT, {{slots::auftext::SCHLUESSEL, number + "RK"}});
  }
  // Besides answering, a hit leaves the found record in the file's buffer, ready to be changed and
  // rewritten.
  static bool on_file(int file, int slot, const std::string& value) {
    return store::read_by_fields(file, 1, {{slot, value.data()}}, store::record_of(file)) == 0;
  }
  static int pages(const std::string& report) { return int(std::count(report.begin(), report.end(), '\f')); }
  // Each page ends with a form feed; text after the last one would be dropped here.
  static std::vector<std::string> page_texts(const std::string& report) {
    std::vector<std::string> out;
    size_t pos = 0;
    for (size_t end; (end = report.find('\f', pos)) != std::string::npos; pos = end + 1) out.push_back(report.substr(pos, end - pos));
    return out;
  }
  static int entry_lines(const std::string& page) {
    int n = 0;
    std::istringstream in(page);
    // Counts what is left after leaving out short lines, the heading with its page number and the
    // ruled lines, which are told by ten 0xC4 characters in a row. A new kind of heading line over
    // 12 characters would be counted as an entry.
    for (std::string l; std::getline(in, l);)
      if (l.size() > 12 && l.find("Seite") == std::string::npos && l.find(std::string(10, char(0xC4))) == std::string::npos) ++n;
    return n;
  }
};

// Selecting and printing use different limits: a turnover of 0.005 is selected, so that no
// remainder survives the reset, but it gets no line in the report, where it would say nothing. A
// turnover of 0 is not even selected.
TEST_F(ClosingTest, TinyTurnoverIsResetButNotPrinted) {
  customer_with(1, "Klein", 0.005);
  customer_with(2, "Gross", 250);
  customer_with(3, "Null", 0);
  ClosingRun run;
  run.customers = customer_turnovers(Period::MONTH);
  ASSERT_EQ(run.customers.size(), 2u);  // 0.005 is there to be reset
  // The report is kept in the run because the reset also files it in the history, under a label
  // with the run's date.
  run.report = customer_report(run.customers, "31.01.27", {});
  EXPECT_EQ(run.report.find("Klein"), std::string::npos);
  EXPECT_NE(run.report.find("Gross, 12345 Stadt"), std::string::npos);
  EXPECT_NE(run.report.find("    250.00\n"), std::string::npos);
  EXPECT_EQ(pages(run.report), 1);
  run.reset_customers = true;
  run.today = "31.01.27";
  ASSERT_EQ(reset_turnovers(run), 0);
  EXPECT_EQ(customer_month(1), 0.0);
  EXPECT_EQ(customer_month(2), 0.0);
  // Kept for a reprint.
  const std::vector<ClosingRecord> history = closing_history();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_NE(history[0].label.find("vom 31.01.27"), std::string::npos);
  EXPECT_EQ(closing_report(history[0].name), run.report);
}

TEST_F(ClosingTest, SixtyCustomersFillPageOneWithFiftyThree) {
  ASSERT_EQ(store::begin_batch(), 0);
  for (int i = 1; i <= 60; ++i) {
    // The buffer is shared by all the adds, so it is emptied first; fields not set below would
    // otherwise keep the previous customer's values.
    store::clear_record(store::F_AKUNDEN);
    store::set_text(store::F_AKUNDEN, K::NUMMER, customer_no(i));
    // Counting from 101 gives all the names the same length, so they sort in the same order as
    // their numbers.
    store::set_text(store::F_AKUNDEN, K::NAME, "Kunde " + std::to_string(100 + i));
    store::set_double(store::F_AKUNDEN, K::UMSATZ_MONAT, 10);
    ASSERT_EQ(store::add_record(store::F_AKUNDEN, store::record_of(store::F_AKUNDEN)), 0);
  }
  ASSERT_EQ(store::end_batch(), 0);
  const std::string report = customer_report(customer_turnovers(Period::MONTH), "31.01.27", {});
  const std::vector<std::string> p = page_texts(report);
  ASSERT_EQ(p.size(), 2u);
  // 53 entries fill the first page and the remaining 60 - 53 = 7 go to the second.
  EXPECT_EQ(entry_lines(p[0]), 53);
  EXPECT_EQ(entry_lines(p[1]), 7);
  EXPECT_NE(p[1].find("Seite   2"), std::string::npos);
}

TEST_F(ClosingTest, EachSupplierStartsOnItsOwnPageOne) {
  add_supplier("00001", "Grosshandel Eins");
  add_supplier("00002", "Grosshandel Zwei");
  add_supplier("00003", "Grosshandel Drei");
  article_with("00001", "A1", 2, 20);
  article_with("00002", "B1", 3, 30);
  article_with("00002", "B2", 0, 0);
  // A quantity that rounds to 0.00 still gets the third supplier a page, since the article has an
  // amount of 5.
  article_with("00003", "C1", 0.001, 5);
  const std::string report = article_report(article_turnovers(Period::MONTH), "31.01.27", {});
  const std::vector<std::string> p = page_texts(report);
  ASSERT_EQ(p.size(), 3u);
  const char* names[] = {"Grosshandel Eins", "Grosshandel Zwei", "Grosshandel Drei"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(p[i].find(names[i]), std::string::npos) << i;
    // The page number starts again with each supplier, so that each part can be filed on its own;
    // three pages all say page 1.
    EXPECT_NE(p[i].find("Seite   1"), std::string::npos) << i;
  }
  EXPECT_NE(p[0].find("      2.00 Stck      20.00 EUR"), std::string::npos);
}

TEST_F(ClosingTest, ResetTakesOffWhatWasReportedOnly) {
  customer_with(1, "Meier", 100);
  ClosingRun run;
  run.reset_customers = true;
  run.customers = customer_turnovers(Period::MONTH);
  // An invoice booked on another workstation after the report.
  ASSERT_TRUE(on_file(store::F_AKUNDEN, K::NUMMER, customer_no(1)));
  // Works on the record that on_file has just left in the buffer, as a booking between report and
  // reset would.
  store::set_double(store::F_AKUNDEN, K::UMSATZ_MONAT, 160);
  ASSERT_EQ(store::rewrite_record(store::F_AKUNDEN, store::record_of(store::F_AKUNDEN)), 0);
  ASSERT_EQ(reset_turnovers(run), 0);
  // The reset subtracts the reported 100 from the current 160 and does not write 0, so the 60
  // booked in between will appear in the next closing.
  EXPECT_DOUBLE_EQ(customer_month(1), 60);
}

TEST_F(ClosingTest, KilledResetLeavesAllOrNothing) {
  ASSERT_EQ(store::begin_batch(), 0);
  for (int i = 1; i <= 300; ++i) {
    store::clear_record(store::F_AKUNDEN);
    store::set_text(store::F_AKUNDEN, K::NUMMER, customer_no(i));
    store::set_text(store::F_AKUNDEN, K::NAME, "Kunde");
    store::set_double(store::F_AKUNDEN, K::UMSATZ_MONAT, 10);
    ASSERT_EQ(store::add_record(store::F_AKUNDEN, store::record_of(store::F_AKUNDEN)), 0);
  }
  ASSERT_EQ(store::end_batch(), 0);
  // Closed before the fork, so that parent and child share no open files and each opens the set
  // for itself.
  ASSERT_EQ(store::close_file_set(), 0);
  // The first five values kill the child during the reset, the last is never reached and lets it
  // finish. That one must come last, because it uses up the turnovers the other rounds need.
  for (int kill_at : {1, 57, 150, 299, 300, 100000}) {
    pid_t child = fork();
    if (child == 0) {
      if (store::open_file_set("AUFTRAG.CTP") != 0) _exit(3);
      ClosingRun run;
      run.reset_customers = true;
      run.report = "x";
      run.customers = customer_turnovers(Period::MONTH);
      run.progress = [kill_at](long done) {
        // SIGKILL cannot be caught, so no destructor or handler gets to tidy up. What the files
        // hold afterwards depends on the batch alone.
        if (done == kill_at) raise(SIGKILL);
      };
      // _exit skips the exit handlers and stream buffers inherited from the test program, which
      // would otherwise run or be printed twice. The codes 3 and 4 tell a failed open from a
      // failed reset.
      _exit(reset_turnovers(run) == 0 ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The set must open and pass its check right after the kill, before the customers are counted.
    ASSERT_EQ(store::open_file_set("AUFTRAG.CTP"), 0);
    ASSERT_EQ(store::check_file_set(), 0);
    int reset = 0;
    for (int i = 1; i <= 300; ++i) reset += customer_month(i) == 0.0 ? 1 : 0;
    if (kill_at <= 300) {
      ASSERT_TRUE(WIFSIGNALED(status)) << kill_at;
      // Even a kill after customer 300 leaves nothing reset: the last progress call comes before
      // the batch is completed. The history entry belongs to the same batch and is missing too.
      EXPECT_EQ(reset, 0) << "killed at " << kill_at;
      EXPECT_TRUE(closing_history().empty());
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      EXPECT_EQ(reset, 300);
      EXPECT_EQ(closing_history().size(), 1u);
    }
    ASSERT_EQ(store::close_file_set(), 0);
  }
  // Leaves the file set open, as it was when the test began.
  ASSERT_EQ(store::open_file_set("AUFTRAG.CTP"), 0);
}

// An order counts by its invoice date and status, R and T here, and not by when the hours were
// worked.
TEST_F(ClosingTest, StaffHoursOfTheInvoicedOrdersOfThePeriod) {
  add(store::F_APERS, {{slots::apers::NUMMER, "001"}, {slots::apers::NAME, "Huber"}}, {{slots::apers::STUNDENLOHN, 40}});
  add(store::F_AUFDAT, {{O::AUFTRAGSNR, "900001"}, {O::STATUS, "R"}, {O::RECHNUNGSDATUM, "05.01.27"}});
  add(store::F_AUFDAT, {{O::AUFTRAGSNR, "900002"}, {O::STATUS, "T"}, {O::RECHNUNGSDATUM, "20.01.27"}});
  add(store::F_AUFDAT, {{O::AUFTRAGSNR, "900003"}, {O::STATUS, "R"}, {O::RECHNUNGSDATUM, "20.12.26"}});  // last month
  add(store::F_AUFDAT, {{O::AUFTRAGSNR, "900004"}, {O::STATUS, "B"}, {O::RECHNUNGSDATUM, "        "}});  // not invoiced
  auto book = [](const std::string& order, const std::string& staff, float first, float second) {
    documents::TimeSheet now, stored;
    now.order = order;
    now.staff = staff;
    now.hours[0] = first;
    now.hours[1] = second;
    // A failed assertion leaves only this lambda, not the test; the checks on the sums below would
    // then show the missing hours.
    ASSERT_EQ(documents::book_time_sheet({}, now, stored), 0);
  };
  for (const char* order : {"900001", "900002", "900003", "900004"}) book(order, "001", 8, 4);
  book("900002", "007", 2.5f, 0);  // staff 007 is not on file
  const std::vector<StaffHours> staff = staff_hours(Period::MONTH, "31.01.27");
  ASSERT_EQ(staff.size(), 2u);
  EXPECT_EQ(staff[0].number, "001");
  // Two orders of the month with 8 + 4 hours each make 24, and at 40 an hour they cost 960.
  EXPECT_DOUBLE_EQ(staff[0].hours, 24);
  EXPECT_EQ(staff[0].orders, 2);
  EXPECT_DOUBLE_EQ(staff[0].cost, 960);
  // The year 2026 holds only order 900003, so staff 007, who booked on a January order, does not
  // appear.
  EXPECT_EQ(staff_hours(Period::YEAR, "31.12.26").size(), 1u);
  const std::string report = staff_report(staff, Period::MONTH, "31.01.27", {});
  // Hours of a staff number without a record are still listed, with a note in place of the name,
  // and they count in the sum: 24 + 2.5 = 26.50. The hex escape ends before the "s", which is no
  // hex digit.
  EXPECT_NE(report.find("Personal-Nr. 007 gel\x94scht !"), std::string::npos) << report;
  EXPECT_NE(report.find("Huber"), std::string::npos);
  EXPECT_NE(report.find("26.50 Std."), std::string::npos);  // the sum line
}

TEST(ClosingDates, CutOffRetentionAndDocumentNumbers) {
  // 29 February shares its day number with 1 March, so differences between dates take no account
  // of the leap day. Two-digit years are put in order across the century: 99 comes before 00.
  EXPECT_EQ(platform::date_to_days("29.02.92"), platform::date_to_days("01.03.92"));
  EXPECT_LT(platform::date_to_days("31.12.99"), platform::date_to_days("01.01.00"));
  const struct {
    const char *cut_off, *today;
    bool allowed;
  } cases[] = {{"01.01.91", "23.12.26", true},  {"23.12.16", "23.12.26", true}, {"24.12.16", "23.12.26", false},
               {"01.01.20", "23.12.26", false}, {"31.12.99", "23.12.26", true}, {"xx.01.20", "23.12.26", false}};
  for (const auto& c : cases) EXPECT_EQ(cut_off_allowed(c.cut_off, c.today, 10), c.allowed) << c.cut_off;
  // An invoice without an order gets "R" and its last five digits. The first digit is lost, so
  // 212345 and 312345 both lead to R12345.
  EXPECT_EQ(document_of_invoice("      ", "312345"), "R12345");
  EXPECT_EQ(document_of_invoice("250017", "312345"), "250017");
}

TEST_F(ClosingTest, OldInvoicesGoWithTheirDocumentsIntoTheArchive) {
  invoice("100001", "900001", "31.12.90", true);
  invoice("100002", "900002", "01.01.91", true);
  invoice("100003", "      ", "15.06.90", true);  // stand-alone: R00003
  invoice("100004", "900004", "15.06.90", false);
  invoice("312345", "      ", "15.06.90", true);
  document("900001", "100001");
  document("900002", "100002");
  document("R00003", "100003");
  document("900004", "100004");
  // Invoice 312345 leads to this key as well, so a deletion that went by the key alone would
  // remove a document that is not its own.
  document("R12345", "212345");  // another invoice's "R" document with the same key
  add(store::F_AZAHLUNG, {{slots::azahlung::RECHNUNGSNR, "100001"}, {slots::azahlung::LAUFNR, "0001"}}, {{slots::azahlung::BETRAG, 116}});
  add(store::F_AZAHLUNG, {{slots::azahlung::RECHNUNGSNR, "100002"}, {slots::azahlung::LAUFNR, "0001"}}, {{slots::azahlung::BETRAG, 116}});
  // The cut-off day itself is not included, which spares 100002. The flag restricts the list to
  // paid invoices; without it 100004 is the fourth.
  EXPECT_EQ(invoices_before("01.01.91", true), (std::vector<std::string>{"100001", "100003", "312345"}));
  EXPECT_EQ(invoices_before("01.01.91", false).size(), 4u);
  const DeletionResult r = delete_invoices(invoices_before("01.01.91", true));
  EXPECT_EQ(r.deleted, 3);
  // Two and not three: 900001 and R00003 go, while R12345 carries another invoice number and stays
  // with its texts.
  EXPECT_EQ(r.documents, 2);
  EXPECT_TRUE(r.failed.empty());
  for (const char* gone : {"100001", "100003", "312345"}) EXPECT_FALSE(on_file(store::F_AREBU, R::RECHNUNGSNR, gone));
  for (const char* kept : {"100002", "100004"}) EXPECT_TRUE(on_file(store::F_AREBU, R::RECHNUNGSNR, kept));
  EXPECT_FALSE(on_file(store::F_AUFDAT, O::AUFTRAGSNR, "900001"));
  EXPECT_FALSE(on_file(store::F_AUFDAT, O::AUFTRAGSNR, "R00003"));
  EXPECT_TRUE(on_file(store::F_AUFDAT, O::AUFTRAGSNR, "R12345"));
  EXPECT_TRUE(on_file(store::F_AUFDAT, O::AUFTRAGSNR, "900002"));
  EXPECT_FALSE(on_file(store::F_AUFTEXT, slots::auftext::SCHLUESSEL, "900001RK"));
  EXPECT_TRUE(on_file(store::F_AUFTEXT, slots::auftext::SCHLUESSEL, "R12345RK"));
  EXPECT_FALSE(on_file(store::F_AZAHLUNG, slots::azahlung::RECHNUNGSNR, "100001"));
  EXPECT_TRUE(on_file(store::F_AZAHLUNG, slots::azahlung::RECHNUNGSNR, "100002"));
  std::ifstream archived(dir.path() / ARCHIVE_DIRECTORY / "RE100001.TXT");
  std::stringstream text;
  text << archived.rdbuf();
  EXPECT_NE(text.str().find("Rechnung 100001 vom 31.12.90"), std::string::npos);
  EXPECT_NE(text.str().find("Beleg 900001"), std::string::npos);
  // An invoice that had no document of its own is archived all the same.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / ARCHIVE_DIRECTORY / "RE312345.TXT"));
}

}  // namespace
}  // namespace closing_test
