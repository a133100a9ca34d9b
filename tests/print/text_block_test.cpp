// Stored head and foot texts on the page and the return-address lines.
#include "master/text_record.h"
#include "page_fixture.h"
#include "print/text_blocks.h"
#include "slots/textparm.h"

namespace page_test {
namespace {

using namespace input_test;
using print::PageState;
namespace kind = print::kind;

// A text of `lines` numbered lines under `key` (8 characters).
void add_lines(int file, const std::string& key, int lines) {
  // The record is the key followed directly by lines of exactly 70 characters without line ends,
  // so 30 lines make 8 + 30 * 70 = 2108 bytes.
  std::string rec = key;
  for (int i = 1; i <= lines; ++i) {
    std::string line = "Zeile " + std::to_string(i);
    // "Zeile 1" has 7 characters and gets 63 blanks, which is why the tests look for 63 blanks
    // after it.
    rec += line + std::string(70 - line.size(), ' ');
  }
  ASSERT_EQ(add_variable_record(file, rec.data(), int(rec.size())), 0);
  ASSERT_EQ(flush_disk_buffers(), 0);
}

void assign_head_text(const std::string& number) {
  (void)read_single_record(F_TEXTPARM);  // a new company may have none yet
  set_text(F_TEXTPARM, slots::textparm::KOPF_ANGEBOT, number);
  ASSERT_EQ(write_single_record(F_TEXTPARM), 0);
}

// Gives -1 both when the key is not accepted and when no record can be read, which keeps a missing
// text apart from one with 0 lines.
int stored_lines(int file, const std::string& key) {
  master::TextRecord t;
  if (!master::init_text(t, file, key.data(), 8) || master::read_text(t) != 0) return -1;
  return print::text_line_count(t.length_as_read);
}

TEST_F(PageTest, TextTooLongForThePageAsksAndPrintsItAnywayOnN) {
  add_lines(F_LANGTEXT, "LANG30  ", 30);
  assign_head_text("LANG30  ");
  PageState ps;
  ps.line_no = 39;  // with the blank line before the text, 40 of 55 lines are used
  std::string question;
  Script keys({SNAP, 'N', ENTER}, [&] { question = platform::screen_text(); });
  std::string bytes = printed([&] { EXPECT_EQ(print::print_head_text(order, ps), 0); });
  // 40 used lines and 30 of text make 70, which is 15 more than the page's 55.
  EXPECT_NE(question.find("Text um 15 Zeilen zu lang für Seite ! Ändern (J/N)"), std::string::npos) << question;
  // Printed whole, split over two pages.
  EXPECT_NE(bytes.find("     Zeile 1" + std::string(63, ' ') + "\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("     Zeile 30"), std::string::npos);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\f'), 1);
  EXPECT_EQ(stored_lines(F_AUFTEXT, "123456AK"), -1);  // nothing copied
}

TEST_F(PageTest, ChangingATooLongTextCopiesItIntoTheOrdersOwnTexts) {
  add_lines(F_LANGTEXT, "LANG30  ", 30);
  assign_head_text("LANG30  ");
  PageState ps;
  ps.line_no = 39;
  // "J", then in the editor delete lines 1-20 (F3) and leave with ESC.
  std::vector<int> keys{'J', ENTER};
  for (int i = 0; i < 20; ++i) keys.push_back(ext(platform::SCAN_F3));
  keys.push_back(ESC);
  Script script(keys);
  std::string bytes = printed([&] { EXPECT_EQ(print::print_head_text(order, ps), 0); });
  // 30 lines less the 20 deleted leave 10, stored under the order number plus AK.
  EXPECT_EQ(stored_lines(F_AUFTEXT, "123456AK"), 10);  // the quotation's own head text
  EXPECT_EQ(stored_lines(F_LANGTEXT, "LANG30  "), 30);  // the general text stays
  EXPECT_EQ(bytes.find("     Zeile 1 "), std::string::npos);
  EXPECT_NE(bytes.find("     Zeile 21"), std::string::npos);
  // 40 used lines plus the 10 left make 50 of 55, so no page change is needed.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\f'), 0);

  // The next printout takes the own text without asking.
  PageState again;
  std::string next = printed([&] { EXPECT_EQ(print::print_head_text(order, again), 0); });
  EXPECT_NE(next.find("     Zeile 21"), std::string::npos);
}

// An own text is keyed by six characters of order number and two letters that depend on the kind
// of document and on head or foot. The repair invoice takes a number starting with R instead, and
// an empty key means that the document has no own text in that place.
TEST_F(PageTest, OwnAndDefaultTextKeys) {
  EXPECT_EQ(print::own_text_key(order, kind::QUOTATION, print::TextRole::HEAD), "123456AK");
  EXPECT_EQ(print::own_text_key(order, kind::DELIVERY_INVOICE, print::TextRole::FOOT), "123456RF");
  EXPECT_EQ(print::own_text_key(order, kind::REPAIR_INVOICE, print::TextRole::HEAD), "R87654TK");
  EXPECT_EQ(print::own_text_key(order, kind::DEPOSIT_REQUEST, print::TextRole::HEAD), "123456KK");
  EXPECT_EQ(print::own_text_key(order, kind::DEPOSIT_REQUEST, print::TextRole::FOOT), "");
  EXPECT_EQ(print::own_text_key(order, kind::PRE_CALCULATION, print::TextRole::HEAD), "");
  // A record shorter than its key holds no lines.
  EXPECT_EQ(print::text_line_count(5), 0);
  // The count is the length beyond the 8 key characters divided by 70: a bare key gives 0, and 148
  // gives 140 / 70 = 2.
  EXPECT_EQ(print::text_line_count(8), 0);
  EXPECT_EQ(print::text_line_count(8 + 140), 2);
}

TEST_F(PageTest, JobTicketTextLinesFollowOnSevenColumnsIn) {
  add_lines(F_LANGTEXT, "ZETTEL  ", 3);
  PageState ps;
  ps.kind = kind::JOB_TICKET;
  std::string bytes = printed([&] { EXPECT_EQ(print::print_text_block("ZETTEL  ", order, ps, F_LANGTEXT), 0); });
  std::string pad(63, ' ');
  // The first line starts at the current print position without an indent, and the later ones get
  // seven blanks. The blanks that fill a stored line are printed too.
  EXPECT_EQ(bytes, "Zeile 1" + pad + "\r\n       Zeile 2" + pad + "\r\n       Zeile 3" + pad + "\r\n");
  EXPECT_EQ(ps.line_no, 3);
}

TEST_F(PageTest, ReturnAddressLinesAreWholeLinesCutTo26) {
  auto lines = print::parse_sender_lines(
      "Musterfirma Haustechnik GmbH & Co. KG\r\nMusterstr. 1\r\n\r\n12345 Stadt\n5\n6\n7\n8\n9\n");
  EXPECT_EQ(lines[0], "Musterfirma Haustechnik Gm");
  EXPECT_EQ(lines[1], "Musterstr. 1");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "12345 Stadt");
  EXPECT_EQ(lines[7], "8");  // the ninth line is not taken
  EXPECT_EQ(print::parse_sender_lines("ohne Zeilenende")[0], "ohne Zeilenende");

  dir.write_file(print::SENDER_FILE, "Aus der Datei\r\n");
  EXPECT_EQ(print::load_sender_lines(print::SENDER_FILE), 0);
  EXPECT_EQ(print::print_engine().sender_lines[0], "Aus der Datei");

  // Without the file: the firm's name and text lines of the parameters.
  set_text(F_APARAMS, A::FIRMA1, "Musterfirma");
  set_text(F_APARAMS, A::FIRMA2, "");
  set_text(F_APARAMS, A::FIRMENTEXT, "Heizung und Sanitär"_cp);
  set_text(F_APARAMS, A::ORT, "Musterstadt");
  // Returns -1 for the missing file, but the lines have been filled from the parameters all the
  // same.
  EXPECT_EQ(print::load_sender_lines("FEHLT.FOR"), -1);
  const auto& from_parameters = print::print_engine().sender_lines;
  EXPECT_EQ(from_parameters[0], "Musterfirma");
  // The empty second firm name takes no line here, so the next text moves up, whereas an empty
  // line in the file keeps its place.
  EXPECT_EQ(from_parameters[1], "Heizung und Sanitär"_cp);
  EXPECT_EQ(from_parameters[2], "Musterstadt");
  EXPECT_EQ(from_parameters[3], "");
}

TEST_F(PageTest, DeliveredReturnAddressLinesFitTheWindow) {
  std::string bytes;
  ASSERT_TRUE(print::read_whole_file((std::string(AUFTRAG_DELIVERED_DIR) + "/" + print::SENDER_FILE).c_str(), bytes));
  ASSERT_FALSE(bytes.empty());
  size_t lines = 0;
  // end is the CR of the current line, so end - pos is its width without the line end. Text after
  // the last CR LF is neither measured nor counted.
  for (size_t pos = 0, end; (end = bytes.find("\r\n", pos)) != std::string::npos; pos = end + 2, ++lines)
    EXPECT_LE(end - pos, size_t(print::SENDER_LINE_WIDTH)) << bytes.substr(pos, end - pos);
  EXPECT_LE(lines, size_t(print::SENDER_LINES));
}

}  // namespace
}  // namespace page_test
