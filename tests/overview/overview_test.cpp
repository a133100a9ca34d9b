// The post-calculation overview: both columns from the stored lines, the
// travel day of an unmeasured order, t' with the time surcharge, groups,
// the fixed price, surcharges with their guarded divisors, the switch
// between line and site material, a chain that runs into another order,
// the printout and the screen's F1 and ESC.
#include <cmath>

#include "../orders/orders_fixture.h"
#include "overview/overview_figures.h"
#include "platform/sound.h"
#include "print/printer_table.h"
#include "slots/aparams.h"
#include "slots/aufdat.h"
#include "slots/rabatt.h"

namespace overview_test {

namespace {

using namespace orders_test;
using namespace overview;

// A position with figures per unit: q is the quoted and qm the measured quantity, m and l are the
// sale prices for material and labour, p0 is the purchase price. The title number keeps its
// default, so these lines use the first title's rate and surcharges.
OrderLine priced(float q, float qm, float minutes, float m = 0, float l = 0, float p0 = 0, int16_t kind = KIND_ITEM) {
  OrderLine line;
  line.kind = kind;
  line.quantity = q;
  line.measured_total = qm;
  line.minutes = minutes;
  line.material_price = m;
  line.labour_price = l;
  line.prices[0] = p0;
  return line;
}
// A line that steers the calculation. For a surcharge the quantity is its percentage; for a group
// end m and l are the prices of one unit of the group.
OrderLine marker(int16_t kind, float quantity = 0, float m = 0, float l = 0) {
  OrderLine line;
  line.kind = kind;
  line.quantity = quantity;
  line.material_price = m;
  line.labour_price = l;
  return line;
}

// Clears the surcharges and rates of all titles and gives only the first a minute rate of 1.
// Labour cost then has the same number as the minutes it comes from, which keeps the expected
// values easy to work out.
calc::OrderHeader plain_header() {
  calc::OrderHeader h;
  for (calc::TitleParams& t : h.titles) t = {};
  h.titles[0].minute_rate = 1;
  return h;
}

// False as soon as one figure is infinite or not a number, which is what a division by zero would
// leave behind.
bool all_finite(const OverviewColumn& c) {
  for (double v : {c.working_minutes, c.labour_cost, c.labour_sales, c.material_cost, c.material_sales, c.labour_gain,
                   c.labour_margin, c.material_gain, c.material_margin, c.total_cost, c.total_sales, c.total_gain,
                   c.total_margin, c.contribution_per_minute})
    if (!std::isfinite(v)) return false;
  return true;
}

TEST(OverviewFigures, AnUnmeasuredOrderHasOneTravelDayInItsMeasuredColumn) {
  calc::OrderHeader h = plain_header();
  // A travel day costs twice this, 60 minutes. The quoted column has 10 x 30 = 300 minutes of work
  // and one such day; the measured column has no work but still gets the day.
  h.travel_minutes = 30;
  const OverviewFigures f = overview_of_lines(h, {}, {priced(10, 0, 30, 5, 3)});
  EXPECT_DOUBLE_EQ(f.measured.working_minutes, 60) << "round_to_step(0 / W + 0.5) is one day";
  EXPECT_DOUBLE_EQ(f.measured.labour_cost, 0) << "no travel cost in the measured column";
  EXPECT_DOUBLE_EQ(f.measured.total_sales, 0);
  EXPECT_DOUBLE_EQ(f.quoted.working_minutes, 300 + 60);
  EXPECT_DOUBLE_EQ(f.quoted.labour_cost, 300 + 60) << "the quoted column pays its travel";
}

TEST(OverviewFigures, LineTimeWithTheTimeSurchargeInBothColumns) {
  calc::OrderHeader h = plain_header();
  h.time_surcharge_percent = 10;
  OrderLine line = priced(10, 8, 30);
  // The measured quantity is the total plus the current measurement, 8 + 4 = 12, so the measured
  // time is 12 x 33 = 396 minutes.
  line.measured_current = 4;
  const OverviewFigures f = overview_of_lines(h, {}, {line});
  EXPECT_DOUBLE_EQ(f.quoted.working_minutes, 330);  // t' = 33.00
  EXPECT_DOUBLE_EQ(f.quoted.labour_cost, 330);
  EXPECT_DOUBLE_EQ(f.measured.working_minutes, 396);
  EXPECT_DOUBLE_EQ(f.measured.labour_cost, 396);
}

TEST(OverviewFigures, AGroupAddsItsEndLinePricesTimesTheCapturedQuantities) {
  calc::OrderHeader h = plain_header();
  const OverviewFigures f = overview_of_lines(
      h, {}, {marker(KIND_GROUP_START), priced(2, 3, 10, 7, 8, 4), priced(5, 5, 1, 9, 9, 1),
              marker(KIND_GROUP_END, 0, 100, 50)});
  // The group counts with the quantities of its first position, 2 quoted and 3 measured, times the
  // 100 and 50 of the end line. The 5 of the second position and the sale prices of both positions
  // do not enter the sales.
  EXPECT_DOUBLE_EQ(f.quoted.material_sales, 200);
  EXPECT_DOUBLE_EQ(f.quoted.labour_sales, 100);
  EXPECT_DOUBLE_EQ(f.measured.material_sales, 300);
  EXPECT_DOUBLE_EQ(f.measured.labour_sales, 150);
  // The positions inside add their costs and minutes.
  EXPECT_DOUBLE_EQ(f.quoted.material_cost, 8 + 5);
  EXPECT_DOUBLE_EQ(f.measured.material_cost, 12 + 5);
  // 3 x 10 and 5 x 1 minutes; without travel minutes in the header no day is added.
  EXPECT_DOUBLE_EQ(f.measured.working_minutes, 30 + 5 + 0);

  // A group whose position is an alternative adds nothing at its end, and
  // a group that captured nothing does not take the quantities before it.
  const OverviewFigures g = overview_of_lines(
      h, {}, {marker(KIND_GROUP_START), priced(2, 3, 0, 0, 0, 0, KIND_ITEM + KIND_ALTERNATIVE_OFFSET),
              marker(KIND_GROUP_END, 0, 100, 50), marker(KIND_GROUP_START), marker(KIND_GROUP_END, 0, 100, 50)});
  // Had either end line used the quantities 2 and 3 of the alternative, there would be 200 here
  // and 150 measured labour sales below.
  EXPECT_DOUBLE_EQ(g.quoted.material_sales, 0);
  EXPECT_DOUBLE_EQ(g.measured.labour_sales, 0);
}

TEST(OverviewFigures, AFixedPriceIsSplitByTheSalesBefore) {
  calc::OrderHeader h = plain_header();
  h.lump_sum = 5000;
  const OverviewFigures f = overview_of_lines(h, {}, {priced(1, 0, 0, 1000, 3000)});
  // The sales before are 1000 and 3000, so material takes a quarter of the 5000 and labour the
  // other three quarters.
  EXPECT_DOUBLE_EQ(f.quoted.material_sales, 1250);
  EXPECT_DOUBLE_EQ(f.quoted.labour_sales, 3750);
  // Nothing measured: the whole fixed price goes to the labour, no
  // division by zero sales.
  EXPECT_DOUBLE_EQ(f.measured.material_sales, 0);
  EXPECT_DOUBLE_EQ(f.measured.labour_sales, 5000);
  EXPECT_TRUE(all_finite(f.measured));
}

TEST(OverviewFigures, SurchargesOfTheColumnAndTheirCostShare) {
  calc::OrderHeader h = plain_header();
  h.titles[0].labour_surcharge = 25;
  h.titles[0].material_surcharge = 25;
  // The position has no purchase price and no minutes, so all cost in the result is the
  // surcharge's share.
  const OverviewFigures f =
      overview_of_lines(h, {}, {priced(1, 2, 0, 100, 200), marker(KIND_SURCHARGE, 10)});
  // Sales grow by 10 %; the cost share is 10 / (25 + 100) of the sales before.
  EXPECT_DOUBLE_EQ(f.quoted.material_sales, 110);
  EXPECT_DOUBLE_EQ(f.quoted.labour_sales, 220);
  // 100 x 10 / 125 = 8, and for labour 200 x 10 / 125 = 16. The measured quantity is 2, so the
  // measured column has twice these amounts.
  EXPECT_DOUBLE_EQ(f.quoted.material_cost, 8);
  EXPECT_DOUBLE_EQ(f.quoted.labour_cost, 16);
  EXPECT_DOUBLE_EQ(f.measured.material_sales, 220);
  EXPECT_DOUBLE_EQ(f.measured.material_cost, 16);
  EXPECT_DOUBLE_EQ(f.surcharge_material_cost, 8) << "the quoted column's share";
  EXPECT_DOUBLE_EQ(f.surcharge_labour_cost, 16);

  // A block surcharge takes the running sums since "BAZ ".
  const OverviewFigures b = overview_of_lines(
      h, {}, {priced(1, 0, 0, 100, 0), marker(KIND_BLOCK_RESET), priced(1, 0, 0, 50, 0),
              marker(KIND_BLOCK_MATERIAL_SURCHARGE, 10)});
  // Only the 50 after the reset carries the surcharge: 100 + 50 + 5 = 155, and the cost share is
  // 50 x 10 / 125 = 4.
  EXPECT_DOUBLE_EQ(b.quoted.material_sales, 155);
  EXPECT_DOUBLE_EQ(b.quoted.material_cost, 4);

  // A surcharge of -100 % makes the divisor 0: no cost share, no infinity.
  h.titles[0].labour_surcharge = -100;
  h.titles[0].material_surcharge = -100;
  const OverviewFigures z = overview_of_lines(h, {}, {priced(1, 1, 0, 100, 200), marker(KIND_SURCHARGE, 10),
                                                      marker(KIND_INCLUSIVE_START, 5), priced(1, 1, 0, 10, 10),
                                                      marker(KIND_INCLUSIVE_END)});
  EXPECT_TRUE(all_finite(z.quoted));
  EXPECT_TRUE(all_finite(z.measured));
  // The position has no purchase price either, so without a cost share nothing is left in the
  // material cost.
  EXPECT_DOUBLE_EQ(z.quoted.material_cost, 0);
}

TEST(OverviewFigures, TravelFillingTheWorkdayGivesNoTravelDaysAndNoInfinity) {
  // Two travel times, so that the divisor is met both at its limit and beyond it. In both cases
  // only the line minutes remain, 10 x 30 quoted and 5 x 30 measured.
  for (double travel : {240.0, 300.0}) {
    calc::OrderHeader h = plain_header();
    h.travel_minutes = travel;
    const OverviewFigures f = overview_of_lines(h, {}, {priced(10, 5, 30, 5, 3)});
    EXPECT_DOUBLE_EQ(f.quoted.working_minutes, 300) << travel;
    EXPECT_DOUBLE_EQ(f.measured.working_minutes, 150) << travel;
    EXPECT_TRUE(all_finite(f.quoted));
    EXPECT_TRUE(all_finite(f.measured));
  }
}

TEST(OverviewFigures, TitlesBeyondTheLastSlotAndMarginsWithoutSales) {
  calc::OrderHeader h = plain_header();
  OrderLine title = marker(KIND_TITLE);
  title.title_number = 45;  // beyond the arrays: the last title's slot
  title.prices[0] = 0;
  title.prices[1] = 0;
  // Differs from the rate of 1 in the header, so the cost shows which one was used: 10 minutes at
  // 2 make 20, while the header's rate would give 10.
  title.prices[2] = 2;  // minute rate
  OrderLine line = priced(1, 0, 10);
  // The position carries the same number as its title and must end up in the same slot to find the
  // rate.
  line.title_number = 45;
  const OverviewFigures f = overview_of_lines(h, {}, {title, line, marker(KIND_SURCHARGE, 10)});
  EXPECT_DOUBLE_EQ(f.quoted.labour_cost, 20);
  EXPECT_DOUBLE_EQ(f.quoted.labour_margin, 0) << "no sales, no margin";
  EXPECT_DOUBLE_EQ(f.quoted.total_margin, 0);
  // The gain is 0 - 20 and the working time 10 minutes, hence -2 a minute.
  EXPECT_DOUBLE_EQ(f.quoted.contribution_per_minute, -2);
}

class StoredOverview : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    // Sends both printers to files in the test directory, where the printout can be read back.
    dir.write_file(print::PRINTER_TABLE_FILE, "LPT1 datei lpt1.prn\nLPT2 datei lpt2.prn\n");
    // The company's 10 % on material purchases. It is set in the working record, so it has to
    // follow the base setup, which reads the parameter record.
    store::set_double(store::F_APARAMS, slots::aparams::MATERIALKOSTEN, 10);
  }
  // Saves an order with the given lines. The address and the site text are there to be found again
  // on the overview screen.
  static void store_order(const char* number, std::vector<OrderLine> lines, double travel = 0) {
    OrderDocument d = document(number, std::move(lines));
    d.header.travel_minutes = travel;
    std::memcpy(d.header.address_lines[0], "Muster", 6);
    std::memcpy(d.header.site_text, "Neubau", 6);
    // The mode of completed lines, which keep their prices: the figures tested are the ones that
    // priced() and marker() put in.
    for (OrderLine& l : d.lines) l.price_mode = 'Z';
    ASSERT_EQ(documents::save_order(d), 0);
  }
  // Brings the order into the working record of F_AUFDAT. The functions that collect the figures
  // take no order number and work on that record, so this call has to come first.
  static void read_order(const char* number) {
    ASSERT_EQ(store::read_by_fields(store::F_AUFDAT, 1, {{slots::aufdat::AUFTRAGSNR, number, 6}},
                                    store::record_of(store::F_AUFDAT)),
              0);
  }
  // Changes the switch in the working record only; nothing is written to the file.
  static void set_lines_only(bool on) {
    store::set_text(store::F_APARAMS, slots::aparams::UEBERSICHT_ZEILEN, on ? "J" : "N");
  }
  // Follows the steps for one order: read the record, take its header, walk the lines, and replace
  // the measured material by the site material unless the company wants the lines only.
  static OverviewFigures figures_with_site_material(const char* number) {
    read_order(number);
    calc::OrderHeader h;
    documents::header_from_record(h);
    OverviewFigures f = collect_overview_figures();
    const OverviewCompany company = overview_company_from_record();
    if (!company.lines_only) add_site_material(f, h, company);
    return f;
  }
};

// Runs the same stored order with the switch on and off and compares the two results, so a
// difference outside the measured material would show.
TEST_F(StoredOverview, TheMaterialSwitchChangesOnlyTheMeasuredMaterial) {
  // Line material: purchase 10 a unit with the company's 10 %: 11 per unit.
  store_order("000300", {priced(4, 3, 10, 20, 10, 10), marker(KIND_SURCHARGE, 10)});
  // Only PIPE gets an article, and through its discount group the 50 % stored below. GONE has none
  // and falls back to the company's percentage.
  add(store::F_AARTIKEL, {{{slots::aartikel::LIEFERANT, SUPPLIER}, {slots::aartikel::ARTIKELNR, padded("PIPE", 15)},
                           {slots::aartikel::RABATTGRUPPE, "RG01"}},
                          {}});
  add(store::F_RABATT, {{{slots::rabatt::LIEFERANT, SUPPLIER}, {slots::rabatt::RABATTGRUPPE, "RG01"}},
                        {{slots::rabatt::ZUSCHLAG_MATERIAL, 50}}});
  add(store::F_AUFMAT, {{{slots::aufmat::AUFTRAGSNR, "000300"}, {slots::aufmat::LIEFERANT, SUPPLIER},
                         {slots::aufmat::ARTIKELNR, padded("PIPE", 15)}},
                        {{slots::aufmat::PREIS, 8}, {slots::aufmat::MENGE, 5}}});  // 40 + 50 %
  add(store::F_AUFMAT, {{{slots::aufmat::AUFTRAGSNR, "000300"}, {slots::aufmat::LIEFERANT, SUPPLIER},
                         {slots::aufmat::ARTIKELNR, padded("GONE", 15)}},
                        {{slots::aufmat::PREIS, 10}, {slots::aufmat::MENGE, 1}}});  // 10 + the company's 10 %
  // The same article in another order, with a price so high that taking it in by mistake could not
  // be missed.
  add(store::F_AUFMAT, {{{slots::aufmat::AUFTRAGSNR, "000301"}, {slots::aufmat::LIEFERANT, SUPPLIER},
                         {slots::aufmat::ARTIKELNR, padded("PIPE", 15)}},
                        {{slots::aufmat::PREIS, 1000}, {slots::aufmat::MENGE, 1}}});  // another order's

  set_lines_only(true);
  const OverviewFigures lines = figures_with_site_material("000300");
  set_lines_only(false);
  const OverviewFigures site = figures_with_site_material("000300");

  EXPECT_DOUBLE_EQ(lines.quoted.total_gain, site.quoted.total_gain);
  EXPECT_DOUBLE_EQ(lines.quoted.material_cost, site.quoted.material_cost);
  EXPECT_DOUBLE_EQ(lines.measured.material_cost, 33 + 6) << "3 × 11 and the surcharge share 10 / 100 × 60";
  // 5 x 8 + 50 % is 60 and 1 x 10 + 10 % is 11. The surcharge share added is the one of the quoted
  // column, 10 / 100 x 80 = 8, which makes 79 in all.
  EXPECT_DOUBLE_EQ(site.measured.material_cost, 60 + 11 + lines.surcharge_material_cost);
  EXPECT_DOUBLE_EQ(site.measured.labour_cost, lines.measured.labour_cost)
      << "the walk has the surcharge labour already";
  EXPECT_DOUBLE_EQ(site.measured.material_gain, site.measured.material_sales - site.measured.material_cost);
  // The totals have to be worked out again after the material cost is replaced, or they would
  // still belong to the lines.
  EXPECT_DOUBLE_EQ(site.measured.total_cost, site.measured.labour_cost + site.measured.material_cost);
}

TEST_F(StoredOverview, AChainRunningIntoAnotherOrderEndsThere) {
  store_order("000400", {priced(10, 10, 30, 5, 3)});
  store_order("000401", {priced(7, 7, 30, 5, 3)});
  read_order("000401");
  // Taken before the next read_order, which puts the other order into the same working record.
  const int32_t other_first = store::get_int32(store::F_AUFDAT, slots::aufdat::KETTE_ANFANG);
  read_order("000400");
  const OverviewFigures own = collect_overview_figures();
  // The order with its own chain first, 10 x 5, to show that the zero below comes from the changed
  // chain start.
  EXPECT_DOUBLE_EQ(own.quoted.material_sales, 50);

  // Points the chain at the first line of order 000401, in the working record only. Following it
  // would give 7 x 5 = 35 for the material sales.
  store::set_int32(store::F_AUFDAT, slots::aufdat::KETTE_ANFANG, other_first);
  const OverviewFigures f = collect_overview_figures();
  EXPECT_DOUBLE_EQ(f.quoted.material_sales, 0) << "the other order's lines are not this one's";
  EXPECT_DOUBLE_EQ(f.quoted.labour_cost, 0);
}

TEST_F(StoredOverview, TheScreenShowsTheFiguresF1PrintsAndEscEnds) {
  store_order("000500", {priced(10, 12, 30, 5, 3)});
  set_lines_only(true);
  std::string figures;
  {
    // The number offered at the start counts only once it is typed.
    std::vector<int> keys = {ENTER, SNAP};
    for (int k : typed("000500")) keys.push_back(k);
    // The second picture is the filled screen, the third is taken after F1 has printed, and ESC
    // ends the overview.
    keys.insert(keys.end(), {ENTER, SNAP, F1, SNAP, ESC});
    Script s(keys);
    order_overview();
    ASSERT_EQ(s.snapshots.size(), 3u);
    EXPECT_EQ(s.snapshots[0].find("Muster"), std::string::npos) << "Enter alone looks nothing up";
    figures = s.snapshots[1];
  }
  EXPECT_NE(figures.find("Muster"), std::string::npos) << figures;
  EXPECT_NE(figures.find("Material - Verkauf"), std::string::npos) << "screen 33";
  // 10 x 30 minutes quoted and 12 x 30 measured, at a minute rate of 1 and without travel.
  EXPECT_NE(figures.find("300.00"), std::string::npos) << "quoted labour cost" << figures;
  EXPECT_NE(figures.find("360.00"), std::string::npos) << "measured labour cost";
  const std::string printed = dir.read_file("lpt1.prn");
  EXPECT_NE(printed.find("     Baustellen Kalkulation   (Nachkalkulation)     vom 05.05.90\r\n"), std::string::npos)
      << printed;
  EXPECT_NE(printed.find("     Auftr.-Nr. : 000500\r\n"), std::string::npos);
  EXPECT_NE(printed.find("     Lohn - Kosten           300.00 EUR                  360.00 EUR        \r\n"),
            std::string::npos)
      << printed;
  // The print file holds DOS code page bytes: \x84 is the a umlaut and \xCD the double horizontal
  // line. The escape ends before the "g", as that is no hex digit.
  EXPECT_NE(printed.find("     Deckungsbeitr\x84ge"), std::string::npos);
  EXPECT_NE(printed.find(std::string(72, '\xCD')), std::string::npos);
  // A form feed has to be the last byte, so that the printer ejects the page.
  EXPECT_EQ(printed.back(), '\f');
}

TEST_F(StoredOverview, AnUnknownNumberBeepsAndStaysInTheEntry) {
  // The counter keeps running from test to test, so only the increase over this value counts.
  const int beeps = platform::beep_count();
  {
    std::vector<int> keys = typed("999999");
    // The entry stays open after the unknown number, so ESC is needed to leave it and let
    // order_overview return.
    keys.insert(keys.end(), {ENTER, SNAP, ESC});
    Script s(keys);
    order_overview();
  }
  EXPECT_GT(platform::beep_count(), beeps);
}

}  // namespace
}  // namespace overview_test
