// The first column of the lines editor on the headless screen: articles
// copied into the line per unit with their texts, surcharge lines, the
// customer price question, alternatives and titles, the search modes.
#include "orders/article_lookup.h"

#include "master/matchcode_list.h"
#include "master/text_record.h"
#include "orders/line_rules.h"
#include "orders_fixture.h"
#include "shell/status_line.h"
#include "slots/aparams.h"
#include "slots/kunpreis.h"

namespace orders_test {

namespace {

using orders::OrderSession;

// The search mode and the last term live in state shared by the whole process, so the fixture
// resets them before and after a test. Each test starts in article number mode; one that needs
// another mode sets it itself. A term left by an earlier test would otherwise be repeated by an
// empty entry.
class ArticleLookup : public OrdersTest {
 protected:
  // The base class comes first, because the supplier is set up in the store it prepares. The reset
  // precedes the mode, which it would otherwise overwrite.
  void SetUp() override {
    OrdersTest::SetUp();
    use_test_supplier();
    orders::reset_search_state();
    orders::search_state().mode = orders::SEARCH_ARTICLE_NUMBER;
  }
  void TearDown() override {
    orders::reset_search_state();
    OrdersTest::TearDown();
  }

  // Builds a session whose current line is the last one of the document. The tests count on
  // document() leaving an empty line behind the given ones: without arguments the lookup fills
  // lines[0], with one given line it fills lines[1]. Tests that aim at an earlier line set
  // `current` themselves afterwards.
  static OrderSession session(std::vector<OrderLine> lines = {}) {
    OrderSession s;
    s.doc = document("000700", std::move(lines));
    s.doc.header.numbering_mode = '1';
    s.doc.header.customer_number[0] = 'K';
    // The same number as KUNDENNR in add_customer_price; with another one the customer price would
    // not belong to this document's customer.
    std::memcpy(s.doc.header.customer_number, "K0001", 5);
    s.current = s.doc.lines.size() - 1;
    return s;
  }
  // Mode 0 opens the list at the typed number; Enter takes it.
  static int fill(OrderSession& s, const std::string& number, std::vector<int> more = {}) {
    // The script has to be in place before the lookup starts reading keys and stays alive until it
    // returns. Keys in `more` follow the Enter that takes the list entry, so they answer later
    // questions.
    Script k(std::vector<int>{ENTER} + more);
    return orders::fill_line_from_article(s, number);
  }
  // Stores a customer price for K0001 and the test supplier. The article number is padded to 15
  // characters as in the article file, so that the keys compare equal. The date is fixed because
  // it appears in the question on the screen.
  static void add_customer_price(const std::string& article, double material, double labour) {
    namespace KP = slots::kunpreis;
    add(store::F_KUNPREIS, {{{KP::KUNDENNR, "K0001"}, {KP::ARTIKELNR, padded(article, 15)}, {KP::LIEFERANT, SUPPLIER},
                             {KP::DATUM, "01.04.90"}},
                            {{KP::MATERIALPREIS, material}, {KP::LOHNPREIS, labour}}});
  }
  // A stored text of `lines` under `key`.
  static void add_text(int file, const std::string& key, std::vector<std::string> lines) {
    // The ASSERT macros in these helpers return from the helper, not from the calling test. After
    // a failed step the test goes on with incomplete data, so the first reported failure is the
    // one to look at.
    master::TextRecord t;
    ASSERT_TRUE(master::init_text(t, file, key.data(), int(key.size())));
    ASSERT_TRUE(master::set_line_count(t, int(lines.size())));
    for (size_t i = 0; i < lines.size(); ++i) {
      // Lines are padded to the width the text record gives for its file, and line() counts from 1
      // while the vector counts from 0.
      std::string l = padded(lines[i], size_t(t.width));
      std::memcpy(t.line(int(i) + 1), l.data(), l.size());
    }
    ASSERT_EQ(master::replace_stored_text(t), 0);
  }
  // Text fields of a stored article set anew.
  static void change_article(const std::string& number, std::vector<std::pair<int, std::string>> fields) {
    // Read, change and rewrite happen under one lock. The key strings are named variables because
    // the field list takes raw pointers with lengths 5 and 15, which must stay valid during the
    // read.
    store::LockScope lock(2);
    uint8_t rec[store::WORK_RECORD_SIZE] = {};
    std::string sup = SUPPLIER, nr = padded(number, 15);
    ASSERT_EQ(store::read_by_fields(store::F_AARTIKEL, 1, {{AR::LIEFERANT, sup.data(), 5}, {AR::ARTIKELNR, nr.data(), 15}}, rec), 0);
    // set_text changes the file's own work record, not `rec`. Without this copy the new fields
    // would be combined with whatever that record held before, and the rewrite would store the
    // mixture.
    std::memcpy(store::record_of(store::F_AARTIKEL), rec, store::WORK_RECORD_SIZE);
    for (const auto& [slot, value] : fields) store::set_text(store::F_AARTIKEL, slot, value);
    ASSERT_EQ(store::rewrite_record(store::F_AARTIKEL, store::record_of(store::F_AARTIKEL)), 0);
  }
  // Takes the whole fixed array, since the text need not end in a NUL, and pads it to 50 so that
  // expected texts can be written with the same padding.
  static std::string text_of(const TextBlock& b) { return padded(std::string(b.text, sizeof b.text), 50); }
};

TEST_F(ArticleLookup, ArticleCopiedPerUnitWithItsTextsAndPricedAutomatically) {
  add_article({"CABLE", "KAB ", 250, 300, 2, 100});  // 250.00 per 100: 2.50 a unit
  {
    // The inner braces end the lock before the lookup runs. Steps as in change_article, written
    // out because the list price is a number and that helper sets text fields.
    store::LockScope lock(2);
    uint8_t rec[store::WORK_RECORD_SIZE] = {};
    std::string sup = SUPPLIER, nr = padded("CABLE", 15);
    ASSERT_EQ(store::read_by_fields(store::F_AARTIKEL, 1, {{AR::LIEFERANT, sup.data(), 5}, {AR::ARTIKELNR, nr.data(), 15}}, rec), 0);
    std::memcpy(store::record_of(store::F_AARTIKEL), rec, store::WORK_RECORD_SIZE);
    store::set_text(store::F_AARTIKEL, AR::TEXT2, "NYM-J 3x1,5");
    store::set_text(store::F_AARTIKEL, AR::EINHEIT, "m");
    // The list price counts per 100 like the purchase price: 400 becomes 4.00 in the line, the
    // sale price 300 becomes 3.00. The 2 minutes are expected undivided.
    store::set_double(store::F_AARTIKEL, AR::LISTENPREIS, 400);
    store::set_text(store::F_AARTIKEL, AR::LANGTEXTNR, "LT1");
    ASSERT_EQ(store::rewrite_record(store::F_AARTIKEL, store::record_of(store::F_AARTIKEL)), 0);
  }
  // Set in the parameter record in memory without a write to the file; the lookup takes the
  // standard text from there.
  store::set_text(store::F_APARAMS, slots::aparams::STANDARDTEXT, "inkl. Befestigung");
  // The long text is found through the number in LANGTEXTNR, so its key is supplier plus "LT1"
  // with blanks. The additional text below hangs on the article itself: supplier plus the 15
  // character article number.
  add_text(store::F_ARTTEXT, std::string(SUPPLIER) + "LT1     ", {"Langtext 1", "Langtext 2"});
  add_text(store::F_DIMTEXT, std::string(SUPPLIER) + padded("CABLE", 15), {"Zusatztext"});
  OrderSession s = session();
  // The document's price basis is expected again as the line's price_index; index 2 is the slot
  // that receives the sale price.
  s.doc.header.price_basis = 2;

  ASSERT_EQ(fill(s, "CABLE"), orders::FILL_DONE);
  // This reference points into the vector. The push_back further down may move the lines, so `l`
  // must not be read after it.
  const OrderLine& l = s.doc.lines[0];
  EXPECT_EQ(std::string(l.article_number, 15), padded("CABLE", 15));
  EXPECT_EQ(std::string(l.supplier_number, 5), SUPPLIER);
  EXPECT_EQ(std::string(l.unit, 4), "m   ");
  EXPECT_FLOAT_EQ(l.prices[0], 2.5f);
  EXPECT_FLOAT_EQ(l.prices[2], 3.0f);
  EXPECT_FLOAT_EQ(l.list_price, 4.0f);
  EXPECT_FLOAT_EQ(l.minutes, 2.0f);
  EXPECT_EQ(l.kind, KIND_ITEM);
  EXPECT_EQ(l.price_index, 2);
  EXPECT_EQ(l.price_mode, 'A');
  EXPECT_GT(l.material_price, 0.0f) << "the line is priced";
  // Description, text 2, the long text, the additional text and, for an
  // article that is not "MAT ", the standard text.
  std::vector<std::string> texts;
  for (const TextBlock& b : l.texts) texts.push_back(text_of(b));
  // The order is part of the check. The two lines of the long text become two separate blocks,
  // which makes six blocks from five sources.
  EXPECT_EQ(texts, (std::vector<std::string>{padded("CABLE", 50), padded("NYM-J 3x1,5", 50), padded("Langtext 1", 50),
                                             padded("Langtext 2", 50), padded("Zusatztext", 50),
                                             padded("inkl. Befestigung", 50)}));
  EXPECT_EQ(std::string(l.position_text, 7), "00.001 ") << "no title yet";
  EXPECT_EQ(s.column, 1) << "on to the quantity";
  EXPECT_EQ(s.doc.lines.size(), 1u) << "the editor appends the next line, not the lookup";

  // Enter on an empty first column repeats the term.
  s.doc.lines.push_back(OrderLine());
  // The lookup neither appends a line nor moves on to it, so the test plays the editor and does
  // both before the second call.
  s.current = 1;
  ASSERT_EQ(fill(s, ""), orders::FILL_DONE);
  EXPECT_EQ(std::string(s.doc.lines[1].article_number, 15), padded("CABLE", 15));
}

TEST_F(ArticleLookup, MaterialArticleGetsNoStandardTextAndFreePositionIsCompleted) {
  add_article({"PIPE", "MAT ", 7});
  add_article({"*FREI", "MAT ", 0});
  // The standard text is set although none is expected: the single block below then shows that the
  // group "MAT " keeps it out, not that there was no text to add.
  store::set_text(store::F_APARAMS, slots::aparams::STANDARDTEXT, "inkl. Befestigung");
  OrderSession s = session();
  ASSERT_EQ(fill(s, "PIPE"), orders::FILL_DONE);
  EXPECT_EQ(s.doc.lines[0].texts.size(), 1u);

  s.doc.lines.push_back(OrderLine());
  s.current = 1;
  // The article "*FREI" has a return code of its own. The line is already marked as completed and
  // the cursor goes to column 3 instead of the quantity in column 1.
  ASSERT_EQ(fill(s, "*FREI"), orders::FILL_FREE_POSITION);
  EXPECT_EQ(s.doc.lines[1].completed, 1);
  EXPECT_EQ(s.column, 3);
}

TEST_F(ArticleLookup, SurchargeArticleTakesItsSalePriceAsPercentAndNoPrices) {
  // Purchase price 0 and sale price 5: the 5 ends up as the quantity, meaning 5 percent, and the
  // price slots stay at zero so that it is not counted a second time as an amount.
  add_article({"ZUSCHLAG", "ZU  ", 0, 5});
  OrderSession s = session();
  ASSERT_EQ(fill(s, "ZUSCHLAG"), orders::FILL_DONE);
  const OrderLine& l = s.doc.lines[0];
  EXPECT_EQ(l.kind, KIND_SURCHARGE);
  EXPECT_FLOAT_EQ(l.quantity, 5.0f);
  for (float p : l.prices) EXPECT_EQ(p, 0.0f);
  // The header keeps a count of surcharge lines, which has to follow when a line becomes one.
  EXPECT_EQ(s.doc.header.surcharge_lines, 1);
}

TEST_F(ArticleLookup, CustomerPriceTakenOnlyWhenConfirmed) {
  add_article({"BOX", "MAT ", 10, 20});
  // Material 12.50 and labour 3.00 are shown in the question as one sum, 15.50. Both differ from
  // the article's own 10 and 20, so the source of a price in the line can be told.
  add_customer_price("BOX", 12.5, 3);
  struct Case {
    char answer;
    char mode;
  };
  // Each answer gets a new session, so the second run does not start from a line the first one
  // filled. 'N' leaves the automatic mode 'A', 'J' turns the line to 'Z'.
  for (Case c : {Case{'N', 'A'}, Case{'J', 'Z'}}) {
    OrderSession s = session();
    std::vector<std::string> shots;
    {
      // Enter takes the article from the list, the snapshot catches the open question, then the
      // answer is typed and confirmed.
      Script k({ENTER, SNAP, c.answer, ENTER});
      ASSERT_EQ(orders::fill_line_from_article(s, "BOX"), orders::FILL_DONE);
      // Copied out before the closing brace destroys the script together with its snapshots.
      shots = k.snapshots;
    }
    const OrderLine& l = s.doc.lines[0];
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NE(shots[0].find("Kundenpreis vom 01.04.90 :    15.50 EUR übernehmen (J/N) ?"),
              std::string::npos);
    EXPECT_EQ(l.price_mode, c.mode) << c.answer;
    if (c.answer == 'J') {
      EXPECT_FLOAT_EQ(l.material_price, 12.5f);
      EXPECT_FLOAT_EQ(l.labour_price, 3.0f);
    } else {
      EXPECT_NE(l.material_price, 12.5f) << "the computed price stays";
    }
  }
}

TEST_F(ArticleLookup, AlternativesOnlyForPricedKinds) {
  add_article({"ALT", "ALT "});
  add_article({"LOHN", "LOHN", 30});
  add_article({"TEXT", "TEXT"});
  // A LOHN line after an "ALT " becomes 13.
  OrderSession s = session({article_line("ALTX", 0, KIND_ALT)});
  s.current = 1;
  ASSERT_EQ(fill(s, "LOHN"), orders::FILL_DONE);
  EXPECT_EQ(s.doc.lines[1].kind, KIND_LABOUR + KIND_ALTERNATIVE_OFFSET);

  // An "ALT " filled before a text leaves the text as it is, before a LOHN
  // line makes it the alternative.
  OrderSession t = session({OrderLine(), article_line("TEXT", 0, KIND_TEXT), OrderLine(),
                            article_line("LOHN", 1, KIND_LABOUR)});
  t.current = 0;
  ASSERT_EQ(fill(t, "ALT"), orders::FILL_DONE);
  EXPECT_EQ(t.doc.lines[0].kind, KIND_ALT);
  EXPECT_EQ(t.doc.lines[1].kind, KIND_TEXT);
  t.current = 2;
  ASSERT_EQ(fill(t, "ALT"), orders::FILL_DONE);
  EXPECT_EQ(t.doc.lines[3].kind, KIND_LABOUR + KIND_ALTERNATIVE_OFFSET);
}

TEST_F(ArticleLookup, TitleInsertedBetweenTitlesMovesTheFollowingTitlesValues) {
  add_article({"TITEL", "TIT "});
  OrderLine t1 = article_line("TITEL", 0, KIND_TITLE), t2 = t1;
  OrderSession s = session({t1, article_line("A", 1), OrderLine(), t2, article_line("B", 1)});
  // The parameters are indexed by title number, starting at 1 here. Title 2 gets 20, 40, 2 and 60,
  // all different from title 1, so that a wrong slot shows up after the move.
  for (int t = 1; t <= 2; ++t) s.doc.header.titles[t] = TitleParams{10.0 * t, 20.0 * t, 1.0 * t, 30.0 * t};
  (void)renumber_lines(s.doc);
  // The renumbering just before gave the lines their title numbers 1 and 2; the insertion needs
  // this state to tell which titles follow.
  s.current = 2;
  ASSERT_EQ(fill(s, "TITEL"), orders::FILL_DONE);

  EXPECT_EQ(s.doc.lines[2].title_number, 2);
  EXPECT_EQ(s.doc.lines[3].title_number, 3);
  EXPECT_EQ(s.doc.lines[4].title_number, 3);
  const TitleParams& moved = s.doc.header.titles[3];
  EXPECT_EQ(moved.labour_surcharge, 20);
  EXPECT_EQ(moved.material_surcharge, 40);
  EXPECT_EQ(moved.minute_rate, 2);
  EXPECT_EQ(moved.material_cost, 60);
  EXPECT_EQ(std::string(s.doc.lines[4].position_text, 7), "03.001 ");
}

TEST_F(ArticleLookup, LineTypedOverGivesUpItsTitleAndItsAlternative) {
  add_article({"PIPE", "MAT ", 7});
  add_article({"TITEL", "TIT "});
  OrderLine title = article_line("TITEL", 0, KIND_TITLE);
  // Three overtyping steps run on one document, so each starts from the result of the one before.
  // The last two given lines are an "ALT " and the item that is an alternative because of it.
  OrderSession s = session({title, article_line("A", 1), title, article_line("B", 1),
                            article_line("ALTX", 0, KIND_ALT), article_line("C", 1, KIND_ITEM + KIND_ALTERNATIVE_OFFSET)});
  for (int t = 1; t <= 2; ++t) s.doc.header.titles[t] = TitleParams{10.0 * t, 20.0 * t, 1.0 * t, 30.0 * t};
  (void)renumber_lines(s.doc);
  s.current = 2;  // the second title becomes an article
  ASSERT_EQ(fill(s, "PIPE"), orders::FILL_DONE);
  EXPECT_EQ(orders::count_titles(s.doc), 1);
  // With its title gone, the line falls to the title above it, number 1.
  EXPECT_EQ(s.doc.lines[3].title_number, 1);
  s.current = 0;  // the first title stays a title: its values stay
  ASSERT_EQ(fill(s, "TITEL"), orders::FILL_DONE);
  EXPECT_EQ(s.doc.header.titles[1].labour_surcharge, 10);
  s.current = 4;  // the "ALT " goes: the next line is no alternative any more
  ASSERT_EQ(fill(s, "PIPE"), orders::FILL_DONE);
  // The alternative offset is taken off again and the plain item kind remains. Otherwise the line
  // would stay out of the sums without an "ALT " before it.
  EXPECT_EQ(s.doc.lines[5].kind, KIND_ITEM);
}

TEST_F(ArticleLookup, TwentyNinthTitleRefusedWithAMessage) {
  add_article({"TITEL", "TIT "});
  // Parentheses are needed here: this asks for a count of equal lines. The document is filled
  // exactly to the limit, and the empty line behind the titles is the one the lookup works on.
  std::vector<OrderLine> lines(size_t(orders::MAX_DOCUMENT_TITLES), article_line("TITEL", 0, KIND_TITLE));
  OrderSession s = session(lines);
  std::vector<std::string> shots;
  {
    // The second Enter closes the message.
    Script k({ENTER, SNAP, ENTER});
    EXPECT_EQ(orders::fill_line_from_article(s, "TITEL"), orders::FILL_REFUSED);
    shots = k.snapshots;
  }
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NE(shots[0].find("Mehr als 28 Titel sind nicht möglich !"), std::string::npos);
  // A refusal must leave the line empty and the count at 28; a half filled title would already
  // break the limit.
  EXPECT_EQ(s.doc.lines.back().kind, KIND_EMPTY);
  EXPECT_EQ(orders::count_titles(s.doc), orders::MAX_DOCUMENT_TITLES);
}

TEST_F(ArticleLookup, EveryModeFindsThroughItsOwnKey) {
  // A second article that sorts before 4711 by number. A list that ignored the typed number would
  // hand over this one.
  add_article({"0815", "MAT ", 1});
  add_article({"4711", "MAT ", 7});
  // "Kupfer" is the beginning of the description, "15 mm" stands inside it. So the description
  // mode and the term mode are checked with different parts of the same text.
  change_article("4711", {{AR::TEXT1, "Kupferrohr 15 mm"}, {AR::MATCHCODE, "ROHR"}, {AR::WARENGRUPPE, "W01"}});
  add_jumbo("SET", {{"4711", 2}});
  struct Case {
    int mode;
    const char* typed;
    // With f7 set the list is opened directly through fill_line_from_list, here with no typed
    // term.
    bool f7 = false;
  };
  // Lists open at the term, Enter takes the first entry; a Jumbo then asks
  // its multiplier.
  for (const Case& c : {Case{orders::SEARCH_ARTICLE_NUMBER, "4711"}, Case{orders::SEARCH_ARTICLE_DESCRIPTION, "Kupfer"},
                        Case{orders::SEARCH_ARTICLE_MATCHCODE, "ROHR"}, Case{orders::SEARCH_ARTICLE_GROUP, "W01"},
                        Case{orders::SEARCH_ARTICLE_TERM, "15 mm"}, Case{orders::SEARCH_JUMBO_NUMBER, "SET"},
                        Case{orders::SEARCH_JUMBO_DESCRIPTION, "Jumbo S"}, Case{orders::SEARCH_JUMBO_MATCHCODE, "", true}}) {
    SCOPED_TRACE(c.mode);
    orders::search_state().mode = c.mode;
    OrderSession s = session();
    // Relies on the three Jumbo modes having consecutive values.
    const bool jumbo = c.mode >= orders::SEARCH_JUMBO_NUMBER && c.mode <= orders::SEARCH_JUMBO_MATCHCODE;
    // A Jumbo number that matches is taken without a list. An extra Enter would reach the
    // multiplier question and shift the keys that follow.
    std::vector<int> keys = c.mode == orders::SEARCH_JUMBO_NUMBER ? std::vector<int>{} : std::vector<int>{ENTER};
    if (jumbo) keys = keys + typed("1") + std::vector<int>{ENTER};
    Script k(keys);
    const int rc = c.f7 ? orders::fill_line_from_list(s, c.typed) : orders::fill_line_from_article(s, c.typed);
    EXPECT_EQ(rc, jumbo ? orders::FILL_JUMBO : orders::FILL_DONE);
    // In the line a Jumbo carries its number with a "J" in front, so SET becomes JSET.
    EXPECT_EQ(std::string(s.doc.lines[0].article_number, 15), padded(jumbo ? "JSET" : "4711", 15));
    if (jumbo) {
      EXPECT_DOUBLE_EQ(s.jumbo_multiplier, 1.0);
    }
  }
}

TEST_F(ArticleLookup, NothingFoundBeepsAndLeavesTheLineEmpty) {
  orders::search_state().mode = orders::SEARCH_ARTICLE_MATCHCODE;
  OrderSession s = session();
  // Escape is there to leave a list or message if one opens.
  Script k({ESC});
  EXPECT_EQ(orders::fill_line_from_article(s, "NICHTDA"), orders::FILL_NOT_FOUND);
  EXPECT_EQ(s.doc.lines[0].kind, KIND_EMPTY);
  // Empty number fields are filled with blanks, not with NUL, so the first character is compared
  // with a space.
  EXPECT_EQ(s.doc.lines[0].article_number[0], ' ');
}

TEST_F(ArticleLookup, SearchModesByCommandMenuAndReset) {
  // Commands map to modes by their offset from the first one. Offset 7 is the article term, shown
  // in the menu with Alt + F8; offset 8 is outside the range and must leave the mode alone, as
  // must the command that opens the menu.
  EXPECT_TRUE(orders::take_search_mode_command(orders::LINES_SEARCH_MODE_FIRST + 7));
  EXPECT_EQ(orders::search_state().mode, orders::SEARCH_ARTICLE_TERM);
  EXPECT_FALSE(orders::take_search_mode_command(orders::LINES_SEARCH_MODE_FIRST + 8));
  EXPECT_FALSE(orders::take_search_mode_command(orders::LINES_CHOOSE_SEARCH));
  EXPECT_EQ(orders::search_state().mode, orders::SEARCH_ARTICLE_TERM);
  EXPECT_STREQ(orders::search_mode_name(orders::SEARCH_JUMBO_MATCHCODE), "Jumbo-Matchcode");

  // 9 is no valid mode; normalizing falls back to the description search.
  orders::search_state().mode = 9;
  orders::normalize_search_mode();
  EXPECT_EQ(orders::search_state().mode, orders::SEARCH_ARTICLE_DESCRIPTION);

  std::vector<std::string> shots;
  {
    // Two steps down from the entry where the menu opens lead to the group mode.
    Script k({SNAP, DOWN, DOWN, ENTER});
    EXPECT_TRUE(orders::choose_search_mode());
    shots = k.snapshots;
  }
  EXPECT_EQ(orders::search_state().mode, orders::SEARCH_ARTICLE_GROUP);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NE(shots[0].find("Artikel suchen nach: ( direkt )"), std::string::npos);
  EXPECT_NE(shots[0].find("Artikel - Begriff    (Alt + F8)"), std::string::npos);
  // Leaving the menu with Escape returns false and keeps the mode chosen before.
  Script esc({ESC});
  EXPECT_FALSE(orders::choose_search_mode());
  EXPECT_EQ(orders::search_state().mode, orders::SEARCH_ARTICLE_GROUP);
}

TEST_F(ArticleLookup, MatchcodeListStartsAtTheTermAndHandsBackTheRecord) {
  add_jumbo("BAD", {{"BOX", 1}});
  add_jumbo("KUECHE", {{"BOX", 2}});
  // pair deduces const char* for both members, so the two pairs have the same type although the
  // literals differ in length.
  for (auto [nr, mc] : {std::pair{"BAD", "SANITAER"}, std::pair{"KUECHE", "MOEBEL"}}) {
    store::LockScope lock(2);
    uint8_t rec[store::WORK_RECORD_SIZE] = {};
    std::string n = padded(nr, 15);
    ASSERT_EQ(store::read_by_fields(store::F_AJUMBO, 1, {{slots::ajumbo::NUMMER, n.data(), 15}}, rec), 0);
    std::memcpy(store::record_of(store::F_AJUMBO), rec, store::WORK_RECORD_SIZE);
    store::set_text(store::F_AJUMBO, slots::ajumbo::MATCHCODE, mc);
    ASSERT_EQ(store::rewrite_record(store::F_AJUMBO, store::record_of(store::F_AJUMBO)), 0);
  }
  // The loop leaves KUECHE in the work record. Clearing it makes sure that the number read after
  // the list was put there by the list.
  store::clear_record(store::F_AJUMBO);
  // The record carries data both ways: the start term goes in through MATCHCODE and the chosen
  // Jumbo comes back in the same record. MOEBEL sorts before "S", so the first entry offered is
  // SANITAER, which belongs to BAD.
  store::set_text(store::F_AJUMBO, slots::ajumbo::MATCHCODE, "S");
  std::vector<std::string> shots;
  {
    Script k({SNAP, ENTER});
    ASSERT_EQ(master::matchcode_list(master::MATCHCODE_JUMBOS, 3), 0);
    shots = k.snapshots;
  }
  EXPECT_EQ(store::get_text(store::F_AJUMBO, slots::ajumbo::NUMMER).substr(0, 3), "BAD");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NE(shots[0].find("Suche Jumbo - Matchcodes"), std::string::npos);
  store::set_text(store::F_AJUMBO, slots::ajumbo::MATCHCODE, "A");
  Script k({ESC});
  // A result other than 0 tells the caller that nothing was chosen.
  EXPECT_NE(master::matchcode_list(master::MATCHCODE_JUMBOS, 3), 0);
}

}  // namespace

}  // namespace orders_test
