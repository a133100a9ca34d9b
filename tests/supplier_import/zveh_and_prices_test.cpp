// ZVEH chapters into articles, and the article price rules the imports
// apply after every change.
#include "calc/article_recalculation.h"
#include "slots/aparams.h"
#include "slots/rabatt.h"
#include "supplier_import_fixture.h"

namespace import_test {

namespace {

std::string zveh_chapter(const std::string& title, const std::string& number, const std::string& price,
                         const std::string& value, const std::vector<std::string>& texts) {
  // Number, minutes, price and value sit at fixed offsets of the "P" line, and each text becomes a
  // "T" line behind it. The time is the same 45 for every article, price and value are in
  // hundredths.
  std::string f = fixed({{0, "V"}, {1, title}}) + "\r\n" +
                  fixed({{0, "P"}, {1, number}, {8, "000045"}, {14, price}, {23, value}}) + "\r\n";
  for (const std::string& t : texts) f += fixed({{0, "T"}, {1, t}}) + "\r\n";
  return f;
}

TEST_F(ImportTest, ZvehChaptersPresentAreImportedInTurn) {
  // Already on file under a number that chapter 7 delivers, so one import covers both a new and a
  // known article.
  add_article("7000001", "vorhanden", 0);
  // Four texts, because they are split up: the first two fill the two text fields of the article
  // and the rest become the lines of its long text. 000012345 is the price 123.45 and 000000250
  // the value 2.50.
  write("ZVEHKFE.003", zveh_chapter("Kapitel 3", "1234567", "000012345", "000000250",
                                    {"Steckdose setzen", "unter Putz", "mit Dose", "und Rahmen"}));
  write("zvehkfe.007", zveh_chapter("Kapitel 7", "7000001", "000000500", "000000000", {"neuer Text"}));
  RecordingView view;
  supplier_import::ImportReport r = supplier_import::run_zveh(options(), view);
  // Chapters 4 to 6 do not exist and are passed over without being announced to the view.
  EXPECT_EQ(view.chapters, (std::vector<int>{3, 7}));
  EXPECT_EQ(r.articles_new, 1u);
  EXPECT_EQ(r.articles_changed, 1u);

  ASSERT_TRUE(article("1234567"));
  EXPECT_EQ(text(art::TEXT1), "Steckdose setzen");
  EXPECT_EQ(text(art::TEXT2), "unter Putz");
  EXPECT_EQ(article_text("1234567"), (std::vector<std::string>{"mit Dose", "und Rahmen"}));
  EXPECT_DOUBLE_EQ(number(art::MINUTEN), 45);
  EXPECT_DOUBLE_EQ(number(art::NETTOPREIS), 123.45);
  EXPECT_DOUBLE_EQ(number(art::ZUSATZ_WERT), 2.5);
  EXPECT_EQ(store::get_int16(store::F_AARTIKEL, art::ZUSATZ_EINHEIT), 100);
  EXPECT_EQ(store::get_int16(store::F_AARTIKEL, art::ZUSATZ_ZAHL), 0);
  EXPECT_DOUBLE_EQ(number(art::EK_NETTO), 123.45);

  // On file already: only time, price and value change, not the texts.
  ASSERT_TRUE(article("7000001"));
  EXPECT_EQ(text(art::TEXT1), "vorhanden");
  EXPECT_DOUBLE_EQ(number(art::NETTOPREIS), 5.00);
  EXPECT_TRUE(article_text("7000001").empty());
}

TEST_F(ImportTest, ZvehStopEndsOnlyTheChapter) {
  // The second article of chapter 1 is there only to be cut off. It gives the stop a place inside
  // the chapter with one article finished before it.
  write("ZVEHKFE.001", zveh_chapter("eins", "1000001", "000000100", "000000000", {"a"}) +
                           fixed({{0, "P"}, {1, "1000002"}, {14, "000000100"}}) + "\r\n");
  write("ZVEHKFE.002", zveh_chapter("zwei", "2000001", "000000100", "000000000", {"b"}));
  RecordingView view;
  // The view says stop on its second call only. When chapter 2 asks again the answer is no, which
  // is how its article can still be imported.
  view.stop_after = 1;  // before the second article of chapter 1
  supplier_import::ImportReport r = supplier_import::run_zveh(options(), view);
  EXPECT_TRUE(r.stopped);
  EXPECT_TRUE(article("1000001"));
  EXPECT_FALSE(article("1000002"));
  EXPECT_TRUE(article("2000001"));  // the next chapter is read
}

// The net purchase price and sale price 1 of an article from its prices
// and a discount group given as an image (null: none on file).
class ArticlePrices : public ImportTest {
 protected:
  // A copy of the group record's bytes, so a test can change single fields in it and the lookup in
  // recalc() can hand out a pointer that stays valid during the calculation.
  std::vector<uint8_t> group;
  bool with_group = false;

  void group_with(double multiplier, double discount, double surcharge) {
    // Clearing first leaves the group's other fields, its own markups among them, without values
    // from an earlier case.
    store::clear_record(store::F_RABATT);
    store::set_double(store::F_RABATT, slots::rabatt::MULTIPLIKATOR, multiplier);
    store::set_double(store::F_RABATT, slots::rabatt::RABATT, discount);
    store::set_double(store::F_RABATT, slots::rabatt::AUFSCHLAG, surcharge);
    uint8_t* rec = store::record_of(store::F_RABATT);
    group.assign(rec, rec + store::WORK_RECORD_SIZE);
    with_group = true;
  }
  void recalc() {
    store::set_text(store::F_AARTIKEL, art::RABATTGRUPPE, "R01");
    // The calculation asks for the group by its code padded to four characters, so the stored
    // "R01" arrives as "R01 ". A null answer stands for a group that is not on file.
    calc::recalculate_article_prices(0, 0.01, [this](std::string_view code) -> const uint8_t* {
      return with_group && code == "R01 " ? group.data() : nullptr;
    });
  }
};

// Each row isolates one rule. The multiplier counts as a factor at 0.85 and as hundredths at 85,
// both giving 85 from 100. A surcharge of 10 raises the net price 50 to 55. Without a group the
// net price 30 wins over the list price 40.
TEST_F(ArticlePrices, DiscountGroupRules) {
  struct Case {
    const char* name;
    double multiplier, discount, surcharge;  // of the group
    bool group;
    double list, net_price, expected;
  } cases[] = {
      {"multiplier as a factor", 0.85, 0, 0, true, 100, 0, 85},
      {"multiplier above 10 in hundredths", 85, 0, 0, true, 100, 0, 85},
      {"discount percent", 0, 30, 0, true, 100, 0, 70},
      {"surcharge on the net price", 0, 0, 10, true, 0, 50, 55},
      {"group without discounts: the list price", 0, 0, 0, true, 40, 0, 40},
      {"no group: the net price", 0, 0, 0, false, 40, 30, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The article record is shared by all rows, so prices left from the row before would otherwise
    // mix into the next one.
    store::clear_record(store::F_AARTIKEL);
    with_group = false;
    if (c.group) group_with(c.multiplier, c.discount, c.surcharge);
    store::set_double(store::F_AARTIKEL, art::LISTENPREIS, c.list);
    store::set_double(store::F_AARTIKEL, art::NETTOPREIS, c.net_price);
    recalc();
    EXPECT_DOUBLE_EQ(number(art::EK_NETTO), c.expected);
    EXPECT_DOUBLE_EQ(number(art::VK1), c.expected);  // no markups: sale price 1 is the cost
  }
}

// With neither a list nor a net price there is nothing to calculate from. The purchase price
// becomes 0, but the sale prices already in the record must survive and not be overwritten with 0.
TEST_F(ArticlePrices, ZeroPricesKeepTheSalePrices) {
  store::clear_record(store::F_AARTIKEL);
  store::set_double(store::F_AARTIKEL, art::VK1, 7);
  store::set_double(store::F_AARTIKEL, art::VK2, 8);
  recalc();
  EXPECT_DOUBLE_EQ(number(art::EK_NETTO), 0);
  EXPECT_DOUBLE_EQ(number(art::VK1), 7);
  EXPECT_DOUBLE_EQ(number(art::VK2), 8);
}

TEST_F(ArticlePrices, MarkupsOfCompanyAndGroup) {
  store::set_double(store::F_APARAMS, slots::aparams::AUFSCHLAG_VK1, 20);
  store::set_double(store::F_APARAMS, slots::aparams::AUFSCHLAG_VK2, 30);
  store::set_double(store::F_APARAMS, slots::aparams::MATERIALKOSTEN, 10);
  store::clear_record(store::F_AARTIKEL);
  // A group without discounts keeps the purchase price at the list price of 100, so the sale
  // prices below depend on the markups alone.
  group_with(0, 0, 0);
  group[size_t(store::field_descriptor(store::F_RABATT, slots::rabatt::AUFSCHLAG_VK2)->offset)] = 0;
  double markup = 50;
  // The markup is written as the raw bytes of a double at the field's offset in the image. memcpy
  // is used because that offset need not be aligned for a double.
  std::memcpy(group.data() + store::field_descriptor(store::F_RABATT, slots::rabatt::AUFSCHLAG_VK2)->offset, &markup,
              sizeof markup);
  store::set_double(store::F_AARTIKEL, art::LISTENPREIS, 100);
  recalc();
  EXPECT_DOUBLE_EQ(number(art::EK_NETTO), 100);
  // The 10 % material costs come first and the markup is taken on the result: 100 * 1.10 = 110,
  // then 110 * 1.20 = 132. Sale price 2 starts from the same 110, and 110 * 1.50 = 165.
  EXPECT_DOUBLE_EQ(number(art::VK1), 132);  // cost 110, company 20 %
  EXPECT_DOUBLE_EQ(number(art::VK2), 165);  // the group's 50 % replaces the company's 30 %
  // Material costs do not enter here: the result is the 100 of the list price and not the cost of
  // 110.
  EXPECT_DOUBLE_EQ(number(art::VK4), 100);  // no markup 4: the list price
}

}  // namespace

}  // namespace import_test
