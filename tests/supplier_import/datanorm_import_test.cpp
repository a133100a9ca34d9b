// DATANORM imports end to end from small delivery folders: every record
// kind into its target, texts before and after their article, a missing
// long text, "new" for an article on file, prices for a missing article,
// the fixed-column layout with labour times, a stop between articles and
// a commit that fails.
#include "../support/refused_commit.h"
#include "slots/aparams.h"
#include "slots/rabatt.h"
#include "slots/wgruppe.h"
#include "supplier_import_fixture.h"

namespace import_test {

namespace {

using supplier_import::run_datanorm;

// One delivery holds every case at once, so the counters below only add up when each record lands
// in exactly the bucket meant for it. The expected values further down are worked from the raw
// amounts in these files, which are in hundredths.
TEST_F(ImportTest, Datanorm4DeliveryFillsEveryTarget) {
  // The markup goes straight into the working record of the company parameters, where the price
  // calculation picks it up. It is the 20 % behind the sale price of 4711 below.
  store::set_double(store::F_APARAMS, slots::aparams::AUFSCHLAG_VK1, 20);
  // The stock of 5 is carried by no record of the delivery, so finding it again after the import
  // proves that the stored article was updated and not rebuilt from blanks.
  add_article("EXIST", "alt", 5);
  add_article("OLD1", "wird geloescht", 0);
  {
    // A stored text is its key followed by lines of 50 bytes: 5 bytes supplier, 15 bytes article
    // number padded with blanks, then one line of 'x'. Without this record the later check that
    // OLD1 has no text would hold even if the delete left texts behind.
    std::string key = std::string(SUPPLIER) + "OLD1           " + std::string(50, 'x');
    ASSERT_EQ(store::add_variable_record(store::F_DIMTEXT, key.data(), int(key.size())), 0);
  }
  // The discount group is what turns the list price of 4711 into its net price: 5500 is read as 55
  // %, leaving 45 % of 12.34.
  write("DATANORM.RAB", v4_header() + "R;;R01;1;5500;Rohre Kupfer;\r\n");
  // The name is in small letters on purpose. The file count of 4 below includes it, so finding
  // files must not depend on the case of their names.
  write("datanorm.wrg", v4_header() + "S;;W12;Rohre;;;\r\n");
  // The order of the records is the point here: module 777 and the text of 4712 come before the
  // article that needs them, module 888 and the text of 4711 come after it. Both orders must end
  // in the same stored result.
  write("DATANORM.001", v4_header() +
                            "T;N;00000777;;1;;Modul eins;2;;zwei;\r\n"                     // before its article
                            "A;N;4711;00;Kupferrohr;15 mm;1;2;Stk;00001234;R01;W12;00000777;\r\n"
                            "D;N;4711;01;F;;Erste Zeile;03;F;;Zweite Zeile;\r\n"           // after its article
                            "D;N;4712;01;F;;Vorher;;;;;\r\n"                                // before its article
                            "A;N;4712;00;Muffe;;2;0;Stk;00000250;;;00000888;\r\n"
                            "T;N;00000888;;1;;Nach dem Artikel;;;;\r\n"                     // after its article
                            "A;N;4713;00;Ohne Text;;1;0;Stk;00000100;;;00000999;\r\n"       // 999 never comes
                            "A;N;EXIST;00;Neu beschrieben;;1;0;Stk;00000500;;;;\r\n"        // new, but on file
                            "A;L;OLD1;00;;;1;0;Stk;0;;;;\r\n"
                            "\r\n"
                            "Q;unbekannt;\r\n");
  // One record carries two prices. The one for 4712 is a net price of 300 hundredths, so 3.00. The
  // one for NICHTDA has no article and must be counted as skipped without creating one.
  write("DATPREIS.001", v4_header() + "P;A;4712;2;00000300;;;;;;;NICHTDA;1;00000100;;;;;;;;;;;;;;;;\r\n");

  RecordingView view;
  supplier_import::ImportReport r = run_datanorm(options(), view);
  EXPECT_EQ(r.files, 4);
  // 4711, 4712 and 4713 are new. EXIST also arrives as "N" but is on file, so it counts as changed
  // and additionally in new_on_file, not here.
  EXPECT_EQ(r.articles_new, 3u);
  EXPECT_EQ(r.articles_changed, 1u);
  EXPECT_EQ(r.new_on_file, 1u);
  EXPECT_EQ(r.articles_deleted, 1u);
  EXPECT_EQ(r.text_modules, 2u);
  EXPECT_EQ(r.article_texts, 2u);
  // Only 00000999 is missing. 00000888 is also unknown when its article is read, so a missing
  // module can be judged only after the later records have been seen.
  EXPECT_EQ(r.missing_texts, 1u);
  EXPECT_EQ(r.prices, 1u);
  EXPECT_EQ(r.prices_skipped, 1u);
  EXPECT_EQ(r.product_groups, 1u);
  EXPECT_EQ(r.discount_groups, 1u);
  // The unknown "Q" record may be counted in either field, so the sum is checked and not the split
  // between them.
  EXPECT_GE(r.other_records + r.bad_records, 1u);
  EXPECT_EQ(r.write_errors, 0u);
  EXPECT_FALSE(r.stopped);
  // The "new" article on file is counted once as a new-record error.
  ASSERT_FALSE(view.messages.empty());
  // Being the first message also means that nothing before EXIST was reported, neither the text
  // waiting for 4712 nor the module still to come.
  EXPECT_EQ(view.messages[0], "Neuanlage-Fehler #002 in 001 Nr.001");

  // This call loads the article into the working record, and text() and number() read from there.
  // Each block of checks therefore has to start with its own article() call.
  ASSERT_TRUE(article("4711"));
  EXPECT_EQ(text(art::TEXT1), "Kupferrohr");
  EXPECT_EQ(text(art::TEXT2), "15 mm");
  EXPECT_EQ(text(art::EINHEIT), "Stk");
  EXPECT_EQ(store::get_int16(store::F_AARTIKEL, art::PREISEINHEIT), 100);
  EXPECT_DOUBLE_EQ(number(art::LISTENPREIS), 12.34);
  EXPECT_EQ(text(art::RABATTGRUPPE), "R01");
  EXPECT_EQ(text(art::WARENGRUPPE), "W12");
  EXPECT_EQ(text(art::LANGTEXTNR), "00000777");
  // 55 % off the list price; sale price 1 with the company's 20 %.
  EXPECT_DOUBLE_EQ(number(art::EK_NETTO), 5.55);
  // The markup is applied to the net price already rounded to cents: 12.34 * 0.45 = 5.553 becomes
  // 5.55, and 5.55 * 1.20 = 6.66.
  EXPECT_DOUBLE_EQ(number(art::VK1), 6.66);
  EXPECT_EQ(article_text("4711"), (std::vector<std::string>{"Erste Zeile", "Zweite Zeile"}));
  EXPECT_EQ(text_module("00000777"), (std::vector<std::string>{"Modul eins", "zwei"}));

  ASSERT_TRUE(article("4712"));
  EXPECT_DOUBLE_EQ(number(art::NETTOPREIS), 3.00);  // the price file's net price
  EXPECT_DOUBLE_EQ(number(art::EK_NETTO), 3.00);
  EXPECT_EQ(article_text("4712"), std::vector<std::string>{"Vorher"});
  EXPECT_EQ(text_module("00000888"), std::vector<std::string>{"Nach dem Artikel"});

  // The view reads each article as it was stored when it is told of it:
  // the new article with its calculated net price, the repriced one with
  // the price of the price file.
  auto shown = [&](const std::string& number) {
    // The matches keep the order in which the view was told of them, so the index below tells the
    // first storing from a later repricing.
    std::vector<RecordingView::Shown> out;
    for (const auto& s : view.shown)
      if (s.number == number) out.push_back(s);
    return out;
  };
  auto first = shown("4711");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].text1, "Kupferrohr");
  EXPECT_EQ(first[0].text2, "15 mm");
  EXPECT_DOUBLE_EQ(first[0].price, 12.34);
  EXPECT_DOUBLE_EQ(first[0].net, 5.55);
  auto repriced = shown("4712");
  // 4712 is reported once when its article record is stored and once more when the price file
  // changes it. Index 1 is thus the state after the new price.
  ASSERT_EQ(repriced.size(), 2u);
  EXPECT_EQ(repriced[1].text1, "Muffe");
  EXPECT_DOUBLE_EQ(repriced[1].price, 3.00);
  EXPECT_DOUBLE_EQ(repriced[1].net, 3.00);

  ASSERT_TRUE(article("EXIST"));
  EXPECT_EQ(text(art::TEXT1), "Neu beschrieben");
  EXPECT_DOUBLE_EQ(number(art::BESTAND), 5);  // fields the record does not carry keep their values

  EXPECT_FALSE(article("OLD1"));
  EXPECT_TRUE(article_text("OLD1").empty());
  EXPECT_FALSE(article("NICHTDA"));

  // The discount group only has to exist, so it is read into a local buffer. The product group is
  // read into its working record instead, because get_trimmed takes the name from there.
  uint8_t group[store::WORK_RECORD_SIZE];
  ASSERT_EQ(store::read_by_fields(store::F_RABATT, 1,
                                  {{slots::rabatt::LIEFERANT, SUPPLIER, 5}, {slots::rabatt::RABATTGRUPPE, "R01 ", 4}},
                                  group), 0);
  ASSERT_EQ(store::read_by_fields(store::F_WGRUPPE, 1,
                                  {{slots::wgruppe::LIEFERANT, SUPPLIER, 5}, {slots::wgruppe::WARENGRUPPE, "W12", 3}},
                                  store::record_of(store::F_WGRUPPE)), 0);
  EXPECT_EQ(store::get_trimmed(store::F_WGRUPPE, slots::wgruppe::NAME), "Rohre");
}

// Neither R99 nor W99 is on file. The switches are set one at a time, so each run must skip the
// article for its own reason, and because the first run stores nothing the second one meets the
// same starting point.
TEST_F(ImportTest, OptionsSkipArticlesWithoutTheirGroups) {
  write("DATANORM.001", v4_header() + "A;N;1;00;ohne Gruppen;;1;0;Stk;00000100;R99;W99;;\r\n");
  RecordingView view;
  auto o = options();
  o.skip_without_product_group = true;
  EXPECT_EQ(run_datanorm(o, view).skipped_product_group, 1u);
  o.skip_without_product_group = false;
  o.skip_without_discount_group = true;
  EXPECT_EQ(run_datanorm(o, view).skipped_discount_group, 1u);
  EXPECT_FALSE(article("1"));
}

TEST_F(ImportTest, FixedColumnFilesWithPricesAndLabourTimes) {
  // This header has its date in three separate pieces and nothing at offset 123, unlike
  // v4_header(), and the records after it are split by column and not by semicolon.
  std::string header = fixed({{0, "V"}, {2, "01"}, {4, "02"}, {6, "24"}, {8, "Alter Lieferant"}}) + "\r\n";
  // The article number ends in small letters here but in capitals in the price and labour time
  // lines. Unless it is folded before storing, neither of those two would find the article.
  std::string a = fixed({{0, "A"}, {1, "N"}, {2, "0012345ab"}, {19, "Kupferrohr"}, {59, "hart"}, {99, "1"},
                         {100, "2"}, {101, "Stk"}, {105, "00001234"}});
  // Two values follow the number: 00002000 becomes the list price 20.00 and replaces the 12.34 of
  // the article record, and 2500 becomes the article's own discount of 25 %. The net price is then
  // 20.00 less a quarter, 15.00.
  std::string p = fixed({{0, "P"}, {1, "A"}, {2, "0012345AB"}, {17, "1"}, {18, "00002000"}, {26, "1"}, {27, "2500"}});
  // The time is in tenths of a minute: 00125 is stored as 12.5. The file has no header line, its
  // first line is already data.
  std::string minutes = fixed({{0, "0012345AB"}, {15, "00125"}});
  write("DATANORM", header + a + "\r\n");
  write("DATPREIS", header + p + "\r\n");
  write("MINUTEN", minutes + "\r\n");
  RecordingView view;
  supplier_import::ImportReport r = run_datanorm(options(), view);
  EXPECT_EQ(r.files, 3);
  EXPECT_EQ(r.articles_new, 1u);
  EXPECT_EQ(r.prices, 1u);
  EXPECT_EQ(r.labour_times, 1u);
  ASSERT_TRUE(article("0012345AB"));  // folded to capitals
  EXPECT_EQ(store::get_int16(store::F_AARTIKEL, art::PREISEINHEIT), 100);
  EXPECT_DOUBLE_EQ(number(art::LISTENPREIS), 20.00);
  EXPECT_DOUBLE_EQ(number(art::RABATT_EIGEN), 25.00);
  EXPECT_DOUBLE_EQ(number(art::EK_NETTO), 15.00);  // own discount on the list price
  EXPECT_DOUBLE_EQ(number(art::MINUTEN), 12.5);
}

// Three articles, each followed by its two text lines.
std::string three_articles_with_texts(int n) {
  std::string file = v4_header();
  // The parameter decides how many articles are written, numbered from 1; the tests here ask for 6
  // and 2. Each text follows its article directly, so a stop before an article falls after the
  // texts of the one before it.
  for (int i = 1; i <= n; ++i) {
    std::string no = std::to_string(i);
    file += "A;N;" + no + ";00;Artikel " + no + ";;1;0;Stk;00000100;;;;\r\n";
    file += "D;N;" + no + ";01;F;;Zeile 1 von " + no + ";02;F;;Zeile 2 von " + no + ";\r\n";
  }
  return file;
}

TEST_F(ImportTest, StopBetweenArticlesKeepsWholeArticles) {
  write("DATANORM.001", three_articles_with_texts(6));
  // Article 1 is on file by the time of the stop, so this price would be applied if the file were
  // read. That makes the price count of 0 a real proof that the run ended.
  write("DATPREIS.001", v4_header() + "P;A;1;1;00000900;;;;;;;;;;;;;;;;;;;;;;;;;;\r\n");
  RecordingView view;
  view.stop_after = 3;  // asked before articles 1, 2, 3 and stops before 4
  supplier_import::ImportReport r = run_datanorm(options(), view);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.articles_new, 3u);
  EXPECT_EQ(r.prices, 0u);  // the import ends there, the price file is not read
  EXPECT_EQ(count(store::F_AARTIKEL), 3);
  for (int i = 1; i <= 3; ++i) {
    std::string no = std::to_string(i);
    EXPECT_TRUE(article(no));
    EXPECT_EQ(article_text(no), (std::vector<std::string>{"Zeile 1 von " + no, "Zeile 2 von " + no}));
  }
}

TEST_F(ImportTest, FailedCommitIsCountedAndShown) {
  write("DATANORM.001", three_articles_with_texts(2));
  RecordingView view;
  // The report is declared outside the block because it is checked after the refusal of commits
  // has ended with the block.
  supplier_import::ImportReport r;
  {
    testenv::RefusedCommits refused;
    r = run_datanorm(options(), view);
  }
  EXPECT_GT(r.write_errors, 0u);
  bool shown = false;
  // rfind with position 0 matches only at the start of the string, so the line must begin with the
  // words while the details after them stay open.
  for (const std::string& m : view.messages) shown = shown || m.rfind("Speicher-Fehler", 0) == 0;
  EXPECT_TRUE(shown);
  // The records were processed, yet none may be left on file when their commit did not go through.
  EXPECT_EQ(count(store::F_AARTIKEL), 0);
}

// SetUp creates the delivery folder but puts nothing into it. An existing empty folder must be
// told apart from a run over files that merely changed nothing, for both kinds of import.
TEST_F(ImportTest, EmptyFolderHasNoFiles) {
  RecordingView view;
  EXPECT_TRUE(run_datanorm(options(), view).no_files);
  EXPECT_TRUE(supplier_import::run_zveh(options(), view).no_files);
}

}  // namespace

}  // namespace import_test

namespace import_test {
namespace {

// The second delivery has a shorter text than the first, one line in place of two. Comparing the
// whole list of lines shows that nothing of the old second line survives.
TEST_F(ImportTest, SecondImportReplacesTextsInPlace) {
  write("DATANORM.001", v4_header() + "T;N;00000777;;1;;alt;;;;\r\n"
                                      "A;N;4711;00;Rohr;;1;0;Stk;00000100;;;00000777;\r\n"
                                      "D;N;4711;01;F;;alte Zeile;02;F;;noch eine;\r\n");
  RecordingView view;
  (void)supplier_import::run_datanorm(options(), view);
  // write() truncates an existing file, so the same name now holds only the second delivery.
  write("DATANORM.001", v4_header() + "T;N;00000777;;1;;neu;;;;\r\n"
                                      "A;A;4711;00;Rohr neu;;1;0;Stk;00000200;;;00000777;\r\n"
                                      "D;A;4711;01;F;;neue Zeile;;;;;\r\n");
  supplier_import::ImportReport r = supplier_import::run_datanorm(options(), view);
  EXPECT_EQ(r.articles_changed, 1u);
  EXPECT_EQ(r.write_errors, 0u);
  EXPECT_EQ(text_module("00000777"), std::vector<std::string>{"neu"});
  EXPECT_EQ(article_text("4711"), std::vector<std::string>{"neue Zeile"});
  // One record in each text file means the new text took the place of the old one under the same
  // key and was not added beside it.
  EXPECT_EQ(count(store::F_ARTTEXT), 1);
  EXPECT_EQ(count(store::F_DIMTEXT), 1);
  ASSERT_TRUE(article("4711"));
  EXPECT_DOUBLE_EQ(number(art::LISTENPREIS), 2.00);
}

}  // namespace
}  // namespace import_test

namespace import_test {
namespace {

// Two texts wait at the same time before either article arrives, so more than the latest one has
// to be remembered. Each must then reach its own article.
TEST_F(ImportTest, ArticleTextsAheadOfTheirArticlesWait) {
  write("DATANORM.001", v4_header() + "D;N;1;01;F;;Text eins;;;;;\r\n"
                                      "D;N;2;01;F;;Text zwei;;;;;\r\n"
                                      "D;N;9;01;F;;ohne Artikel;;;;;\r\n"
                                      "A;N;1;00;eins;;1;0;Stk;00000100;;;;\r\n"
                                      "A;N;2;00;zwei;;1;0;Stk;00000100;;;;\r\n");
  RecordingView view;
  supplier_import::ImportReport r = supplier_import::run_datanorm(options(), view);
  // The text for 9 never finds its article. It is counted apart from the stored texts and must not
  // be left on file, as the last check confirms.
  EXPECT_EQ(r.article_texts, 2u);
  EXPECT_EQ(r.texts_without_article, 1u);
  EXPECT_EQ(article_text("1"), std::vector<std::string>{"Text eins"});
  EXPECT_EQ(article_text("2"), std::vector<std::string>{"Text zwei"});
  EXPECT_TRUE(article_text("9").empty());
}

}  // namespace
}  // namespace import_test
