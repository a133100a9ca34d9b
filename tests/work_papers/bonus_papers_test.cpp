// The bonus evaluation and settlement as the document printer reaches
// them (kinds 10 and 12): 8000.00 of pay against a target of 9000.00 and
// 1000.00 of set-up give 2000.00 of success and a rate of 25.00 %.
#include "../personnel/personnel_fixture.h"
#include <algorithm>
#include <fstream>

#include "layouts/document_print.h"
#include "print/form_files.h"
#include "work_papers/work_papers.h"

namespace work_papers_test {
namespace {

using namespace personnel_test;

// Stores one order with a single measured position. The tests book hours against it or not, print
// it through the document printer and check the paper and the stored records.
class BonusPapers : public PersonnelTest {
 protected:
  void SetUp() override {
    PersonnelTest::SetUp();
    // print_document reaches the work papers through these hooks, so they must be in place before
    // a test prints.
    work_papers::install_work_paper_hooks();
    calc::OrderDocument d;
    calc::fill_text(d.header.order_number, 6, "000009");
    // The order has to stay 000009: the time sheets, the lookup in F_AUFDAT and load_order name it
    // by that number.
    d.header.keep_number = true;
    d.header.titles[0].minute_rate = 15.0;  // 10 units of 60 minutes: 9000.00
    // 100/9 percent of the target of 9000.00 is the 1000.00 of set-up.
    d.header.labour_overhead_percent = 100.0 / 9.0;
    calc::fill_text(d.header.site_name, 40, "Neubau Schmidt");
    calc::fill_text(d.header.site_lines[1], 40, "Gartenweg 3");
    calc::OrderLine l = radiators_fitted();
    // A price far from the valued one, 60 minutes at 15.00 = 900.00 per unit, so that a valuation
    // written back to the store would show.
    l.labour_price = 5;
    d.lines.push_back(l);
    calc::OrderLine page;  // a page position: the evaluation goes on on a new page
    page.kind = calc::KIND_PAGE;
    d.lines.push_back(page);
    calc::OrderLine second = l;
    calc::fill_text(second.position_text, 7, "2");
    second.measured_total = 0;  // nothing measured: not valued
    d.lines.push_back(second);
    calc::ensure_trailing_empty_line(d);
    ASSERT_EQ(documents::save_order(d), 0);
    // Copied after the save, so the tests print with the header as it stands once the order is
    // stored.
    header = d.header;
  }

  static void book(const char* staff, float hours_per_day, int days) {
    documents::TimeSheet now, stored;
    now.order = "000009";
    now.staff = pad(staff, 3);
    for (int i = 0; i < days; ++i) now.hours[size_t(i)] = hours_per_day;
    // The first argument holds the hours booked before. It is empty here, so the sheet counts in
    // full.
    ASSERT_EQ(documents::book_time_sheet(documents::DayHours{}, now, stored), 0);
  }

  calc::OrderHeader header;
};

TEST_F(BonusPapers, SettlementThroughTheDocumentPrinterShowsSuccessAndRate) {
  book("1", 20, 12);  // 240 h at 20.00: 4800.00
  book("2", 16, 8);   // 128 h at 25.00: 3200.00
  // Target and set-up less pay give the success: 9000 + 1000 - 8000 = 2000. Over the 8000 of pay
  // that is 25 %, so the two wages earn 1200.00 and 800.00.
  ASSERT_EQ(layouts::print_document(header, 12), layouts::DOCUMENT_PRINTED);
  std::string bytes = dir.read_file("lpt1.prn");
  std::string path = std::string(AUFTRAG_SOURCE_DIR) + "/tests/work_papers/pages/bonus_settlement.prn";
  // With the variable set, the expected page is rewritten before it is read, so the comparison
  // then passes with whatever was printed.
  if (std::getenv("AUFTRAG_UPDATE_PAGES")) std::ofstream(path, std::ios::binary) << bytes;
  std::string expected;
  ASSERT_TRUE(print::read_whole_file(path.c_str(), expected)) << path;
  EXPECT_EQ(bytes, expected);

  std::string paper = printed();
  EXPECT_NE(paper.find("Summe Lohn netto     8000.00 EUR"), std::string::npos) << paper;
  EXPECT_NE(paper.find("Summe Vorgabe        9000.00 EUR"), std::string::npos);
  EXPECT_NE(paper.find("+ Einrichtung        1000.00 EUR"), std::string::npos);
  EXPECT_NE(paper.find("Erfolg      netto    2000.00 EUR"), std::string::npos);
  EXPECT_NE(paper.find("* 25.00 % =  1200.00 EUR"), std::string::npos);
  EXPECT_NE(paper.find("* 25.00 % =   800.00 EUR"), std::string::npos);
  // The settlement also writes the success into the order's record; the paper alone is not enough.
  ASSERT_EQ(find(F_AUFDAT, {{slots::aufdat::AUFTRAGSNR, "000009"}}), 0);
  EXPECT_DOUBLE_EQ(get_double(F_AUFDAT, slots::aufdat::PRAEMIE_ERFOLG), 2000.0);
}

TEST_F(BonusPapers, EvaluationAloneValuesTheMeasuredWorkAndLeavesTheStoredPrices) {
  // No hours are booked here. Ten units of 60 minutes at 15.00 make 9000.00, and the second,
  // unmeasured position adds nothing.
  ASSERT_EQ(layouts::print_document(header, 10), layouts::DOCUMENT_PRINTED);
  std::string paper = printed();
  EXPECT_NE(paper.find("Baustellensumme netto                                      9000.00 EUR"), std::string::npos)
      << paper;
  EXPECT_EQ(paper.find("Erfolgsprämien"), std::string::npos);
  const std::string bytes = dir.read_file("lpt1.prn");
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\f'), 2);  // the page position opened a second page
  // The valuation leaves its total in the header that was passed in, while the lines on file keep
  // their price of 5.
  EXPECT_DOUBLE_EQ(header.net_total, 9000.0);
  calc::OrderDocument again;
  ASSERT_EQ(documents::load_order(again, "000009"), 0);
  EXPECT_FLOAT_EQ(again.lines[0].labour_price, 5);
}

}  // namespace
}  // namespace work_papers_test
