// The printer forms edited in the program.
#include "page_fixture.h"
#include "print/printer_forms_editor.h"

namespace page_test {
namespace {

using namespace input_test;

// The fixture puts "Musterfirma" into the engine's sender lines, so the checks at the end also
// show that saving replaces the lines in memory, not just those in the file. Line two is only
// passed over with DOWN and must come back unchanged.
TEST_F(PageTest, ReturnAddressLinesEditedAndTakenAtOnce) {
  dir.write_file(print::SENDER_FILE, "Alte Firma\r\nAlte Str. 1\r\n");
  {
    // Typed over the first line, a third line added, F1 saves.
    Script keys(typed("Neue Firma") + std::vector<int>{DOWN, DOWN} + typed("Tel. 0123") + std::vector<int>{F1});
    print::edit_printer_form(print::printer_form(0));
  }
  EXPECT_EQ(dir.read_file(print::SENDER_FILE), "Neue Firma\r\nAlte Str. 1\r\nTel. 0123\r\n");
  EXPECT_EQ(print::print_engine().sender_lines[0], "Neue Firma");
  EXPECT_EQ(print::print_engine().sender_lines[2], "Tel. 0123");
}

// Four DELs remove the four letters of "Bank". Saving the empty form deletes the file and also
// clears the footer_form setting, so the two stay in step.
TEST_F(PageTest, AFormEmptiedInTheEditorIsNoLongerPrinted) {
  dir.write_file(print::FOOT_FORM_FILE, "Bank\r\n");
  company_settings().footer_form = true;
  {
    Script keys({DEL, DEL, DEL, DEL, F1});
    print::edit_printer_form(print::printer_form(2));
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / print::FOOT_FORM_FILE));
  EXPECT_FALSE(company_settings().footer_form);
}

TEST_F(PageTest, AFormTooWideForTheEditorStaysAsItIs) {
  std::string wide(100, 'x');
  dir.write_file(print::HEAD_FORM_FILE, wide + "\r\n");
  {
    Script keys({ESC});
    print::edit_printer_form(print::printer_form(1));
  }
  EXPECT_EQ(dir.read_file(print::HEAD_FORM_FILE), wide + "\r\n");
}

TEST_F(PageTest, FormLinesKeepTheirBytesAndEndInCrLf) {
  // Both CR LF and a lone LF end a line, and the ESC byte inside a line is kept.
  EXPECT_EQ(print::form_lines("a\r\n\x1b" "E b\nc"), (std::vector<std::string>{"a", "\x1b" "E b", "c"}));
  std::string path = (dir.path() / "TEST.FOR").string();
  // An empty result means success, otherwise it is the error text. Blanks at the end of a line and
  // empty lines at the end of the form are dropped, while the empty line between "eins" and "zwei"
  // stays.
  EXPECT_EQ(print::save_form_lines(path.c_str(), {"eins  ", "", "zwei", "", ""}), "");
  EXPECT_EQ(dir.read_file("TEST.FOR"), "eins\r\n\r\nzwei\r\n");
  // A directory that cannot be written to is said so.
  EXPECT_NE(print::save_form_lines("/nonexistent-dir/X.FOR", {"a"}), "");
}

}  // namespace
}  // namespace page_test
