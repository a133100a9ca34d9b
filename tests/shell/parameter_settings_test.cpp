// Settings derived from the company parameter record.
#include <gtest/gtest.h>

#include "shell/process_wiring.h"
#include "slots/aparams.h"
#include "store/company_settings.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "support/test_env.h"

namespace {

// Writes raw fields into the working record of the company parameters, has
// store::derive_company_settings turn them into settings and compares the result. The dictionary
// is loaded first because the fields are addressed by slot. Changing a field is not enough: each
// check follows a new derive call.
class ParameterSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::reset_process_state();
    ASSERT_EQ(store::load_dictionary(store::F_APARAMS), 0);
  }
  testenv::CompanyDir dir;
};

// The mode is the stored number less one, held between 0 and 7: 2 gives 1 and 8 gives 7, while 0
// stays at 0 and 20 ends at 7.
TEST_F(ParameterSettings, SearchModesBecomeZeroBasedAndAtMostSeven) {
  struct { int16_t stored; int mode; } cases[] = {{0, 0}, {1, 0}, {2, 1}, {8, 7}, {9, 7}, {20, 7}};
  for (auto c : cases) {
    store::set_int16(store::F_APARAMS, slots::aparams::AUSWAHL2, c.stored);
    store::set_int16(store::F_APARAMS, slots::aparams::AUSWAHL1, c.stored);
    store::derive_company_settings();
    EXPECT_EQ(store::company_settings().order_search_mode, c.mode) << c.stored;
    EXPECT_EQ(store::company_settings().invoice_search_mode, c.mode) << c.stored;
  }
}

TEST_F(ParameterSettings, SwitchesAndOrderNumber) {
  store::set_text(store::F_APARAMS, slots::aparams::MENGE_3_STELLEN, "J");
  store::set_text(store::F_APARAMS, slots::aparams::RECHNUNG_SCHALTER, "J");
  store::set_text(store::F_APARAMS, slots::aparams::AUFTRAGSNR, "000042");
  store::derive_company_settings();
  EXPECT_EQ(store::company_settings().price_decimals, 3);
  // This flag runs against its switch: "J" gives 0 and "N" gives 1.
  EXPECT_EQ(store::company_settings().invoice_entry_flag, 0);
  // Compared as text, so the leading zeros must survive.
  EXPECT_STREQ(store::company_settings().order_number_text, "000042");
  // Anything but "J" switches back, also a small "j".
  store::set_text(store::F_APARAMS, slots::aparams::MENGE_3_STELLEN, "j");
  store::set_text(store::F_APARAMS, slots::aparams::RECHNUNG_SCHALTER, "N");
  store::derive_company_settings();
  EXPECT_EQ(store::company_settings().price_decimals, 2);
  EXPECT_EQ(store::company_settings().invoice_entry_flag, 1);
}

}  // namespace
