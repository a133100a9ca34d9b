// Page changes: carry-over and brought-forward lines of every variant,
// the foot with and without foot form, page lengths, forced breaks.
#include "page_fixture.h"

namespace page_test {
namespace {

using print::PageState;
namespace kind = print::kind;

// The name also picks the file with the expected page, break_ plus name plus .prn, so renaming a
// case means renaming that file.
struct BreakCase {
  const char* name;
  int16_t kind;
  int16_t title;
  double material, labour, net, lump;
  bool no_price_carry, override_page;
  const char* carry_hours;
};

TEST_F(PageTest, CarryOverAndBroughtForwardLines) {
  // The title cases carry a net total of 999 beside title sums of 150.456, so a carry-over that
  // took the wrong figure would show. The lump sum of 0.009 tries an amount below one cent.
  const BreakCase cases[] = {
      {"quotation_title", kind::QUOTATION, 1, 120.456, 30.0, 999.0, 0.0, false, false, "J"},
      {"quotation_title_fixed_price", kind::QUOTATION, 1, 120.456, 30.0, 999.0, 1000.0, false, false, "J"},
      {"quotation_title_no_price_carry", kind::QUOTATION, 1, 120.456, 30.0, 999.0, 0.0, true, false, "J"},
      {"invoice_page", kind::INVOICE, 0, 0.0, 0.0, 1234.5, 0.0, false, false, "J"},
      {"invoice_page_fixed_price", kind::INVOICE, 0, 0.0, 0.0, 1234.5, 0.009, false, false, "J"},
      {"quotation_page_override", kind::QUOTATION, 0, 0.0, 0.0, 1234.5, 0.0, false, true, "J"},
      {"blank_form_title", kind::BLANK_FORM, 1, 0.0, 0.0, 0.0, 0.0, false, false, "J"},
      {"blank_form_page", kind::BLANK_FORM, 0, 0.0, 0.0, 0.0, 0.0, false, false, "J"},
      {"site_description_title", kind::SITE_DESCRIPTION, 2, 10.0, 88.5, 500.0, 0.0, false, false, "J"},
      {"site_description_page_no_hours", kind::SITE_DESCRIPTION, 0, 0.0, 0.0, 500.0, 0.0, false, false, "N"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    set_text(F_APARAMS, A::UEBERTRAG_STUNDEN, c.carry_hours);
    // The order is shared by all rounds, so every figure a case depends on is set anew, zeros
    // included.
    order.current_title = c.title;
    order.title_sums[c.title].material_sales = c.material;
    order.title_sums[c.title].labour_sales = c.labour;
    // 135 minutes for the title and 605 for the whole order, 2:15 against 10:05, so the two cannot
    // be mistaken for each other on the page.
    order.title_sums[c.title].minutes = 135;
    order.sums.minutes = 605;
    order.net_total = c.net;
    order.lump_sum = c.lump;
    PageState ps;
    ps.kind = c.kind;
    ps.carry_over = 1;
    // The page is exactly full, so asking for one more line must break it.
    ps.line_no = ps.page_length;
    ps.no_price_carry = c.no_price_carry;
    ps.page_number_override = c.override_page;
    ps.override_no = 7;
    int broke = -1;
    std::string bytes = printed([&] { broke = print::check_page_break(order, ps, 1); });
    EXPECT_EQ(broke, 1);
    EXPECT_EQ(ps.page_no, 2);
    expect_page(std::string("break_") + c.name + ".prn", bytes);
    // Printing appends, so without this the next case would read this page as well.
    std::remove((dir.path() / "lpt1.prn").c_str());
  }
}

TEST_F(PageTest, CarryOverFiguresAsPrinted) {
  order.current_title = 1;
  order.title_sums[1].material_sales = 120.456;
  order.title_sums[1].labour_sales = 30.0;
  PageState ps;
  ps.carry_over = 1;
  // A full page again, so one more line brings both the carry-over and the brought-forward line.
  ps.line_no = ps.page_length;
  std::string bytes = printed([&] { (void)print::check_page_break(order, ps, 1); });
  // The title sum rounded to cents, in both lines; a company that left the
  // currency blank (one from before it could be set) prints EUR.
  EXPECT_NE(bytes.find(std::string("Übertrag auf Seite   2  ----->                              150.46 EUR"_cp) + "\r\n"),
            std::string::npos);
  EXPECT_NE(bytes.find("Übertrag von Titel 01 ----->                                150.46 EUR"_cp), std::string::npos);
  EXPECT_EQ(lines_of(bytes).size(), 3u + 6u + 2u + 1u);  // break, head, brought forward and its blank line, the end
}

TEST_F(PageTest, BreakOnlyWhenTheLinesDoNotFitAndForcedOnAnyLength) {
  PageState ps;
  ps.page_length = 70;
  ps.line_no = 10;
  std::string bytes = printed([&] {
    EXPECT_EQ(print::check_page_break(order, ps, 60), 0);  // 70 lines: 60 more still fit
    EXPECT_EQ(print::check_page_break(order, ps, 61), 1);
    ps.line_no = 10;
    print::force_page_break(order, ps);
  });
  // Started at 1; both breaks count, and each sends one form feed.
  EXPECT_EQ(ps.page_no, 3);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\f'), 2);
}

TEST_F(PageTest, PageFootWithAndWithoutFootForm) {
  PageState ps;
  ps.page_length = 10;
  ps.line_no = 7;
  std::string bare = printed([&] { print::print_page_foot(ps); });
  EXPECT_EQ(bare, "\f");  // the page ends right after the last body line
  std::remove((dir.path() / "lpt1.prn").c_str());

  dir.write_file(print::FOOT_FORM_FILE, "Bank\x1b" "E\n");
  // The foot form needs this setting as well as the file written above.
  company_settings().footer_form = true;
  std::string with_form = printed([&] { print::print_page_foot(ps); });
  expect_page("foot_with_form.prn", with_form);
  EXPECT_EQ(ps.line_no, 12);  // filled to the page length and two lines more
  std::remove((dir.path() / "lpt1.prn").c_str());

  // The pre-calculation and the blank form never take the foot form.
  ps.kind = kind::BLANK_FORM;
  // Back to the first starting line, with file and setting still in place, so only the kind can be
  // the reason for the bare foot.
  ps.line_no = 7;
  EXPECT_EQ(printed([&] { print::print_page_foot(ps); }), "\f");
}

// Lengths from 1 to 70 are taken as configured; 0, -1 and 71 fall back to 55. The site
// description, the deposit request and an unknown kind get 55 even when 40 is configured.
TEST_F(PageTest, PageLengthOfTheFormDocuments) {
  const struct {
    int configured;
    int16_t kind;
    int16_t expected;
  } cases[] = {{0, kind::QUOTATION, 55},  {-1, kind::INVOICE, 55},         {71, kind::CREDIT_NOTE, 55},
               {70, kind::QUOTATION, 70}, {1, kind::DEPOSIT_INVOICE, 1},    {40, kind::PRICE_RECORD, 40},
               {40, kind::SITE_DESCRIPTION, 55}, {40, kind::DEPOSIT_REQUEST, 55}, {40, 99, 55}};
  for (const auto& c : cases) {
    set_int16(F_APARAMS, A::SEITENLAENGE, int16_t(c.configured));
    EXPECT_EQ(print::start_page_state(c.kind, 1).page_length, c.expected) << c.configured << " " << c.kind;
  }
  // The second delivery note takes the head form but not the page length.
  EXPECT_TRUE(print::takes_head_form(kind::DELIVERY_NOTE_2));
  EXPECT_EQ(print::page_length_for(kind::DELIVERY_NOTE_2, 40), 55);
  EXPECT_FALSE(print::takes_head_form(kind::SITE_DESCRIPTION));
}

TEST_F(PageTest, SecondPrinterOffPrintsOnLpt1WithPrinter1Codes) {
  set_text(F_APARAMS, A::ZWEITER_DRUCKER, "N");
  // Printer 2 is asked for. With the parameter at N both the device and the control codes must
  // fall back to printer 1, since codes of the other printer would be wrong on LPT1.
  std::string bytes = printed([] { print::send_printer_control(print::control::TITLE_ON); }, 2);
  EXPECT_EQ(bytes, "\x1b" "E");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "lpt2.prn"));
  EXPECT_EQ(print::print_engine().current_printer, 1);

  set_text(F_APARAMS, A::ZWEITER_DRUCKER, "J");
  // The same call with the parameter at J reaches lpt2.prn, now with printer 2's own sequence for
  // the title.
  EXPECT_EQ(printed([] { print::send_printer_control(print::control::TITLE_ON); }, 2, "lpt2.prn"), "\x1bW\x01");
}

TEST_F(PageTest, OutputAskedForOnScreenGoesToTheScreenWithoutASecondPrinter) {
  set_text(F_APARAMS, A::ZWEITER_DRUCKER, "N");
  // The missing second printer must not redirect this to paper: the device is the screen, while
  // the engine still counts as printer 1.
  ASSERT_EQ(print::select_screen({"Liste", "", ""}), print::PRINT_OK);
  EXPECT_EQ(print::print_job_device(), print::Device::CON);
  EXPECT_EQ(print::print_engine().current_printer, 1);
  // The job is still open here and has to be ended, so that it does not reach into the next test.
  print::abandon_print_job();
}

TEST_F(PageTest, ControlSequencesFromTheParameters) {
  // 999 and 1000 are left out and the values behind them still go: 27, 65, 66 arrive as ESC A B.
  set_codes(2, print::control::LINE_START, {27, 999, 65, 1000, 66});
  set_codes(2, print::control::LINE_END, {999, 999, 999, 999, 999});
  set_codes(2, print::control::SPARE, {12});
  print::PrinterCodes codes = print::printer_codes_from_parameters(2);
  EXPECT_EQ(print::control_bytes(codes, print::control::LINE_START), "\x1b" "AB");
  EXPECT_EQ(print::control_bytes(codes, print::control::LINE_END), "");
  EXPECT_EQ(print::control_bytes(codes, print::control::SPARE), "\f");
  // Codes 12 and 13 stand swapped in the record: 12 is the eighth sequence.
  EXPECT_EQ(get_int16(F_APARAMS, A::DRUCKER2_8_1), 27);
  // Printer 1 keeps its own sequences; the changes above were made for printer 2 only.
  EXPECT_EQ(print::control_bytes(print::printer_codes_from_parameters(1), print::control::TITLE_ON), "\x1b" "E");
}

}  // namespace
}  // namespace page_test
