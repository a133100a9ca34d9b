// The booking file's fixed lines byte for byte, which invoices a run
// writes, the exported marks and the DATEV batch field by field.
#include <fstream>
#include <sstream>

#include "lists/report_dialog.h"
#include "receivables/booking_file.h"
#include "receivables/datev_batch.h"
#include "receivables_fixture.h"

namespace receivables_test {
namespace {

using namespace receivables;

// booking_line takes no invoice: it works on the record that add_invoice left current. The tests
// therefore add first and format second, and they change sel and how before calling
// export_bookings.
class BookingFileTest : public ReceivablesTest {
 protected:
  void SetUp() override {
    ReceivablesTest::SetUp();
    namespace P = slots::aparams;
    store::set_text(store::F_APARAMS, P::FIBU_DEBITOR, "10000");
    store::set_text(store::F_APARAMS, P::FIBU_SACHKONTO, "8400");
    store::set_text(store::F_APARAMS, P::FIBU_KENNZEICHEN, "A");
    store::set_text(store::F_APARAMS, P::DATEV_BERATER, "1234567");
    store::set_text(store::F_APARAMS, P::DATEV_MANDANT, "42");
    store::set_int16(store::F_APARAMS, P::DATEV_KONTENLAENGE, 4);
    sel.key_slot = 1;
    sel.today = "15.04.26";
    how.today = sel.today;
    how.created = "20260415120000000";
  }

  std::string line_of(const Invoice& i) {
    add_invoice(i);
    std::string line;
    EXPECT_TRUE(booking_line(booking_accounts(), line));
    return line;
  }

  // A file that does not exist gives an empty string, which is how the tests see that nothing was
  // written. Binary mode keeps CR LF as stored.
  std::string file(const std::string& name) {
    std::ifstream in(dir.path() / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  lists::ReportSelection sel;
  BookingExport how;
};

// The three sums of an invoice stand in another order in the line: 99.5, 97.51, 1.99 becomes
// 99.50, 1.99, 97.51, filled with zeros to 11 characters. Customers 100 and 200 share D10000,
// because the account comes from the parameters and not from the customer number.
TEST_F(BookingFileTest, LinesAreByteExact) {
  const struct {
    Invoice invoice;
    const char* line;
  } cases[] = {
      {{"260001", customer_no(100), "Meier", "03.03.26", 1160, 0, 0},
       "*,5,D10000         ,S8400          ,260001    ,00001160.00,00000000.00,00000000.00,000,A,00,03.03.26,"
       "RA Meier            \r\n"},
      // A cancellation keeps its minus sign inside the 11 characters.
      {{"260002", customer_no(100), "Meier", "04.03.26", -1160, -660, 0},
       "*,5,D10000         ,S8400          ,260002    ,-0001160.00,00000000.00,-0000660.00,000,A,00,04.03.26,"
       "RA Meier            \r\n"},
      // Umlauts in code page 437 (ü = 0x81), the name cut to 17.
      {{"260003", customer_no(200), "Müller Heizungsbau GmbH", "05.03.26", 99.5, 97.51, 1.99},
       "*,5,D10000         ,S8400          ,260003    ,00000099.50,00000001.99,00000097.51,000,A,00,05.03.26,"
       "RA M\x81ller Heizungsba\r\n"},
  };
  for (const auto& c : cases) {
    const std::string line = line_of(c.invoice);
    EXPECT_EQ(line, c.line) << c.invoice.number;
    // BOOKING_LINE_LENGTH leaves out the CR LF, hence the + 2.
    EXPECT_EQ(line.size(), size_t(BOOKING_LINE_LENGTH + 2));
  }
}

// A sum has 11 characters including point, cents and minus sign. 99999999.99 just fits;
// 100000000.00 needs 12, and so does -10000000.00, since the sign takes one place.
TEST_F(BookingFileTest, AmountTooWideIsRefusedNotBroken) {
  add_invoice({"260010", customer_no(100), "Gross", "03.03.26", 100000000.0, 0, 0});
  std::string line;
  EXPECT_FALSE(booking_line(booking_accounts(), line));
  add_invoice({"260011", customer_no(100), "Gross", "03.03.26", 99999999.99, 0, 0});
  EXPECT_TRUE(booking_line(booking_accounts(), line));
  add_invoice({"260012", customer_no(100), "Klein", "03.03.26", -10000000.0, 0, 0});
  EXPECT_FALSE(booking_line(booking_accounts(), line));
  // With no month set the run meets all three invoices, writes the one that fits and goes on past
  // the others, listing their numbers.
  BookingResult r = export_bookings(sel, how);
  EXPECT_EQ(r.written, 1);
  EXPECT_EQ(r.refused, (std::vector<std::string>{"260010", "260012"}));
}

TEST_F(BookingFileTest, MonthOfTheChosenYearOnlyAppendedAndMarked) {
  add_invoice({"250001", customer_no(100), "Alt", "10.03.25", 100, 100, 0});
  add_invoice({"260001", customer_no(100), "Neu", "10.03.26", 200, 200, 0});
  add_invoice({"260002", customer_no(100), "April", "01.04.26", 300, 300, 0});
  ASSERT_TRUE(lists::parse_month_filter("03", "2026", sel.month));
  BookingResult r = export_bookings(sel, how);
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(r.written, 1);
  const std::string once = file(BOOKING_FILE);
  EXPECT_NE(once.find(",260001    ,"), std::string::npos);
  EXPECT_EQ(once.size(), size_t(BOOKING_LINE_LENGTH + 2));
  EXPECT_EQ(stored("260001", R::EXPORTIERT), "15.04.26");
  EXPECT_EQ(stored("250001", R::EXPORTIERT), "        ");
  EXPECT_EQ(exported_months(), (std::vector<std::string>{"2026-03"}));

  // Run again: appended (the package expects it) unless exported ones are
  // left out on request.
  r = export_bookings(sel, how);
  EXPECT_EQ(r.written, 1);
  EXPECT_EQ(file(BOOKING_FILE), once + once);
  how.skip_exported = true;
  r = export_bookings(sel, how);
  EXPECT_EQ(r.written, 0);
  // Only 260001 counts as skipped: the other two invoices are outside the month and carry no mark.
  EXPECT_EQ(r.skipped_exported, 1);
  EXPECT_EQ(exported_months(), (std::vector<std::string>{"2026-03"}));

  // Without a month every invoice of the range.
  how.skip_exported = false;
  sel.month = {};
  // 260001 is written again although it is marked, because skip_exported is off again; hence 3 and
  // not 2.
  EXPECT_EQ(export_bookings(sel, how).written, 3);
}

// Typed on 10.01.27, month 12 still lies ahead in 2027 and is taken as 2026, while 01 is the
// running month and stays 2027. Blanks give the year of today's date.
TEST_F(BookingFileTest, DecemberTypedInJanuaryIsTheDecemberBefore) {
  const struct {
    const char *month, *today;
    int year;
  } cases[] = {{"12", "10.01.27", 2026}, {"01", "10.01.27", 2027}, {"03", "15.04.26", 2026}, {"  ", "15.04.26", 2026}};
  for (const auto& c : cases) {
    int day = 0, y = 0;
    (void)lists::head_date(c.today, day, y);
    EXPECT_EQ(lists::last_year_of_month(c.month, c.today, y), c.year) << c.month << " " << c.today;
  }
}

// Splits a CSV line at the semicolons (no field of these holds one).
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::string f;
  for (char c : line) {
    if (c == ';') {
      out.push_back(f);
      f.clear();
    } else if (c != '\r' && c != '\n') {
      f += c;
    }
  }
  // The last field has no semicolon behind it, so it is added here; n semicolons give n + 1
  // fields, empty ones included.
  out.push_back(f);
  return out;
}

TEST_F(BookingFileTest, DatevBatchFieldByField) {
  add_customer(100, "Meier");
  add_invoice({"260001", customer_no(100), "Müller & Söhne", "10.03.26", 1160, 1160, 0});
  add_invoice({"260002", customer_no(100), "Storno \"alt\"", "12.03.26", -1160, -1160, 0});
  ASSERT_TRUE(lists::parse_month_filter("03", "2026", sel.month));
  how.khk = false;
  how.datev = true;
  BookingResult r = export_bookings(sel, how);
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(r.datev_file, "EXTF_Buchungsstapel_20260301_20260331.csv");
  EXPECT_TRUE(file(BOOKING_FILE).empty());

  std::vector<std::string> lines;
  std::istringstream in(file(r.datev_file));
  for (std::string l; std::getline(in, l);) {
    // back() needs a string that is not empty. getline removes the LF, so a CR must be left at the
    // end.
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.back(), '\r');
    lines.push_back(l);
  }
  ASSERT_EQ(lines.size(), 4u);
  const std::vector<std::string> head = fields(lines[0]);
  ASSERT_EQ(head.size(), 31u);
  // Account length, consultant and client come from SetUp. Index 12 is the start of the year,
  // while 14 and 15 are the first and last day of the chosen month.
  const std::vector<std::pair<size_t, std::string>> expected_head = {
      {0, "\"EXTF\""},        {1, "700"},      {2, "21"},       {3, "\"Buchungsstapel\""}, {4, "13"},
      {5, "20260415120000000"}, {10, "1234567"}, {11, "42"},     {12, "20260101"},          {13, "4"},
      {14, "20260301"},       {15, "20260331"}, {18, "1"},       {21, "\"EUR\""}};
  for (const auto& [i, v] : expected_head) EXPECT_EQ(head[i], v) << "head field " << i + 1;
  const std::vector<std::string> columns = fields(lines[1]);
  ASSERT_EQ(columns.size(), 14u);
  EXPECT_EQ(columns[0], "Umsatz (ohne Soll/Haben-Kz)");
  EXPECT_EQ(columns[7], "Gegenkonto (ohne BU-Schl\xfcssel)");  // Windows-1252

  const std::vector<std::string> invoice = fields(lines[2]);
  // The date 10.03.26 is shortened to 1003, without a year. Umlauts are Windows-1252 here (ü =
  // 0xFC), not code page 437 as in the fixed lines.
  const std::vector<std::string> expected_invoice = {"1160,00", "\"S\"", "\"EUR\"", "", "", "", "10000", "8400",
                                                     "",        "1003",  "\"260001\"", "\"\"", "",
                                                     "\"M\xfcller & S\xf6hne\""};
  EXPECT_EQ(invoice, expected_invoice);
  const std::vector<std::string> cancellation = fields(lines[3]);
  ASSERT_EQ(cancellation.size(), 14u);
  // The batch line carries no minus sign: -1160 becomes 1160,00 with H in place of S.
  EXPECT_EQ(cancellation[0], "1160,00");
  EXPECT_EQ(cancellation[1], "\"H\"");
  EXPECT_EQ(cancellation[9], "1203");
  // A quote inside a text is doubled, and the whole is put in quotes.
  EXPECT_EQ(cancellation[13], "\"Storno \"\"alt\"\"\"");
}

TEST_F(BookingFileTest, DatevNeedsConsultantAndClient) {
  store::set_text(store::F_APARAMS, slots::aparams::DATEV_BERATER, "");
  add_invoice({"260001", customer_no(100), "Meier", "10.03.26", 1160, 1160, 0});
  how.datev = true;
  // The missing consultant number stops the whole run, not only the DATEV part: the fixed file,
  // which other tests get without asking for it, is not written and the invoice keeps its blank
  // mark.
  BookingResult r = export_bookings(sel, how);
  EXPECT_TRUE(r.failed);
  EXPECT_TRUE(file(BOOKING_FILE).empty());
  EXPECT_EQ(stored("260001", R::EXPORTIERT), "        ");
}

}  // namespace
}  // namespace receivables_test
