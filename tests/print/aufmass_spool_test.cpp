// The measurement spool file printed from the menu.
#include "page_fixture.h"
#include "print/aufmass_spool.h"

namespace page_test {
namespace {

using namespace input_test;

TEST_F(PageTest, MissingSpoolFileSaysSoAndPrintsNothing) {
  std::string shown;
  // The text is captured by the callback while the function is still running, because the message
  // is on the screen only then.
  Script keys({SNAP, ESC}, [&] { shown = platform::screen_text(); });
  EXPECT_EQ(print::print_aufmass_spool(), -1);
  EXPECT_NE(shown.find("Kein Aufmass vorhanden !"), std::string::npos) << shown;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "lpt1.prn"));
}

// Three runs on one spool file: not printed, printed but rejected, printed and confirmed. Only the
// last returns 0 and removes the file.
TEST_F(PageTest, SpoolFileGoesOnlyWhenThePrintoutIsConfirmed) {
  dir.write_file(print::AUFMASS_SPOOL_FILE, "Aufmassberechnung\n\f");
  {
    Script keys({'N', ENTER});  // printer not switched on
    EXPECT_EQ(print::print_aufmass_spool(), 1);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "lpt1.prn"));
  {
    Script keys({'J', ENTER, 'N', ENTER});  // printed, but not fine
    EXPECT_EQ(print::print_aufmass_spool(), 1);
  }
  EXPECT_TRUE(std::filesystem::exists(dir.path() / print::AUFMASS_SPOOL_FILE));
  {
    Script keys({'J', ENTER, 'J', ENTER});
    EXPECT_EQ(print::print_aufmass_spool(), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / print::AUFMASS_SPOOL_FILE));
  // Two copies, because the rejected run had already printed and output is appended. Line feeds
  // gain a carriage return, the form feed passes as it is.
  EXPECT_EQ(dir.read_file("lpt1.prn"), "Aufmassberechnung\r\n\fAufmassberechnung\r\n\f");
}

}  // namespace
}  // namespace page_test
