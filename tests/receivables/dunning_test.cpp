// Which invoices get a reminder, how letters group them, what a reminder
// does to the level, and the single reminder with its address fallback.
#include <algorithm>

#include "receivables/dunning_run.h"
#include "receivables/single_reminder.h"
#include "receivables_fixture.h"
#include "slots/akunden.h"
#include "slots/aufdat.h"
#include "store/field_keys.h"

namespace receivables_test {
namespace {

using namespace receivables;

// A level that was never set, blank or a zero byte, counts as 0 and goes to 1. The limits differ:
// a fee must exceed one cent to be charged, while a debt of one cent is already owed and 0.009 is
// not.
TEST(DunningRules, LevelsOnlyGrowAndStopAtThree) {
  const struct {
    char in, out;
  } cases[] = {{' ', '1'}, {'0', '1'}, {'1', '2'}, {'2', '3'}, {'3', '3'}, {'\0', '1'}};
  for (const auto& c : cases) EXPECT_EQ(raised_level(c.in), c.out) << int(c.in);
  EXPECT_FALSE(fee_charged(0.01));
  EXPECT_TRUE(fee_charged(0.02));
  EXPECT_FALSE(amount_owed(0.009));
  EXPECT_FALSE(amount_owed(-50));
  EXPECT_TRUE(amount_owed(0.01));
}

// Interval and fee belong to the level an invoice has before the reminder: 14 days and no fee at
// level 0, 10 days and 5.00 at level 1, 7 days and 10.00 at level 2.
class DunningTest : public ReceivablesTest {
 protected:
  void SetUp() override {
    ReceivablesTest::SetUp();
    namespace P = slots::aparams;
    store::set_int16(store::F_APARAMS, P::MAHN_TAGE0, 14);
    store::set_int16(store::F_APARAMS, P::MAHN_TAGE1, 10);
    store::set_int16(store::F_APARAMS, P::MAHN_TAGE2, 7);
    store::set_double(store::F_APARAMS, P::MAHN_GEBUEHR0, 0);
    store::set_double(store::F_APARAMS, P::MAHN_GEBUEHR1, 5);
    store::set_double(store::F_APARAMS, P::MAHN_GEBUEHR2, 10);
    add_customer(100, "Meier", "Hauptstr. 1", "12345 Musterstadt");
    add_customer(200, "Schulz", "Gartenweg 2", "54321 Beispielstadt");
    letter.today = "20.03.26";
    // The letter gets its parameters here, so they must be stored first; a test that changes one
    // later has to call dunning_parameters() again.
    letter.parameters = dunning_parameters();
    letter.page_length = 55;
  }

  ReminderRun run_all() {
    lists::ListSelection all;
    all.key_slot = 1;
    ReminderRun r;
    printed_bytes = printed([&] { r = print_reminder_letters(all, letter); }, 2, "lpt2.prn");
    return r;
  }

  static int count(const std::string& bytes, const std::string& what) {
    int n = 0;
    for (size_t p = 0; (p = bytes.find(what, p)) != std::string::npos; p += what.size()) ++n;
    return n;
  }

  ReminderLetter letter;
  std::string printed_bytes;
};

// The last date of a row, not the invoice date, starts the interval: 000002 was written 19 days
// ago but had its last status 10 days ago, short of 14. 000003 shows that the last day counts: 10
// of 10 is due.
TEST_F(DunningTest, DueTestsStateSettledLevelAndInterval) {
  const struct {
    Invoice invoice;
    bool due;
  } cases[] = {
      {{"000001", customer_no(100), "Meier", "01.03.26", 100, 100, 0, "0", "01.03.26"}, true},   // 19 days at level 0
      {{"000002", customer_no(100), "Meier", "01.03.26", 100, 100, 0, "0", "10.03.26"}, false},  // 10 of 14 days
      {{"000003", customer_no(100), "Meier", "01.03.26", 100, 100, 0, "1", "10.03.26"}, true},   // 10 of 10 days
      {{"000004", customer_no(100), "Meier", "01.03.26", 100, 100, 0, "3", "01.01.26"}, false},  // level 3
      {{"000005", customer_no(100), "Meier", "01.03.26", 100, 100, 0, "0", "01.01.26", "J"}, false},
      {{"000006", customer_no(100), "Meier", "01.03.26", -100, -100, 0, "0", "01.01.26"}, false},  // credit note
      {{"000007", customer_no(100), "Meier", "01.03.26", 100, 0.005, 0, "0", "01.01.26"}, false},  // paid
      {{"000008", customer_no(100), "Meier", "01.03.26", 100, 100, 0, " ", "01.01.26"}, true},     // blank level
  };
  for (const auto& c : cases) {
    add_invoice(c.invoice);
    EXPECT_EQ(reminder_due(letter.today.c_str(), letter.parameters), c.due) << c.invoice.number;
  }
}

// The three due invoices belong to one customer but stand at two levels, which gives two letters.
TEST_F(DunningTest, OneLetterPerLevelWithItsFeeAndLevelsRaisedAfterwards) {
  add_invoice({"000010", customer_no(100), "Meier", "01.02.26", 300, 300, 0, "0", "01.02.26"});
  add_invoice({"000011", customer_no(100), "Meier", "05.02.26", 200, 150, 0, "1", "01.03.26"});
  add_invoice({"000012", customer_no(100), "Meier", "06.02.26", 100, 100, 0, "1", "01.03.26"});
  add_invoice({"000013", customer_no(100), "Meier", "07.02.26", 100, 100, 0, "3", "01.01.26"});
  ReminderRun r = run_all();
  EXPECT_EQ(r.letters, 2);
  EXPECT_EQ(r.invoices, (std::vector<std::string>{"000010", "000011", "000012"}));
  EXPECT_EQ(count(printed_bytes, " 1. Zahlungserinnerung !"), 1);
  EXPECT_EQ(count(printed_bytes, " 2. Zahlungserinnerung !"), 1);
  // Level 0 has no fee: the claim is the open amount; level 1 adds 5.00
  // to the two open amounts of that letter.
  EXPECT_NE(printed_bytes.find("Unsere Forderung am 20.03.26       300.00 EUR"), std::string::npos);
  EXPECT_NE(printed_bytes.find("zuz\x81glich Mahngeb\x81hren               5.00 EUR"), std::string::npos);
  // 150 still open of the 200 on 000011, plus 100, plus the fee of 5, is 255.
  EXPECT_NE(printed_bytes.find("Unsere Forderung am 20.03.26       255.00 EUR"), std::string::npos);
  EXPECT_EQ(printed_bytes.find("000013"), std::string::npos);
  EXPECT_EQ(count(printed_bytes, "\f"), 2);  // each letter ends its sheet

  // Printing alone changes nothing; the levels go up once the letters
  // were delivered.
  EXPECT_EQ(stored("000010", R::MAHNSTUFE), "0");
  std::string failed;
  ASSERT_EQ(raise_reminded_levels(r.invoices, letter.today, failed), 0);
  EXPECT_EQ(stored("000010", R::MAHNSTUFE), "1");
  EXPECT_EQ(stored("000011", R::MAHNSTUFE), "2");
  // The new status date restarts the interval, which is why the second run finds nothing due.
  EXPECT_EQ(stored("000011", R::STATUSDATUM), "20.03.26");
  EXPECT_EQ(stored("000013", R::MAHNSTUFE), "3");
  // Not due again before the next interval has passed.
  EXPECT_EQ(run_all().letters, 0);
}

TEST_F(DunningTest, FeeOfOneCentPrintsNoFeeLine) {
  store::set_double(store::F_APARAMS, slots::aparams::MAHN_GEBUEHR0, 0.01);
  letter.parameters = dunning_parameters();
  add_invoice({"000020", customer_no(200), "Schulz", "01.02.26", 80, 80, 0, "0", "01.02.26"});
  EXPECT_EQ(run_all().letters, 1);
  EXPECT_EQ(printed_bytes.find("Mahngeb"), std::string::npos);
  // The cent is left out of the claim as well: 80.00, not 80.01.
  EXPECT_NE(printed_bytes.find("Unsere Forderung am 20.03.26        80.00 EUR"), std::string::npos);
}

TEST_F(DunningTest, LongLetterCarriesTheSumToTheNextPage) {
  letter.page_length = 25;
  // Twelve invoices of one customer and level, 000110 to 000121, make one letter that does not fit
  // on a sheet of 25 lines.
  for (int i = 0; i < 12; ++i)
    add_invoice({"0001" + std::to_string(10 + i), customer_no(100), "Meier", "01.02.26", 10, 10, 0, "0", "01.02.26"});
  EXPECT_EQ(run_all().letters, 1);
  EXPECT_NE(printed_bytes.find("Seite  2"), std::string::npos);
  // The literal is split after \x9a because the b of the next word would otherwise be read as
  // another hex digit.
  EXPECT_NE(printed_bytes.find("\x9a" "bertrag von Seite 01"), std::string::npos);
  EXPECT_NE(printed_bytes.find("Unsere Forderung am 20.03.26       120.00 EUR"), std::string::npos);
}

// A single reminder does not ask whether the invoice is due: level 3 is left out of a run but
// reminded here.
TEST_F(DunningTest, SingleReminderAtLevelThreeStaysThreeAndFindsTheOrderAddress) {
  add_invoice({"000030", customer_no(999), "Gone GmbH", "01.01.26", 50, 50, 0, "3", "01.01.26"});
  // The customer is not on file; the order the invoice came from is.
  store::clear_record(store::F_AREBU);
  // load_reminder_address() takes no key, so the invoice must be the current record first. At this
  // point neither the customer nor the order exists, and it returns false.
  ASSERT_EQ(store::read_by_fields(store::F_AREBU, 1, {{R::RECHNUNGSNR, "000030"}}, store::record_of(store::F_AREBU)), 0);
  EXPECT_FALSE(load_reminder_address());
  store::clear_record(store::F_AUFDAT);
  // The order for invoice 000030 is found under R00030, with R in place of the first digit.
  store::set_text(store::F_AUFDAT, slots::aufdat::AUFTRAGSNR, "R00030");
  store::set_text(store::F_AUFDAT, slots::aufdat::NAME, "Gone GmbH");
  store::set_text(store::F_AUFDAT, slots::aufdat::STRASSE, "Altweg 3");
  ASSERT_EQ(store::add_record(store::F_AUFDAT, store::record_of(store::F_AUFDAT)), 0);
  ASSERT_EQ(store::flush_disk_buffers(), 0);

  // Unlike the run, this call prints and also updates the stored level and date itself; no
  // raise_reminded_levels follows.
  ASSERT_EQ(remind_invoice("000030", letter), 0);
  std::string bytes;
  ASSERT_TRUE(print::read_whole_file((dir.path() / "lpt2.prn").c_str(), bytes));
  EXPECT_NE(bytes.find("Gone GmbH"), std::string::npos);
  EXPECT_NE(bytes.find("Altweg 3"), std::string::npos);
  // The number in the heading is the old level plus 1, so level 3 prints as 4 while the stored
  // level stays at 3.
  EXPECT_NE(bytes.find(" 4. Zahlungserinnerung !"), std::string::npos);
  EXPECT_EQ(bytes.find("Mahngeb"), std::string::npos);  // no fee beyond level 2
  EXPECT_NE(bytes.find(std::string(44, char(0xCD))), std::string::npos);
  EXPECT_EQ(stored("000030", R::MAHNSTUFE), "3");
  EXPECT_EQ(stored("000030", R::STATUSDATUM), "20.03.26");
  // An unknown invoice number gives 1, not 0.
  EXPECT_EQ(remind_invoice("999999", letter), 1);
}

}  // namespace
}  // namespace receivables_test
