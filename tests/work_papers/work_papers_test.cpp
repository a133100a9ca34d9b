// The working papers of an order: golden printouts of the delivery note,
// the site description, the pre-calculation and the material usage list
// with their edge cases; the durations, travel share and round-up as
// figures; the document printer reaching them for their kinds.
#include "../layouts/layout_fixture.h"
#include "documents/order_store.h"
#include "invoicing/print_batch.h"
#include "invoicing/print_screen.h"
#include "slots/aartikel.h"
#include "slots/ajumbo.h"
#include "work_papers/work_papers.h"

namespace work_papers_test {
namespace {

using namespace calc;
using namespace store;
using layout_test::Pos;
using layout_test::positions;
namespace A = slots::aparams;
namespace AR = slots::aartikel;
namespace J = slots::ajumbo;

// Starts each test from the same parameters: no overheads, no summaries per title, no rounding up.
// A test that needs another setting changes it and saves the parameters again.
class WorkPapers : public layout_test::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    set_double(F_APARAMS, A::GEMEINKOSTEN1, 0);
    set_double(F_APARAMS, A::GEMEINKOSTEN2, 0);
    set_text(F_APARAMS, A::KALKULATION_JE_TITEL, "N");
    set_text(F_APARAMS, A::MATERIALLISTE_PREISE, "J");
    set_text(F_APARAMS, A::MATERIALLISTE_AUFRUNDEN, "N");
    set_text(F_APARAMS, A::MATERIALLISTE_LEISTUNGEN, "N");
    save_parameters();
    // At 1.00 per minute the amounts equal the minutes, so 400 minutes of work print as 400.00.
    order.titles[0].minute_rate = 1.0;
    fill_text(order.site_name, 40, "Neubau Schmidt");
    fill_text(order.site_lines[1], 40, "Gartenweg 3");
  }

  // Takes the line by value, so the caller's line stays as it was. The minutes are per unit and
  // are multiplied by the quantity later.
  static OrderLine timed(OrderLine l, double minutes) {
    l.minutes = float(minutes);
    return l;
  }

  // A position of `minutes` per unit.
  static OrderLine work(const char* pos, double q, const char* text, double minutes, int16_t title = 0,
                        int16_t kind = KIND_ITEM) {
    // The two zeros before the title leave the line without prices of its own; tests that need one
    // set it afterwards.
    return timed(layout_test::line_of(Pos{kind, pos, q, "Stck", text, 0, 0, title}), minutes);
  }

  // Runs the layout on printer 1 and returns the bytes it sent. The result code is checked inside
  // the callback, because printed() hands back just the output.
  std::string on_printer_1(const std::function<int()>& layout, int expected = work_papers::PAPER_PRINTED) {
    return printed([&] { EXPECT_EQ(layout(), expected); }, 1, "lpt1.prn");
  }

  // Compares byte for byte with a stored page. With AUFTRAG_UPDATE_PAGES set, the page is written
  // first and then read back, so such a run accepts any output and the changed pages need to be
  // read by eye.
  static void expect_paper(const std::string& name, const std::string& bytes) {
    std::string path = std::string(AUFTRAG_SOURCE_DIR) + "/tests/work_papers/pages/" + name;
    if (std::getenv("AUFTRAG_UPDATE_PAGES")) std::ofstream(path, std::ios::binary) << bytes;
    std::string expected;
    ASSERT_TRUE(print::read_whole_file(path.c_str(), expected)) << path;
    EXPECT_EQ(bytes, expected) << name;
  }
};

TEST(WorkPaperFigures, DurationsTravelShareAndRoundUp) {
  // 600 minutes of work with 30 minutes' journey: a day of 420 minutes,
  // 2 days, 120 minutes of travel (20 %).
  work_papers::TravelShare t = work_papers::travel_share(30, 600);
  // The journey counts twice a day: 480 - 2 x 30 = 420. 600 / 420 is 1.43, and a day begun counts
  // as a whole one.
  EXPECT_DOUBLE_EQ(t.day_minutes, 420);
  EXPECT_DOUBLE_EQ(t.days, 2);
  EXPECT_DOUBLE_EQ(t.share_percent, 20);
  // Journeys that fill the day (240 each way) or more leave no day to
  // count by: no share, the day of 480 minutes, no division by nothing.
  for (double travel : {240.0, 300.0, 0.0}) {
    // 240 leaves a day of exactly 0 minutes and 300 a negative one. With 0 there is no journey to
    // share out, so the result is the same for another reason.
    SCOPED_TRACE(travel);
    work_papers::TravelShare none = work_papers::travel_share(travel, 600);
    EXPECT_DOUBLE_EQ(none.day_minutes, 480);
    EXPECT_DOUBLE_EQ(none.share_percent, 0);
  }
  // The share is a percentage of the work, so 0 minutes of work must not become the divisor.
  EXPECT_DOUBLE_EQ(work_papers::travel_share(30, 0).share_percent, 0);  // no work

  // 720 minutes are one day of 420 and 300 minutes, or 5 hours. Fractions of a minute are dropped,
  // so 419.5 gives 6:59 and not 7:00, and negative times count as nothing.
  struct Case {
    double minutes, day;
    long days, hours, mins;
  } cases[] = {
      {720, 420, 1, 5, 0}, {120, 420, 0, 2, 0}, {419.5, 420, 0, 6, 59}, {0, 420, 0, 0, 0}, {-5, 420, 0, 0, 0},
      {100, 0, 0, 1, 40},  // no day: hours and minutes only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes);
    work_papers::Duration d = work_papers::split_duration(c.minutes, c.day);
    EXPECT_EQ(d.days, c.days);
    EXPECT_EQ(d.hours, c.hours);
    EXPECT_EQ(d.minutes, c.mins);
  }

  EXPECT_DOUBLE_EQ(work_papers::printed_material_quantity(2.1, true), 3.0);
  // A small excess is tolerated before rounding up: 2.05 goes down to 2, while 2.1 already needs a
  // third unit.
  EXPECT_DOUBLE_EQ(work_papers::printed_material_quantity(2.05, true), 2.0);
  EXPECT_DOUBLE_EQ(work_papers::printed_material_quantity(2.1, false), 2.1);
}

TEST(WorkPaperFigures, SummaryMarginsAndTheFixedPriceSplit) {
  OrderHeader h;
  h.titles[0].minute_rate = 1.0;
  h.title_sums[0] = {600, 400, 300, 200, 0};  // material 600/300, labour 400/200
  work_papers::SummaryFigures f = work_papers::summary_figures(h, 0, {});
  // The margin is taken on the sales, not on the cost: (600 - 300) / 600 = 50 %.
  EXPECT_DOUBLE_EQ(f.material.margin, 50);
  EXPECT_DOUBLE_EQ(f.total.sales, 1000);
  EXPECT_DOUBLE_EQ(f.total.cost, 500);
  // A title without sales: margin 0; the travel share adds its labour cost.
  h.title_sums[2] = {0, 0, 0, 0, 100};
  f = work_papers::summary_figures(h, 2, work_papers::TravelShare{420, 20, 2});
  // 20 % travel on the 100 in the last field of the title sums gives a cost of 20. Without sales
  // there is nothing to divide by, so the margin stays 0 despite the cost.
  EXPECT_DOUBLE_EQ(f.labour.cost, 20);
  EXPECT_DOUBLE_EQ(f.labour.margin, 0);
  EXPECT_DOUBLE_EQ(f.total.margin, 0);
  // A fixed price split by the sales; without any sales all of it is labour.
  h.lump_sum = 2000;
  f = work_papers::summary_figures(h, 0, {});
  // Material made 600 of the 1000 in sales, so it gets 60 % of the fixed 2000; labour gets the
  // other 800.
  EXPECT_DOUBLE_EQ(f.material.sales, 1200);
  EXPECT_DOUBLE_EQ(f.labour.sales, 800);
  f = work_papers::summary_figures(h, 2, {});
  EXPECT_DOUBLE_EQ(f.material.sales, 0);
  EXPECT_DOUBLE_EQ(f.labour.sales, 2000);
}

TEST_F(WorkPapers, DeliveryNoteShowsQuantitiesWithoutPrices) {
  // One position for each way a line can fare: items, labour and special positions appear, while
  // texts and quantities that count as zero are left out.
  std::vector<OrderLine> lines = positions({
      {KIND_ITEM, "1", 2, "Stck", "Waschtisch", 150, 50, 0, {"weiß, 60 cm"}},
      {KIND_SERVICE, "2", 0.004, "Std", "Montage nicht gemessen", 0, 40},  // within the dead band: left out
      {KIND_LABOUR, "3", 1.5, "Std", "Anschluss", 0, 40},
      {KIND_SPECIAL, "4", 1, "", "Entsorgung pauschal", 80, 0},
      {KIND_TEXT, "", 0, "", "Ein Text erscheint nicht"},
  });
  std::string bytes = printed([&] { EXPECT_EQ(work_papers::print_delivery_note(order, 6, lines), 0); }, 2, "lpt2.prn");
  expect_paper("delivery_note.prn", bytes);
  // 150.00 is the material price of the first position, so finding it would mean that prices
  // reached the customer's copy.
  EXPECT_EQ(bytes.find("150.00"), std::string::npos);
  EXPECT_EQ(bytes.find("nicht gemessen"), std::string::npos);
  EXPECT_EQ(bytes.find("Ein Text"), std::string::npos);
  EXPECT_NE(line_with(bytes, "Anschluss").find("   1.50 Std"), std::string::npos) << line_with(bytes, "Anschluss");
}

TEST_F(WorkPapers, SiteDescriptionValuesLabourAndShowsTheCalculatedTime) {
  // 600 minutes in all with 30 minutes' journey each way.
  order.travel_minutes = 30;
  std::vector<OrderLine> lines = {
      work("01", 0, "Bad", 0, 1, KIND_TITLE),
      work("01.001", 4, "Fliesen verlegen", 100, 1),
      work("02", 0, "Küche", 0, 2, KIND_TITLE),
      work("02.001", 2, "Spüle setzen", 100, 2),
  };
  lines[1].labour_price = 99;  // a price of its own: the printout values the work itself
  std::string bytes = on_printer_1([&] { return work_papers::print_site_description(order, lines); });
  expect_paper("site_description.prn", bytes);
  // Title 01 has 4 x 100 = 400 minutes, which is 6:40. Had the line's own price of 99 been used,
  // the sum would be 396.00.
  EXPECT_NE(line_with(bytes, "Gesamtsumme Titel Nummer 01").find("6:40 Std.       400.00 EUR"), std::string::npos)
      << line_with(bytes, "Gesamtsumme Titel Nummer 01");
  EXPECT_NE(line_with(bytes, "Baustellensumme netto").find("10:00 Std.       600.00 EUR"), std::string::npos);
  // The calculated time includes travel: 600 + 120 = 720 minutes, split into days of 420, not 480,
  // because the journey is taken off each day.
  EXPECT_EQ(line_with(bytes, "Kalkulierte Zeit"), "     Kalkulierte Zeit =    1 Tag(e)   5 Stunde(n)            ");
  EXPECT_EQ(line_with(bytes, "Davon an Fahrt"), "     Davon an Fahrt   =               2 Stunde(n)");
  // Two people share the 720 minutes: 360 each, which is 6 hours and below one day.
  EXPECT_NE(line_with(bytes, "2 Mitarbeitern").find("  6 Stunde(n)  0 Minute(n)"), std::string::npos)
      << line_with(bytes, "2 Mitarbeitern");
  // The lines handed in keep their prices: the printout valued its own copy.
  EXPECT_FLOAT_EQ(lines[1].labour_price, 99);
}

TEST_F(WorkPapers, SiteDescriptionWithoutAUsableRateOrDayPrintsNothingsInsteadOfCrashing) {
  // Overheads that cancel the hundred and journeys that fill the day.
  set_double(F_APARAMS, A::GEMEINKOSTEN1, -60);
  set_double(F_APARAMS, A::GEMEINKOSTEN2, -40);
  save_parameters();
  // Two journeys of 240 minutes use up the 480 of the day. Together with overheads of -100 % this
  // gives a zero divisor in two separate calculations.
  order.travel_minutes = 240;
  std::vector<OrderLine> lines = {work("1", 3, "Arbeit", 200)};
  std::string bytes = on_printer_1([&] { return work_papers::print_site_description(order, lines); });
  // The time still prints, 3 x 200 = 600 minutes, but without a usable rate the work is valued at
  // 0.00.
  EXPECT_NE(line_with(bytes, "Baustellensumme netto").find("10:00 Std."), std::string::npos)
      << line_with(bytes, "Baustellensumme netto");
  EXPECT_NE(line_with(bytes, "Baustellensumme netto").find("0.00 EUR"), std::string::npos);
  // With no day left to count by, the split falls back to 480 minutes: 600 are one day and 2
  // hours, without travel.
  EXPECT_EQ(line_with(bytes, "Kalkulierte Zeit"), "     Kalkulierte Zeit =    1 Tag(e)   2 Stunde(n)            ");
  EXPECT_EQ(bytes.find("nan"), std::string::npos);
  EXPECT_EQ(bytes.find("inf"), std::string::npos);
}

TEST_F(WorkPapers, PreCalculationSumsSalesAndCostsPerTitle) {
  // With this switch on, a summary is printed for each title as well as for the order.
  set_text(F_APARAMS, A::KALKULATION_JE_TITEL, "J");
  save_parameters();
  order.travel_minutes = 30;
  order.titles[0].material_cost = 10;
  order.titles[1] = {0, 0, 1.0, 10};
  order.titles[2] = {25, 25, 1.0, 0};  // its surcharge line's cost is taken back out
  std::vector<OrderLine> lines = {
      work("01", 0, "Bad", 0, 1, KIND_TITLE),
      work("01.001", 4, "Fliesen verlegen", 100, 1),
      work("02", 0, "Leer", 0, 2, KIND_TITLE),  // a title with no sales
  };
  // Sales use the line's own prices here, 4 x 30 and 4 x 150. The cost side takes the purchase
  // price in prices[0] and the minutes.
  lines[1].material_price = 30;
  lines[1].labour_price = 150;
  lines[1].prices[0] = 20;
  OrderLine surcharge = layout_test::line_of(Pos{KIND_SURCHARGE, "", 10, "%", "Zuschlag", 0, 0, 2});
  lines.push_back(surcharge);
  std::string bytes = on_printer_1([&] { return work_papers::print_precalculation(order, lines); });
  expect_paper("precalculation.prn", bytes);
  // Material 4 x 30 = 120 against 4 x 20 + 10 %; labour 600 against 400
  // minutes at 1.00 plus the 20 % travel share; the surcharge adds 10 %.
  EXPECT_DOUBLE_EQ(order.title_sums[0].material_sales, 132);
  // 4 x 20 plus 10 % is 88. The surcharge brought in 12 of material sales; with the 25 % of title
  // 2 taken out again, 12 / 1.25 = 9.6 is its cost.
  EXPECT_DOUBLE_EQ(order.title_sums[0].material_cost, 88 + 9.6);
  EXPECT_DOUBLE_EQ(order.title_sums[1].labour_cost, 400);
  // 10 % of 600 in labour is 60, and 60 / 1.25 = 48 is the cost. Both count for title 2, where the
  // surcharge line stands.
  EXPECT_DOUBLE_EQ(order.title_sums[2].labour_sales, 60);
  EXPECT_DOUBLE_EQ(order.title_sums[2].labour_cost, 48);
  // The order's labour sales are the 600 of the position and the 60 of the surcharge.
  EXPECT_NE(line_with(bytes, "Lohn  :").find("660.00"), std::string::npos) << line_with(bytes, "Lohn  :");
  EXPECT_EQ(count_of(bytes, "Kalkulations - "), 3);  // the order and each title
  EXPECT_EQ(bytes.find("Fliesen"), std::string::npos);  // no position lines
}

TEST_F(WorkPapers, PreCalculationWithJourneysFillingTheDayDoesNotCrash) {
  order.travel_minutes = 240;
  std::vector<OrderLine> lines = {work("1", 3, "Arbeit", 200)};
  std::string bytes = on_printer_1([&] { return work_papers::print_precalculation(order, lines); });
  // The day falls back to 480 minutes, so 3 x 200 = 600 minutes still make one whole day.
  EXPECT_NE(line_with(bytes, "Kalkulierte Zeit").find("1 Tag(e)"), std::string::npos);
  EXPECT_EQ(bytes.find("nan"), std::string::npos);
}

// Adds two suppliers, four articles and a Jumbo, an article made up of others. One unit of it
// takes 1 m of pipe, 2 sleeves and 1 bucket of glue.
class MaterialUsage : public WorkPapers {
 protected:
  void SetUp() override {
    WorkPapers::SetUp();
    add_supplier("00001", "Sanitär Großhandel");
    add_supplier("00002", "Fliesen Müller");
    article("00001", "ROHR15", "Kupferrohr 15 mm", "m", 2.5, 1);
    article("00001", "MUFFE", "Muffe 15 mm", "Stck", 40, 100);  // 0.40 a piece
    article("00001", "KLEBER", "Kleber je Jumbo", "Eimr", 12, 1, "J");
    article("00002", "FL30", "Fliese 30x30", "qm", 20, 1);
    // For each part the article and quantity slots move on by 2, but the supplier slots by 1.
    // Mixing up the two steps would pair parts with the wrong supplier or quantity.
    add(F_AJUMBO, {{J::NUMMER, "ROHRSTRECKE"}, {J::TEXT, "Rohrstrecke"},
                   {J::ARTIKEL01, "ROHR15"}, {J::LIEFERANT01, "00001"},
                   {J::ARTIKEL01 + 2, "MUFFE"}, {J::LIEFERANT01 + 1, "00001"},
                   {J::ARTIKEL01 + 4, "KLEBER"}, {J::LIEFERANT01 + 2, "00001"}},
        {{J::MENGE01, 1.0}, {J::MENGE01 + 2, 2.0}, {J::MENGE01 + 4, 1.0}});
  }

  // The price applies to price_unit pieces, so 40 per 100 is 0.40 each. per_jumbo "J" makes the
  // article count once per Jumbo position instead of by its quantity.
  void article(const std::string& supplier, const std::string& nr, const std::string& text, const std::string& unit,
               double price, int16_t price_unit, const std::string& per_jumbo = "N") {
    // The record buffer is shared between calls; clearing it keeps fields of the article before
    // from being stored with this one.
    clear_record(F_AARTIKEL);
    set_text(F_AARTIKEL, AR::LIEFERANT, supplier);
    set_text(F_AARTIKEL, AR::ARTIKELNR, nr);
    set_text(F_AARTIKEL, AR::TEXT1, platform::utf8_to_cp437(text));
    set_text(F_AARTIKEL, AR::TEXT2, "Text zwei");
    set_text(F_AARTIKEL, AR::EINHEIT, unit);
    set_text(F_AARTIKEL, AR::JE_JUMBO, per_jumbo);
    set_double(F_AARTIKEL, AR::EK_NETTO, price);
    set_int16(F_AARTIKEL, AR::PREISEINHEIT, price_unit);
    ASSERT_EQ(add_record(F_AARTIKEL, record_of(F_AARTIKEL)), 0);
  }

  // The article number decides how the line is treated: a leading 'J' names a Jumbo to break up, a
  // leading '*' a special article that is not added to others. The purchase price goes into
  // prices[0].
  static OrderLine item(const char* supplier, const char* nr, double q, double purchase, const char* text = "") {
    OrderLine l = layout_test::line_of(Pos{KIND_ITEM, "1", q, "Stck", text});
    fill_text(l.supplier_number, 5, supplier);
    fill_text(l.article_number, 15, nr);
    l.prices[0] = float(purchase);
    return l;
  }
};

TEST_F(MaterialUsage, JumbosBrokenUpSummedPerSupplierAndArticle) {
  // Nine lines become seven entries: tile, pipe, sleeves, glue, the article without a record and
  // the two special ones. The missing Jumbo yields none.
  std::vector<OrderLine> lines = {
      item("00002", "FL30", 12.5, 20),
      item("", "JROHRSTRECKE", 10, 0),   // 10 m: rope and sleeves per metre, glue once
      item("00001", "ROHR15", 2, 2.5),   // the same article beside the Jumbo
      item("00001", "JROHRSTRECKE", 5, 0),
      item("00001", "GIBTSNICHT", 1, 7, "Ein Artikel ohne Stammsatz"),
      item("00001", "*SONDER", 1, 3, "Sonderteil eins"),
      item("00001", "*SONDER", 2, 3, "Sonderteil zwei"),  // '*' never adds to another entry
      item("00009", "FL30", 1, 20),     // supplier not on file: the default supplier's (00002)
      item("00001", "JFEHLT", 1, 0),    // no such Jumbo: told, left out
  };
  // Set before collecting, since supplier 00009 is not on file and its tile has to go to the
  // default supplier.
  set_text(F_APARAMS, A::LIEFERANT, "00002");
  std::vector<work_papers::MaterialEntry> e;
  {
    // The message waits for a key, so without the Enter in the script the collection would have no
    // answer to go on with.
    input_test::Script keys({13});  // the message of the missing Jumbo
    e = work_papers::collect_material(order, lines);
  }
  ASSERT_EQ(e.size(), 7u);
  // Compares just the leading characters, so the short names used here match whatever follows them
  // in the entry. The result is null when nothing fits, and it points into e.
  auto find = [&](const std::string& s, const std::string& a) -> const work_papers::MaterialEntry* {
    for (const auto& x : e)
      if (x.supplier == s && x.article.substr(0, a.size()) == a) return &x;
    return nullptr;
  };
  ASSERT_NE(find("00001", "ROHR15"), nullptr);
  // 10 and 5 m from the two Jumbos and 2 m ordered directly are 17 m, at 2.50 each 42.50.
  EXPECT_DOUBLE_EQ(find("00001", "ROHR15")->quantity, 17);
  EXPECT_DOUBLE_EQ(find("00001", "ROHR15")->value, 42.5);
  // Two sleeves for each of the 15 m of Jumbo make 30, and at 0.40 they cost 12.
  EXPECT_DOUBLE_EQ(find("00001", "MUFFE")->quantity, 30);
  EXPECT_NEAR(find("00001", "MUFFE")->value, 12, 1e-9);
  // By quantity the glue would come to 15; counted once for each of the two Jumbo lines it is 2.
  EXPECT_DOUBLE_EQ(find("00001", "KLEBER")->quantity, 2);  // once per Jumbo position
  // 12.5 from supplier 00002 and the 1 that was ordered from the unknown 00009.
  EXPECT_DOUBLE_EQ(find("00002", "FL30")->quantity, 13.5);
  // Sorted by supplier and article.
  for (size_t i = 1; i < e.size(); ++i) EXPECT_LE(e[i - 1].supplier + e[i - 1].article, e[i].supplier + e[i].article);
}

TEST_F(MaterialUsage, ListWithPricesRoundedUpAndMissingArticlesMarked) {
  set_text(F_APARAMS, A::MATERIALLISTE_AUFRUNDEN, "J");
  // The default supplier differs from the tile's here, so the line of unknown supplier 00003 is
  // counted under 00001 and does not add to the 2.1 of supplier 00002.
  set_text(F_APARAMS, A::LIEFERANT, "00001");
  save_parameters();
  std::vector<OrderLine> lines = {
      item("00002", "FL30", 2.1, 20),
      item("00001", "ROHR15", 2.05, 2.5),
      item("00001", "GIBTSNICHT", 1, 7, "Ein Artikel ohne Stammsatz"),
      item("00003", "FL30", 1, 20),  // not on file: counted with the default supplier
  };
  std::string bytes = on_printer_1([&] { return work_papers::print_material_usage(order, lines); });
  expect_paper("material_usage.prn", bytes);
  // 2.1 goes up to 3.00, whereas 2.05 in the next check lies within the tolerance and prints as
  // 2.00.
  EXPECT_NE(line_with(bytes, "Fliese 30x30").find("   3.00 qm"), std::string::npos) << line_with(bytes, "Fliese");
  EXPECT_NE(line_with(bytes, "Kupferrohr").find("   2.00 m"), std::string::npos) << line_with(bytes, "Kupferrohr");
  // The arrow marks an article without a record. Its text can then come just from the order line
  // itself.
  EXPECT_EQ(line_with(bytes, "GIBTSNICHT").substr(0, 5), "-->  ");
  EXPECT_NE(line_with(bytes, "GIBTSNICHT").find("Ein Artikel ohne Stammsatz"), std::string::npos);
  // Beside the price on file the list leaves a blank amount to be filled in by hand.
  EXPECT_NE(bytes.find("    2.50 EUR  _________,___ EUR"), std::string::npos);
}

TEST_F(MaterialUsage, DecimalCommaOnQuantitiesAndPricesWithoutMovingTheColumns) {
  set_text(F_APARAMS, A::DEZIMALKOMMA, "J");
  save_parameters();
  std::vector<OrderLine> lines = {item("00001", "ROHR15", 2.05, 2.5)};
  std::string bytes = on_printer_1([&] { return work_papers::print_material_usage(order, lines); });
  // The column is checked as well as the text, because swapping point for comma must not change
  // the width of a field.
  EXPECT_EQ(line_with(bytes, "Kupferrohr").find("   2,05 m"), 62u) << line_with(bytes, "Kupferrohr");
  EXPECT_NE(bytes.find("    2,50 EUR  _________,___ EUR"), std::string::npos);
}

TEST_F(MaterialUsage, AnOrderOfManyArticlesListsThemAllOverSeveralPages) {
  std::vector<OrderLine> lines;
  // Numbers beginning with '*' are not merged and have no record, so each line gives an entry and
  // an arrow of its own. The formatted string is a temporary that lasts until item() has copied
  // it.
  for (int i = 0; i < 400; ++i) lines.push_back(item("00001", print::formatted("*N%04d", i).c_str(), 1, 1, "Teil"));
  EXPECT_EQ(work_papers::collect_material(order, lines).size(), 400u);
  std::string bytes = on_printer_1([&] { return work_papers::print_material_usage(order, lines); });
  EXPECT_EQ(count_of(bytes, "-->  "), 400);
  // The heading comes again on each new page, so its count shows that the list went on over many
  // pages.
  EXPECT_GE(count_of(bytes, "M a t e r i a l - E i n s a t z"), 13);
}

// Through the document printer: the hook for its kinds, the lines from the
// stored chain, and the stored chain untouched by the valuation.
TEST_F(WorkPapers, DocumentPrinterReachesThePapersByKindAndLeavesTheStoredPricesAlone) {
  work_papers::install_work_paper_hooks();
  OrderDocument d;
  d.header = order;
  d.header.keep_number = true;
  d.lines = {work("1", 3, "Arbeit", 100)};
  // A price the valuation would not produce: 100 minutes at 1.00 are 100, not 99. If the printing
  // wrote its values back, the reload below would show it.
  d.lines[0].labour_price = 99;
  d.lines[0].material_price = 10;
  ensure_trailing_empty_line(d);
  ASSERT_EQ(documents::save_order(d), 0);

  // Kinds 1, 7 and 11 go to printer 1, kinds 6 and 21 to printer 2. The texts of several papers
  // therefore collect in one file and are looked for together.
  ASSERT_EQ(layouts::print_document(order, 1), layouts::DOCUMENT_PRINTED);
  ASSERT_EQ(layouts::print_document(order, 7), layouts::DOCUMENT_PRINTED);
  ASSERT_EQ(layouts::print_document(order, 11), layouts::DOCUMENT_PRINTED);
  std::string paper1;
  ASSERT_TRUE(print::read_whole_file((dir.path() / "lpt1.prn").c_str(), paper1));
  EXPECT_NE(paper1.find("Baustellensumme netto"), std::string::npos);
  EXPECT_NE(paper1.find("Vorkalkulation"), std::string::npos);
  EXPECT_NE(paper1.find("M a t e r i a l"), std::string::npos);
  ASSERT_EQ(layouts::print_document(order, 6), layouts::DOCUMENT_PRINTED);
  ASSERT_EQ(layouts::print_document(order, 21), layouts::DOCUMENT_PRINTED);
  std::string paper2;
  ASSERT_TRUE(print::read_whole_file((dir.path() / "lpt2.prn").c_str(), paper2));
  // Both kinds print a delivery note, so the heading has to appear twice.
  EXPECT_EQ(count_of(paper2, "Lieferschein"), 2);

  OrderDocument again;
  ASSERT_EQ(documents::load_order(again, order.order_number), 0);
  EXPECT_FLOAT_EQ(again.lines[0].labour_price, 99);
  EXPECT_FLOAT_EQ(again.lines[0].material_price, 10);

  // A kind that is not a working paper still goes to the hook before it.
  static int passed_on;
  // The lambda becomes a plain function and cannot capture, hence the static. It is set by
  // assignment so that a repeated run in the same process starts from -1 again.
  passed_on = -1;
  layouts::document_print_state().hooks.other_layout = [](OrderHeader&, int16_t kind) {
    passed_on = kind;
    return 0;
  };
  // Installing again after the other hook was set puts the work papers in front of it. They have
  // to remember that hook and hand on kinds they don't know, such as 17.
  work_papers::install_work_paper_hooks();
  EXPECT_EQ(layouts::print_document(order, 17), layouts::DOCUMENT_PRINTED);
  EXPECT_EQ(passed_on, 17);
}

// The menu items: "Vorkalkulation" on the print screen, "Baustellenbeschreibung"
// and "Material-Einsatz-Liste" in the batch print.
TEST_F(WorkPapers, MenuItemsPrintThroughThePrintScreenAndTheBatchPrint) {
  using input_test::operator+;
  work_papers::install_work_paper_hooks();
  OrderDocument d;
  d.header = order;
  d.header.keep_number = true;
  d.lines = {work("1", 3, "Arbeit", 100)};
  ensure_trailing_empty_line(d);
  ASSERT_EQ(documents::save_order(d), 0);
  {
    // The keys enter the order number, answer the prompts of the print screen, start the printing
    // with F1 and leave with ESC. The script must stay alive until the screen has returned.
    input_test::Script script(input_test::typed("123456") +
                              std::vector<int>{input_test::ENTER, 'J', input_test::ENTER, input_test::F1,
                                               input_test::ESC});
    invoicing::print_single_document(7);
  }
  for (int kind : {1, 11}) {
    // The first ESC comes while the paper prints: asked, not ended.
    input_test::Script script(input_test::typed("123456") + std::vector<int>{input_test::F1, input_test::ESC, 'N',
                                                                             input_test::ENTER, input_test::ESC});
    invoicing::print_batch(kind);
  }
  std::string bytes;
  ASSERT_TRUE(print::read_whole_file((dir.path() / "lpt1.prn").c_str(), bytes));
  // The order typed as 123456 appears on the papers as 12/3456.
  EXPECT_NE(bytes.find("Vorkalkulation - Nr. 12/3456"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("Baustellenbeschreibung - Nr. 12/3456"), std::string::npos);
  EXPECT_NE(bytes.find("M a t e r i a l - E i n s a t z l i s t e"), std::string::npos);
}

TEST_F(WorkPapers, EscapeEndsTheDeliveryNoteAndNothingIsDelivered) {
  std::vector<OrderLine> lines = positions({{KIND_ITEM, "1", 2, "Stck", "Waschtisch"}, {KIND_ITEM, "2", 1, "Stck", "Spiegel"}});
  // ESC interrupts the printing, and 'J' with Enter confirms it.
  keys({27, 'J', 13});
  // The layout is called directly here, not through printed(), so the test has to choose the
  // printer itself before and finish the printout afterwards.
  EXPECT_EQ(print::select_printer(2), print::PRINT_OK);
  EXPECT_EQ(work_papers::print_delivery_note(order, 6, lines), work_papers::PAPER_CANCELLED);
  (void)print::finish_printout(false);
}

}  // namespace
}  // namespace work_papers_test
