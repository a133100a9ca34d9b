// Time sheets booked through the screen and read back by the bonus
// settlement; bad hours refused with their message; corrections; a deleted
// staff member; two workstations booking on one order.
#include "../masterfiles/other_instance.h"
#include "documents/order_delete.h"
#include "personnel_fixture.h"
#include "slots/aufkalk.h"

namespace personnel_test {

namespace {

// Books hours through the time sheet screen and follows them into the stored sheets, the bonus
// settlement and its printout. The scripts type an order number, a staff number and then the hours
// day by day; F1 stores, and the order stays for the next staff number. Stored hours are checked
// by reading the sheet again, because the screen also shows hours not yet booked. One test checks
// the settlement's arithmetic alone, and the last two let a second workstation book between this
// screen's reading and its F1.
constexpr int SUM_ROW = 15, FIRST_DAY_ROW = 8;

class TimeSheets : public PersonnelTest {};

TEST_F(TimeSheets, HoursBookedOnTheScreenAreSettledWithTheirPay) {
  // Order typed without its leading zeros; Huber 8 + 7.5 hours, Maier 4.
  auto shots = sheet(entered("1") + entered("1") + entered("8") + entered("7.5") + std::vector<int>{SNAP, F1, SNAP} +
                     entered("2") + entered("4") + std::vector<int>{SNAP, F1, SNAP, ESC, ESC});
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_NE(shots[0].find("Neubau Schmidt"), std::string::npos) << shots[0];
  EXPECT_NE(shots[0].find("Huber"), std::string::npos);
  EXPECT_NE(shots[0].find("Stundenlohn    20.00 DM"), std::string::npos) << shots[0];
  // The running sums: the staff member's and the order's.
  EXPECT_EQ(cells(shots[0], SUM_ROW, 22, 10), "     15.50") << shots[0];
  // Huber is the only one booked so far, so the order's sum equals his; Maier's 4 hours later make
  // it 19.50.
  EXPECT_EQ(cells(shots[0], SUM_ROW, 59, 10), "     15.50");
  // Saved: he is listed under the order.
  EXPECT_NE(shots[1].find("  1   Huber                    15.50 Std."), std::string::npos) << shots[1];
  EXPECT_EQ(cells(shots[2], SUM_ROW, 22, 10), "      4.00") << shots[2];
  EXPECT_EQ(cells(shots[2], SUM_ROW, 59, 10), "     19.50");
  EXPECT_NE(shots[3].find("Maier"), std::string::npos) << shots[3];

  documents::DayHours h = stored_hours("000001", "1");
  EXPECT_FLOAT_EQ(h[0], 8.0f);
  EXPECT_FLOAT_EQ(h[1], 7.5f);
  EXPECT_FLOAT_EQ(float(documents::total_hours(stored_hours("000001", "2"))), 4.0f);

  personnel::Settlement s;
  ASSERT_EQ(personnel::print_bonus_settlement("000001", &s), personnel::SETTLEMENT_PRINTED);
  // Pay 15.5 × 20 + 4 × 25 = 410; target 600 and set-up 60: 250 success,
  // a rate of 250 / 410.
  ASSERT_EQ(s.workers.size(), 2u);
  EXPECT_DOUBLE_EQ(s.workers[0].hours, 15.5);
  EXPECT_DOUBLE_EQ(s.workers[0].pay, 310.0);
  EXPECT_DOUBLE_EQ(s.workers[1].pay, 100.0);
  EXPECT_DOUBLE_EQ(s.target, 600.0);
  EXPECT_DOUBLE_EQ(s.setup, 60.0);
  EXPECT_DOUBLE_EQ(s.success, 250.0);
  EXPECT_NEAR(s.rate, 60.9756, 1e-4);
  // Reckoned with the unrounded rate and then rounded to cents: 310 * 250 / 410 = 189.024 gives
  // 189.02, while the printed 60.98 % would give 189.04. Both bonuses together make the 250.00
  // again.
  EXPECT_DOUBLE_EQ(s.workers[0].bonus, 189.02);
  EXPECT_DOUBLE_EQ(s.workers[1].bonus, 60.98);
  // printed() drops the CRs and converts the printer's code page to UTF-8, so the lines below can
  // be searched for as they stand, umlauts included.
  std::string paper = printed();
  for (const char* line : {"Prämienauswertung", "Baustellensumme netto                                       600.00 EUR",
                           "Erfolgsprämien-Abrechnung-Nr. 000001     vom 24.12.26",
                           "  15.50 Std. Huber                          ..................    310.00 EUR",
                           "Summe Lohn netto      410.00 EUR", "Summe Vorgabe         600.00 EUR",
                           "+ Einrichtung          60.00 EUR", "Gesamtsumme           660.00 EUR",
                           "Erfolg      netto     250.00 EUR",
                           "Huber                           15.50 Std.=  310.00 * 60.98 % =   189.02 EUR",
                           "Baustelle : Gartenweg 3"})
    EXPECT_NE(paper.find(line), std::string::npos) << line << "\n" << paper;
  // The success is kept with the order.
  ASSERT_EQ(find(F_AUFDAT, {{slots::aufdat::AUFTRAGSNR, "000001"}}), 0);
  EXPECT_DOUBLE_EQ(get_double(F_AUFDAT, slots::aufdat::PRAEMIE_ERFOLG), 250.0);
}

TEST_F(TimeSheets, BadHoursAreRefusedWithTheirMessageAndTheDayKeepsWhatItHad) {
  struct Case {
    const char* typed;
    const char* message;
  } cases[] = {{"-2", "Negative Stunden sind nicht möglich !"},
               {"25", "Mehr als 24 Stunden an einem Tag sind nicht möglich !"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // 6 is accepted first and UP returns to that day, so the refused entry has a good value to
    // fall back on. The ENTER between the SNAPs acknowledges the message.
    auto shots = sheet(entered("1") + entered("1") + entered("6") + std::vector<int>{UP} + entered(c.typed) +
                       std::vector<int>{SNAP, ENTER, SNAP, F1, ESC, ESC});
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_NE(shots[0].find(c.message), std::string::npos) << shots[0];
    EXPECT_EQ(cells(shots[1], FIRST_DAY_ROW, 11, 6), "  6.00") << shots[1];
    EXPECT_FLOAT_EQ(stored_hours("000001", "1")[0], 6.0f);
  }
  // 24 hours are a day's most, and they are booked.
  (void)sheet(entered("1") + entered("1") + entered("24") + std::vector<int>{F1, ESC, ESC});
  EXPECT_FLOAT_EQ(stored_hours("000001", "1")[0], 24.0f);
}

TEST_F(TimeSheets, ACorrectionChangesTheDayAndHoursBackToNothingLeaveNoRecord) {
  (void)sheet(entered("1") + entered("1") + entered("8") + entered("8") + std::vector<int>{F1, ESC, ESC});
  (void)sheet(entered("1") + entered("1") + std::vector<int>{DOWN} + entered("6.5") + std::vector<int>{F1, ESC, ESC});
  // DOWN passed the first day without typing, so its 8 hours have to survive while the second day
  // goes from 8 to 6.5.
  documents::DayHours h = stored_hours("000001", "1");
  EXPECT_FLOAT_EQ(h[0], 8.0f);
  EXPECT_FLOAT_EQ(h[1], 6.5f);
  (void)sheet(entered("1") + entered("1") + entered("0") + entered("0") + std::vector<int>{F1, ESC, ESC});
  documents::TimeSheet t;
  // Staff numbers are three characters wide on file, hence the blanks. With both days at 0 the
  // sheet is removed, not kept as a record of zeros.
  EXPECT_EQ(documents::read_time_sheet("000001", "1  ", t), ERR_NOT_FOUND);
}

TEST_F(TimeSheets, UnknownOrderOrStaffNumberIsRefusedAndNothingBooked) {
  // ENTER after each SNAP acknowledges the message. A known order number follows the first
  // refusal, so the second concerns the staff number alone.
  auto shots = sheet(entered("999") + std::vector<int>{SNAP, ENTER} + entered("1") + entered("7") +
                     std::vector<int>{SNAP, ENTER, ESC, ESC});
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_NE(shots[0].find("Auftrag nicht vorhanden !"), std::string::npos) << shots[0];
  EXPECT_NE(shots[1].find("Personal-Nr. nicht angelegt !"), std::string::npos) << shots[1];
  EXPECT_EQ(count(F_AUFKALK), 0);
}

TEST_F(TimeSheets, AStaffMemberDeletedAfterBookingIsSettledAsDeletedWithoutPay) {
  add_staff("3", "Kurz", 30.0);
  (void)sheet(entered("1") + entered("3") + entered("5") + std::vector<int>{F1} + entered("1") + entered("2") +
              std::vector<int>{F1, ESC, ESC});
  // Deleting him names the open order he has hours in; "J" deletes him all
  // the same.
  auto shots = edit(F_APERS, master::MODE_DELETE,
                    entered("3") + std::vector<int>{'J', ENTER, SNAP, 'J', ENTER, ESC});
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NE(shots[0].find("Noch Stunden in offenen Aufträgen"), std::string::npos) << shots[0];
  EXPECT_NE(row_of(shots[0], 21).find("00/0001"), std::string::npos) << shots[0];
  EXPECT_NE(find(F_APERS, {{P::NUMMER, "3"}}), 0);

  personnel::Settlement s;
  ASSERT_EQ(personnel::print_bonus_settlement("000001", &s), personnel::SETTLEMENT_PRINTED);
  ASSERT_EQ(s.workers.size(), 2u);
  // Staff member 3 was booked before Huber but is listed after him; with his record gone, only the
  // number is left to name him by.
  EXPECT_EQ(s.workers[1].name, platform::utf8_to_cp437("Personal-Nr. 3   gelöscht !"));
  EXPECT_DOUBLE_EQ(s.workers[1].hours, 5.0);
  EXPECT_DOUBLE_EQ(s.workers[1].wage, 0.0);
  EXPECT_DOUBLE_EQ(s.workers[1].pay, 0.0);
  // Huber's 2 hours at 20.00 are all the pay there is, since the wage of staff member 3 went with
  // his record.
  EXPECT_DOUBLE_EQ(s.labour, 40.0);
  EXPECT_NE(printed().find("   5.00 Std. Personal-Nr. 3   gelöscht !    ..................      0.00 EUR"),
            std::string::npos)
      << printed();
}

TEST_F(TimeSheets, DeletingAStaffMemberAnsweredNoKeepsHimAndHoursOfClosedOrdersAskNothing) {
  add_order("000002", 'R', 0);  // invoiced
  (void)sheet(entered("1") + entered("2") + entered("5") + std::vector<int>{F1, ESC, ESC});
  (void)sheet(entered("2") + entered("1") + entered("5") + std::vector<int>{F1, ESC, ESC});
  (void)edit(F_APERS, master::MODE_DELETE, entered("2") + std::vector<int>{'J', ENTER, 'N', ENTER, ESC});
  EXPECT_EQ(find(F_APERS, {{P::NUMMER, "2"}}), 0) << "answered no";
  // Huber has hours only in the invoiced order: no second question.
  (void)edit(F_APERS, master::MODE_DELETE, entered("1") + std::vector<int>{'J', ENTER, ESC});
  EXPECT_NE(find(F_APERS, {{P::NUMMER, "1"}}), 0);
}

TEST_F(TimeSheets, AnOrderWithoutTimeRecordsPrintsOnlyTheEvaluation) {
  personnel::Settlement s;
  // The evaluation is printed all the same; the result tells the caller that no settlement
  // followed it.
  EXPECT_EQ(personnel::print_bonus_settlement("000001", &s), personnel::SETTLEMENT_NO_TIMES);
  std::string paper = printed();
  EXPECT_NE(paper.find("Baustellensumme netto"), std::string::npos) << paper;
  EXPECT_EQ(paper.find("Erfolgsprämien-Abrechnung"), std::string::npos);
}

TEST_F(TimeSheets, DeletingAnOrderTakesItsTimeRecordsAndLeavesThoseOfOtherOrders) {
  add_order("000002", 'B', 0);
  (void)sheet(entered("1") + entered("1") + entered("3") + std::vector<int>{F1} + entered("2") + entered("3") +
              std::vector<int>{F1, ESC} + entered("2") + entered("2") + entered("3") + std::vector<int>{F1, ESC, ESC});
  // One record for each pair of order and staff member. Maier has hours in both orders, so the
  // deletion has to go by order number; going by staff number would take his sheet in 000002 too.
  ASSERT_EQ(count(F_AUFKALK), 3);
  ASSERT_EQ(documents::delete_order("000001"), 0);
  std::vector<documents::TimeSheet> left;
  ASSERT_EQ(documents::order_time_sheets("000001", left), 0);
  EXPECT_TRUE(left.empty());
  ASSERT_EQ(documents::order_time_sheets("000002", left), 0);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].staff, "2  ");
}

TEST_F(TimeSheets, EscapeDuringTheEvaluationEndsThePrintoutWithoutSettlement) {
  (void)sheet(entered("1") + entered("1") + entered("8") + std::vector<int>{F1, ESC, ESC});
  {
    // These keys are for the printout: ESC interrupts it, J with ENTER confirms.
    Script keys({ESC, 'J', ENTER});
    EXPECT_EQ(personnel::print_bonus_settlement("000001"), personnel::SETTLEMENT_CANCELLED);
  }
  EXPECT_EQ(printed().find("Erfolgsprämien-Abrechnung"), std::string::npos) << printed();
  ASSERT_EQ(find(F_AUFDAT, {{slots::aufdat::AUFTRAGSNR, "000001"}}), 0);
  EXPECT_DOUBLE_EQ(get_double(F_AUFDAT, slots::aufdat::PRAEMIE_ERFOLG), 0.0);
}

// Set-up is target * overhead / 100, success is target + set-up - labour, and the rate is the
// success in percent of labour. The loss shows the sign: 1000 + 0 - 2000 = -1000, a rate of -50.
TEST(Settle, TheSuccessAndTheRateFollowFromPayTargetAndSetUp) {
  struct Case {
    const char* what;
    double target, overhead;
    // In the third case 0.005 hours at 20 would be worth 0.10, yet 100 is expected and not 100.10:
    // so little time counts as none.
    std::vector<std::pair<double, double>> hours_and_wage;
    double labour, setup, success, rate;
  } cases[] = {
      // 8000 pay against 9000 target and 1000 set-up: 2000, 25 %.
      {"as the firm reckons it", 9000, 100.0 / 9.0, {{200, 25}, {150, 20}}, 8000, 1000, 2000, 25},
      {"a loss", 1000, 0, {{100, 20}}, 2000, 0, -1000, -50},
      {"hours that come to nothing", 500, 0, {{0.005, 20}, {10, 10}}, 100, 0, 400, 400},
      // Nothing paid: no rate to share the success by.
      {"no pay", 500, 10, {{10, 0}}, 0, 50, 550, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<personnel::SettledWorker> workers;
    // SettledWorker takes the wage before the hours, the reverse of the table's pairs. Pay and
    // bonus start at 0 for settle to fill in.
    for (auto [h, w] : c.hours_and_wage) workers.push_back({"  1", "X", w, h, 0, 0});
    personnel::Settlement s = personnel::settle(c.target, c.overhead, workers);
    EXPECT_NEAR(s.labour, c.labour, 1e-9);
    EXPECT_NEAR(s.setup, c.setup, 1e-9);
    EXPECT_NEAR(s.success, c.success, 1e-9);
    EXPECT_NEAR(s.rate, c.rate, 1e-9);
    double bonus = 0;
    for (const auto& w : s.workers) bonus += w.bonus;
    // Without pay the rate is 0, and the bonuses cannot add up to the success. Otherwise each is
    // rounded by itself, so the sum may be off by a little, at most a cent per worker.
    if (c.labour > 0) {
      EXPECT_NEAR(bonus, c.success, 0.01 * double(s.workers.size()));
    }
  }
}

// Both tests keep one order: close the file set, create the OtherInstance, open the file set
// again, and let the other side book at the first SNAP.
class TwoWorkstations : public PersonnelTest {};

TEST_F(TwoWorkstations, HoursBookedOnOneOrderAtBothWorkstationsBothCount) {
  ASSERT_EQ(close_file_set(), 0);
  // After this screen has read Huber's sheet, the other workstation books
  // 3 hours on his first day and 2 on Maier's.
  OtherInstance other([](int step) {
    documents::TimeSheet t{"000001", step == 0 ? "1  " : "2  ", {}}, stored;
    t.hours[0] = step == 0 ? 3 : 2;
    return documents::book_time_sheet({}, t, stored);
  });
  ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);
  // The SNAP stands between choosing Huber and typing 8: the screen has already read an empty
  // sheet and does not know what is booked meanwhile.
  auto shots = sheet(entered("1") + entered("1") + std::vector<int>{SNAP} + entered("8") + std::vector<int>{F1, ESC, ESC},
                     [&](int n) {
                       if (n == 0) {
                         EXPECT_EQ(other.run(0), 0);
                         EXPECT_EQ(other.run(1), 0);
                       }
                     });
  EXPECT_EQ(other.finish(), 0);
  // The screen started from 0 and entered 8, while 3 came onto the file. Booking adds the change
  // to what is there now, 3 + 8 = 11; writing the 8 as it stands would lose the other
  // workstation's hours.
  EXPECT_FLOAT_EQ(stored_hours("000001", "1")[0], 11.0f);
  personnel::Settlement s;
  ASSERT_EQ(personnel::print_bonus_settlement("000001", &s), personnel::SETTLEMENT_PRINTED);
  ASSERT_EQ(s.workers.size(), 2u);
  EXPECT_DOUBLE_EQ(s.workers[0].hours, 11.0);
  EXPECT_DOUBLE_EQ(s.workers[1].hours, 2.0);
}

TEST_F(TwoWorkstations, ABookingThatWouldPassADaysHoursWithTheOthersIsRefusedAndKeptOnScreen) {
  ASSERT_EQ(close_file_set(), 0);
  OtherInstance other([](int) {
    documents::TimeSheet t{"000001", "1  ", {}}, stored;
    // 20 and 8 each fit into a day, but together they make 28. The check while typing therefore
    // lets the 8 pass, and the refusal comes only at F1, against the hours then on file.
    t.hours[0] = 20;
    return documents::book_time_sheet({}, t, stored);
  });
  ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);
  // After the refusal, ENTER acknowledges the message, ESC with J and ENTER gives up the unsaved
  // hours, and the last two ESCs leave the screen.
  auto shots = sheet(entered("1") + entered("1") + std::vector<int>{SNAP} + entered("8") +
                         std::vector<int>{F1, SNAP, ENTER, SNAP, ESC, 'J', ENTER, ESC, ESC},
                     [&](int n) {
                       if (n == 0) {
                         EXPECT_EQ(other.run(0), 0);
                       }
                     });
  EXPECT_EQ(other.finish(), 0);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_NE(shots[1].find("über 24 Std. am Tag"), std::string::npos) << shots[1];
  EXPECT_EQ(cells(shots[2], FIRST_DAY_ROW, 11, 6), "  8.00") << shots[2];
  // The refused 8 is not booked in part either, say up to the limit of 24.
  EXPECT_FLOAT_EQ(stored_hours("000001", "1")[0], 20.0f);
}

}  // namespace

}  // namespace personnel_test
