// The currency label of the company: in the texts of lists and screens
// drawn by the program, and on the stored screens where they say "DM".
#include "layout_fixture.h"
#include "store/company_settings.h"
#include "ui/screen.h"

namespace layout_test {
namespace {

std::string screen_row(int page, int row) {
  const uint8_t* p = ui::page_memory(page);
  std::string s;
  for (int c = 0; c < 80; ++c) s += char(p[(row * 80 + c) * 2]);
  return s;
}

TEST_F(LayoutTest, CurrencyLabelInTextsAndFormats) {
  struct Case {
    const char* label;
    const char* text;
    const char* shown;
  } cases[] = {
      {"EUR", "%10.2f DM\n", "%10.2f EUR\n"},
      {"EUR", "Ums.DM  Jahr Stk.  Jahr DM", "Ums.EUR Jahr Stk.  Jahr EUR"},  // two blanks give one
      {"EUR", "%9.2f DM %8.2f", "%9.2f EUR %8.2f"},                         // a single blank stays
      {"EUR", "DMark ADM DM/Min.", "DMark ADM EUR/Min."},                    // only the word
      {"", "Summe DM", "Summe EUR"},                                         // blank reads as EUR
      {"$%", "Summe DM", "Summe $"},                                         // no format character
      {"DM", "Summe DM", "Summe DM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    set_text(F_APARAMS, A::WAEHRUNG, c.label);
    EXPECT_EQ(store::currency_in(c.text), c.shown);
  }
}

TEST_F(LayoutTest, StoredScreensShowTheLabelWhereTheySayDM) {
  set_text(F_APARAMS, A::WAEHRUNG, "EUR");
  ASSERT_EQ(ui::show_screen(60, 4), 0);
  EXPECT_NE(screen_row(0, 10).find("Monatsumsatz in EUR    : "), std::string::npos) << screen_row(0, 10);
  EXPECT_NE(screen_row(0, 16).find("Mahngebühr in EUR      :"_cp), std::string::npos) << screen_row(0, 16);
  // The value the program writes before "DM/Min." keeps its cells.
  std::string rate = screen_row(1, 11);
  EXPECT_EQ(rate.substr(63, 17), "=        EUR/Min.") << rate;
  EXPECT_NE(rate.find("Minutensatz EUR: "), std::string::npos) << rate;

  set_text(F_APARAMS, A::WAEHRUNG, "CHF");
  ASSERT_EQ(ui::show_screen(60, 4), 0);
  EXPECT_NE(screen_row(0, 10).find("Monatsumsatz in CHF    : "), std::string::npos);
}

}  // namespace
}  // namespace layout_test
