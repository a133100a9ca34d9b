// Page heads of the documents, byte for byte.
#include "page_fixture.h"
#include "slots/akunden.h"

namespace page_test {
namespace {

using print::PageState;
namespace kind = print::kind;

// Sets only the kind, page number and carry_over; the other PageState fields keep their defaults,
// so a test that needs more of them, such as request_count for the deposit title, sets them
// afterwards.
PageState page(int16_t k, int16_t page_no = 1, int16_t carry = 1) {
  PageState ps;
  ps.kind = k;
  ps.page_no = page_no;
  ps.carry_over = carry;
  return ps;
}

TEST_F(PageTest, PlainAddressEndsAtBodyLine11BeforeTheTitle) {
  PageState ps = page(kind::INVOICE);
  std::string bytes = printed([&] { print::print_page_head(order, ps); });
  expect_page("head_invoice_plain.prn", bytes);
  auto lines = lines_of(bytes);
  ASSERT_GT(lines.size(), 12u);
  EXPECT_EQ(lines[11].substr(0, 7), "     \x1b" "E");  // the title is body line 12
  // The sender block starts at offset 58. Its fourth line is empty in the fixture yet still takes
  // up a line, which is why the phone number is found at index 4 and not 3.
  EXPECT_EQ(lines[0].substr(58), "Musterfirma");
  EXPECT_EQ(lines[4].substr(58), "Tel. 0123/45");
}

TEST_F(PageTest, FullAddressWindowWithReturnAddressContactAndReferences) {
  set_text(F_APARAMS, A::ABSENDER, "Musterfirma - Musterstr. 1 - 12345 Musterstadt");
  // The record number carries the same leading blanks as the order's customer number, "  100".
  add(F_AKUNDEN, {{slots::akunden::NUMMER, "  100"}, {slots::akunden::ANSPRECHPARTNER, "Frau Schulz"}});
  calc::fill_text(order.address_lines[1], 40, "Heizungsbau GmbH");
  calc::fill_text(order.reference1, 20, "B-4711");
  calc::fill_text(order.reference_date1, 8, "01.05.26");
  calc::fill_text(order.site_text, 40, "Heizungssanierung");
  calc::fill_text(order.site_name, 40, "Familie Meier");
  calc::fill_text(order.site_lines[0], 40, "Gartenweg 3");
  calc::fill_text(order.site_lines[2], 40, "Hinterhaus");
  PageState ps = page(kind::QUOTATION);
  std::string bytes = printed([&] { print::print_page_head(order, ps); });
  expect_page("head_quotation_full.prn", bytes);
  // Return-address line (2), salutation, name, second name, contact,
  // street, empty, city, then padded to 11.
  auto lines = lines_of(bytes);
  // The searched text stops before the parameter byte of the closing ESC - sequence: that byte is
  // 0 and would end the C string.
  EXPECT_NE(lines[0].find("\x1b-\x01Musterfirma - Musterstr. 1 - 12345 Musterstadt\x1b-"), std::string::npos);
  EXPECT_EQ(lines[5].substr(0, 26), "        Zu Hd. Frau Schulz");
  EXPECT_EQ(lines[11].substr(0, 14), "     \x1b" "EAngebot");
}

// Expected numbers come from the fixture's order: 123456 is shown as 12/3456 and 987654 as
// 98/05/7654. The blank form and the job ticket show no number even with both flags at "J".
TEST_F(PageTest, TitlesOfTheKinds) {
  struct Case {
    int16_t kind;
    const char* invoice_flag;
    std::string title;
  } cases[] = {
      {kind::QUOTATION, "J", "Angebot - Nr. 12/3456"},
      {kind::ORDER_CONFIRMATION, "J", "Auftragsbestätigung - Nr. 12/3456"_cp},
      {kind::INVOICE, "J", "Rechnung - Nr. 98/05/7654"},
      {kind::INVOICE, "N", "Rechnung"},
      {kind::CANCELLATION, "J", "STORNO - Nr. 98/05/7654"},
      {kind::BLANK_FORM, "J", "Angebot"},
      {kind::CREDIT_NOTE, "N", "Gutschrift"},
      {kind::DEPOSIT_REQUEST, "J", " 2 Akonto - Rechnung"},
      {kind::MAINTENANCE_RUN_INVOICE, "J", "Wartungs - Rechnung - Nr. 98/05/7654"},
      {kind::JOB_TICKET, "J", ""},
      {kind::BONUS_EVALUATION, "J", "Prämienauswertung - Nr. 12/3456"_cp},
  };
  for (const auto& c : cases) {
    // Written anew for each row because the parameter would otherwise keep the value of the row
    // before.
    set_text(F_APARAMS, A::DRUCK_RECHNUNGSNR, c.invoice_flag);
    PageState ps = page(c.kind);
    ps.request_count = 2;
    EXPECT_EQ(print::document_title(order, ps), c.title) << c.kind;
  }
  // The last row left the invoice flag at "J", so it is not what keeps the number out of this
  // title.
  set_text(F_APARAMS, A::DRUCK_AUFTRAGSNR, "N");
  EXPECT_EQ(print::document_title(order, page(kind::DELIVERY_NOTE)), "Lieferschein");
}

TEST_F(PageTest, LaterPagesWithoutAddressAndWithTopMarginAndHeadForm) {
  set_int16(F_APARAMS, A::OBERER_RAND, 2);
  dir.write_file(print::HEAD_FORM_FILE, "KOPF\nFORM\n");
  company_settings().header_form = true;
  PageState ps = page(kind::DELIVERY_NOTE, 3, 0);
  std::string bytes = printed([&] { print::print_page_head(order, ps); });
  expect_page("head_delivery_page3.prn", bytes);
  // Margin lines and the head form (sent as it is, LF alone) are not
  // counted: title, rule, reference, rule, column header, rule.
  EXPECT_EQ(bytes.substr(0, 14), "\r\n\r\nKOPF\nFORM\n");
  // The lambda captures ps by reference, so the line count that print_page_head leaves in it can
  // be read here after printing.
  EXPECT_EQ(ps.line_no, 6);
}

}  // namespace
}  // namespace page_test
