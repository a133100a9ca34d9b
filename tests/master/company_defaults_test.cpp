// A new company directory gets the delivered parameters, text assignments
// and sample texts once; afterwards they are the user's.
#include "master/company_defaults.h"

#include "master_fixture.h"
#include "slots/aparams.h"
#include "store/company_settings.h"
#include "support/refused_commit.h"

namespace master_test {
namespace {

class CompanyDefaults : public MasterTest {
 protected:
  static bool aparams_stored() {
    uint8_t rec[store::WORK_RECORD_SIZE + 8];
    return store::read_at(store::F_APARAMS, store::SINGLE_RECORD_POSITION, rec) == 0;
  }
};

TEST_F(CompanyDefaults, NewCompanyStartsWithParametersAssignmentsAndTexts) {
  EXPECT_GT(master::import_company_defaults(), 0);
  ASSERT_EQ(store::read_single_record(store::F_APARAMS), 0);
  EXPECT_EQ(store::get_double(store::F_APARAMS, slots::aparams::MWST), 19.0);       // VAT
  EXPECT_EQ(store::get_int16(store::F_APARAMS, slots::aparams::SEITENLAENGE), 55);         // page length
  EXPECT_EQ(store::get_int16(store::F_APARAMS, slots::aparams::MAHN_TAGE0), 30);         // first dunning interval
  EXPECT_EQ(store::get_text(store::F_APARAMS, slots::aparams::AUFTRAGSNR), "100001");      // next order number
  EXPECT_EQ(store::get_double(store::F_APARAMS, slots::aparams::MINUTENSATZ), 1.0);       // labour minute rate
  EXPECT_EQ(store::get_int16(store::F_APARAMS, slots::aparams::DRUCKER1_1_1), 999);        // printer codes send nothing
  EXPECT_EQ(store::get_int16(store::F_APARAMS, slots::aparams::DRUCKER2_9_5), 999);
  EXPECT_EQ(store::get_trimmed(store::F_APARAMS, slots::aparams::FIBU_DEBITOR), "10000");  // booking file debtor account
  EXPECT_EQ(store::get_text(store::F_APARAMS, slots::aparams::FIRMA2), std::string(40, ' '));  // not given: blank
  EXPECT_EQ(store::currency_label(), "EUR");  // amounts in euros, printed with a decimal comma
  EXPECT_TRUE(store::decimal_comma());
  ASSERT_EQ(store::read_single_record(store::F_TEXTPARM), 0);
  // Every assigned text exists.
  for (int slot = 0; slot < 18; ++slot) {
    std::string number = store::get_text(store::F_TEXTPARM, slot);
    EXPECT_NE(number[0], ' ') << slot;
    EXPECT_TRUE(text_exists(store::F_LANGTEXT, number)) << number;
  }
  EXPECT_EQ(stored_lines(store::F_LANGTEXT, "ANGKOPF ")[0], "Sehr geehrte Damen und Herren,");
  // The shell derives its settings from them as at every start.
  ASSERT_EQ(store::read_single_record(store::F_APARAMS), 0);
  store::derive_company_settings();
  EXPECT_EQ(store::company_settings().price_decimals, 2);
  EXPECT_STREQ(store::company_settings().order_number_text, "100001");
}

TEST_F(CompanyDefaults, OnlyOnceAndNeverOverTheUsersData) {
  store_lines(store::F_LANGTEXT, "ANGKOPF ", {"Eigener Kopftext"});
  EXPECT_GT(master::import_company_defaults(), 0);
  EXPECT_EQ(stored_lines(store::F_LANGTEXT, "ANGKOPF "), std::vector<std::string>{"Eigener Kopftext"});
  ASSERT_EQ(store::read_single_record(store::F_APARAMS), 0);
  store::set_double(store::F_APARAMS, slots::aparams::MWST, 16);
  ASSERT_EQ(store::write_single_record(store::F_APARAMS), 0);
  master::TextRecord t;
  master::init_text(t, store::F_LANGTEXT, "RGFUSS  ", 8);
  ASSERT_EQ(master::read_text(t), 0);
  ASSERT_EQ(store::delete_variable_record(store::F_LANGTEXT), 0);  // the user removed a sample text
  EXPECT_EQ(master::import_company_defaults(), 0);
  ASSERT_EQ(store::read_single_record(store::F_APARAMS), 0);
  EXPECT_EQ(store::get_double(store::F_APARAMS, slots::aparams::MWST), 16.0);
  EXPECT_FALSE(text_exists(store::F_LANGTEXT, "RGFUSS  "));
}

TEST_F(CompanyDefaults, DamagedOrMissingDeliveryWritesNothingAndTheNextStartImports) {
  std::string good = dir.read_file(master::DELIVERED_DEFAULTS_FILE);
  ASSERT_FALSE(good.empty());
  dir.write_file(master::DELIVERED_DEFAULTS_FILE, good.substr(0, good.size() / 2));  // cut in a block
  EXPECT_EQ(master::import_company_defaults(), master::DEFAULTS_DAMAGED);
  EXPECT_FALSE(aparams_stored());
  EXPECT_FALSE(text_exists(store::F_LANGTEXT, "ANGKOPF "));
  // Whole but with a text that cannot be stored: not even the texts before it.
  dir.write_file(master::DELIVERED_DEFAULTS_FILE, good + "T 8 0 LEER\n");
  EXPECT_EQ(master::import_company_defaults(), master::DEFAULTS_DAMAGED);
  EXPECT_FALSE(text_exists(store::F_LANGTEXT, "ANGKOPF "));
  std::filesystem::remove(dir.path() / master::DELIVERED_DEFAULTS_FILE);
  EXPECT_EQ(master::import_company_defaults(), master::DEFAULTS_MISSING);
  EXPECT_FALSE(aparams_stored());
  dir.write_file(master::DELIVERED_DEFAULTS_FILE, good);
  EXPECT_GT(master::import_company_defaults(), 0);
  EXPECT_TRUE(aparams_stored());
}

TEST_F(CompanyDefaults, RefusedCommitIsReportedAndTheNextStartImports) {
  {
    testenv::RefusedCommits refused;
    EXPECT_EQ(master::import_company_defaults(), master::DEFAULTS_NOT_STORED);
  }
  EXPECT_FALSE(aparams_stored());
  EXPECT_FALSE(text_exists(store::F_LANGTEXT, "ANGKOPF "));
  EXPECT_GT(master::import_company_defaults(), 0);
  EXPECT_TRUE(aparams_stored());
  EXPECT_TRUE(text_exists(store::F_LANGTEXT, "ANGKOPF "));
}

}  // namespace
}  // namespace master_test
