// The lines editor on the headless screen: the keys and menu items give
// their commands, a line that is not completed cannot be left downwards,
// typed quantities and unit prices re-price the line and show on its row
// and in the figures panel, the commands move, page, append and delete,
// the long texts window edits the blocks, and a line filled after an
// "ALT " line becomes an alternative position.
#include "orders/lines_editor.h"

#include "orders/article_lookup.h"
#include "orders/lines_commands.h"
#include "orders/lines_screen.h"
#include "orders/long_texts.h"
#include "orders_fixture.h"
#include "platform/sound.h"
#include "shell/status_line.h"
#include "slots/aufjum.h"

namespace orders_test {

namespace {

using orders::OrderSession;

constexpr int F8 = ext(platform::SCAN_F8);
// The scan codes of Alt with the function keys follow one another, so Alt+F3 lies two after
// Alt+F1.
constexpr int ALT_F3 = ext(platform::SCAN_ALT_F1 + 2);
constexpr int LINE_ROW = orders::FIRST_LINE_ROW;

// The editor and the commands are tested as two halves: edit_order_lines reads keys, changes the
// fields of the current line and returns a command without carrying it out, while
// run_lines_command carries a command out on the session. The session holds the current line, the
// first line shown and the column between calls.
class LinesEditor : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    orders::reset_search_state();
    // The count of beeps is kept outside the tests, so it starts from zero here; the tests use it
    // to see that a key was refused.
    platform::reset_beep_count();
  }
  // The search mode and the status line outlive a test as well, and some tests change them.
  void TearDown() override {
    orders::reset_search_state();
    shell::reset_status_line();
    OrdersTest::TearDown();
  }
  // A line whose two price parts are given directly, in mode 'Z', the mode a typed unit price
  // leaves behind.
  static OrderLine priced(const char* number, float q, float material, float labour, int16_t kind = KIND_ITEM) {
    OrderLine l = article_line(number, q, kind);
    l.material_price = material;
    l.labour_price = labour;
    l.price_mode = 'Z';
    return l;
  }
  static OrderSession session(std::vector<OrderLine> lines) {
    OrderSession s;
    s.doc = document("000700", std::move(lines));
    (void)renumber_lines(s.doc);
    return s;
  }
  // Keys that take the n-th item of a menu opened on its first, counted from 1; item(6) is five
  // times Down and Enter. n must be at least 1, as n - 1 is the length of the vector.
  static std::vector<int> item(int n) {
    std::vector<int> k(size_t(n - 1), DOWN);
    k.push_back(ENTER);
    return k;
  }
  // Runs the editor until a key yields a command and returns that command. The session keeps the
  // column it ended on, so a second run goes on from there unless the test sets another.
  int run(OrderSession& s, std::vector<int> keys, std::vector<std::string>* shots = nullptr) {
    Script script(std::move(keys));
    int command = orders::edit_order_lines(s, 1);
    EXPECT_EQ(ui::window_depth(), 0);
    if (shots) *shots = script.snapshots;
    return command;
  }
};

// All cases start on the second of two completed lines. Completed matters for Down, which an open
// line refuses. The four Enters pass text, quantity, unit price and position, and the last one
// leaves the line like Down.
TEST_F(LinesEditor, KeysAndMenuItemsGiveTheirCommands) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    int command;
  } cases[] = {
      {"Down", {DOWN}, orders::LINES_NEXT},
      {"F3", {F3}, orders::LINES_DELETE},
      {"F4", {F4}, orders::LINES_INSERT},
      {"F1", {F1}, orders::LINES_LOAD_OTHER},
      {"ESC answered N, then J", {ESC, 'N', ENTER, ESC, 'J', ENTER}, orders::LINES_LEAVE},
      {"Home", {HOME}, orders::LINES_FIRST_PAGE},
      {"End", {END}, orders::LINES_LAST_LINE},
      {"PgDn", {PGDN}, orders::LINES_PAGE_DOWN},
      {"PgUp", {PGUP}, orders::LINES_PAGE_UP},
      {"F8", {F8}, orders::LINES_CALCULATE},
      {"Alt+F3", {ALT_F3}, orders::LINES_SEARCH_MODE_FIRST + 2},
      {"Langtexte bearbeiten", std::vector<int>{F9} + item(6), orders::LINES_LONG_TEXTS},
      {"Zum Auftragskopf", std::vector<int>{F9} + item(7), orders::LINES_TO_HEADER},
      {"Auftragszeilen einkopieren", std::vector<int>{F9} + item(9), orders::LINES_COPY_LINES},
      {"Suche umschalten", std::vector<int>{F9} + item(10), orders::LINES_CHOOSE_SEARCH},
      {"kalkulieren", std::vector<int>{F9} + item(11), orders::LINES_CALCULATE},
      {"Enter through the columns of a completed line", {ENTER, ENTER, ENTER, ENTER}, orders::LINES_NEXT},
  };
  for (const Case& c : cases) {
    // A new session for each case, since keys such as Enter also change its column.
    OrderSession s = session({priced("PIPE", 2, 10, 5), priced("CABLE", 1, 1, 1)});
    s.current = 1;
    EXPECT_EQ(run(s, c.keys), c.command) << c.what;
    EXPECT_EQ(s.current, 1u) << c.what << ": the editor itself does not move";
  }
}

// Down, F4 and Up are refused with a beep and the editor goes on reading; F1 then ends the run, so
// an open line does not hold back that command.
TEST_F(LinesEditor, AnIncompleteLineIsNotLeftDownwardsNorInsertedBefore) {
  OrderLine open = priced("PIPE", 0, 10, 5);
  open.completed = 0;
  OrderSession s = session({open});
  EXPECT_EQ(run(s, {DOWN, F4, UP, F1}), orders::LINES_LOAD_OTHER);
  EXPECT_EQ(platform::beep_count(), 3) << "Down, F4, and Up on the first line";
  // Typing its quantity (0 included) completes it.
  s.column = 1;
  EXPECT_EQ(run(s, typed("0") + std::vector<int>{ENTER, DOWN}), orders::LINES_NEXT);
  EXPECT_EQ(s.doc.lines[0].completed, 1);
}

TEST_F(LinesEditor, TypedQuantityRepricesAndShows) {
  OrderLine l = article_line("PIPE", 1);
  l.prices[0] = 10;
  l.prices[1] = 12;
  // Sale price 1 is the base: 12 plus the 50 % surcharge gives 18, times 4 is 72. The cost comes
  // from the purchase price, 4 x 10 = 40.
  l.price_index = 1;
  l.completed = 0;
  OrderSession s = session({l});
  // No title stands above the line, so the values of title 0 apply.
  s.doc.header.titles[0].material_surcharge = 50;
  s.column = 1;
  std::vector<std::string> shots;
  EXPECT_EQ(run(s, typed("4") + std::vector<int>{ENTER, SNAP, F1}, &shots), orders::LINES_LOAD_OTHER);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_FLOAT_EQ(s.doc.lines[0].quantity, 4.0f);
  EXPECT_FLOAT_EQ(s.doc.lines[0].material_price, 18.0f) << "sale price 1 with 50 %";
  EXPECT_EQ(s.doc.lines[0].completed, 1);
  EXPECT_TRUE(s.doc.header.changed);
  EXPECT_EQ(cells(shots[0], LINE_ROW, 51, 8), "    4.00");
  EXPECT_EQ(cells(shots[0], LINE_ROW, 60, 9), "    18.00");
  EXPECT_EQ(cells(shots[0], LINE_ROW, 70, 9), "    72.00");
  EXPECT_EQ(cells(shots[0], 2, 10, 9), "    72.00") << "material sales in the figures";
  EXPECT_EQ(cells(shots[0], 2, 24, 9), "    40.00") << "material cost";
  EXPECT_EQ(s.column, 2) << "Enter went on to the unit price";
}

// The split of 30 to 10 is kept for the typed 100. With quantity 2 the row shows an amount of
// 200.00 and the figures 2 x 25 = 50.00 of labour.
TEST_F(LinesEditor, UnitPriceTypedOnA30And10LineGives75And25) {
  OrderSession s = session({priced("PIPE", 2, 30, 10)});
  s.column = 2;
  std::vector<std::string> shots;
  EXPECT_EQ(run(s, typed("100") + std::vector<int>{ENTER, SNAP, F1}, &shots), orders::LINES_LOAD_OTHER);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_FLOAT_EQ(s.doc.lines[0].material_price, 75.0f);
  EXPECT_FLOAT_EQ(s.doc.lines[0].labour_price, 25.0f);
  EXPECT_EQ(s.doc.lines[0].price_mode, 'Z');
  EXPECT_EQ(cells(shots[0], LINE_ROW, 60, 9), "   100.00");
  EXPECT_EQ(cells(shots[0], LINE_ROW, 70, 9), "   200.00");
  EXPECT_EQ(cells(shots[0], 3, 10, 9), "    50.00") << "labour sales";
}

TEST_F(LinesEditor, ThePositionTextIsTypedByHand) {
  OrderSession s = session({priced("PIPE", 2, 30, 10)});
  // Set after the session has been numbered; in mode '0' the typed text stands as the position.
  s.doc.header.numbering_mode = '0';
  s.column = 3;
  // Column 3 is the last one, so Enter gives the command for the next line. The text is filled
  // with blanks to its 7 places.
  EXPECT_EQ(run(s, std::vector<int>{F2} + typed("A-1") + std::vector<int>{ENTER}), orders::LINES_NEXT);
  EXPECT_EQ(std::string(s.doc.lines[0].position_text, 7), "A-1    ");
}

TEST_F(LinesEditor, ScreenShowsOrderSearchModeRowsAndScrolls) {
  std::vector<OrderLine> lines;
  for (int i = 0; i < 20; ++i) lines.push_back(priced(("L" + std::to_string(i)).c_str(), 1, 1, 0));
  OrderSession s = session(lines);
  s.current = 15;
  std::vector<std::string> shots;
  run(s, {SNAP, F1}, &shots);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(cells(shots[0], 0, 32, 7), "00/0700");
  EXPECT_EQ(cells(shots[0], 5, 12, 18), "Artikelbezeichnung");
  EXPECT_EQ(s.top, 2u) << "the current line stays above the last row";
  EXPECT_EQ(cells(shots[0], LINE_ROW + 13, 1, 7), "0016   ");
  EXPECT_EQ(cells(shots[0], LINE_ROW + 13, 9, 3), "L15");
  EXPECT_EQ(cells(shots[0], 3, 66, 4), "  16") << "the line's place in the figures";
}

// A page is 14 lines: 0, 14, 28, then 30 instead of 42, and back to 16. A refused command is told
// apart from one that is not for the lines at all, so that the caller can deal with the latter.
TEST_F(LinesEditor, CommandsMovePageAppendAndRefuse) {
  std::vector<OrderLine> lines;
  for (int i = 0; i < 30; ++i) lines.push_back(priced("L", 1, 1, 0));
  OrderSession s = session(lines);  // 31 lines with the empty one
  using orders::run_lines_command;
  EXPECT_EQ(run_lines_command(s, orders::LINES_PREVIOUS), orders::COMMAND_REFUSED);
  EXPECT_EQ(run_lines_command(s, orders::LINES_PAGE_DOWN), orders::COMMAND_DONE);
  EXPECT_EQ(s.current, 14u);
  EXPECT_EQ(run_lines_command(s, orders::LINES_PAGE_DOWN), orders::COMMAND_DONE);
  EXPECT_EQ(run_lines_command(s, orders::LINES_PAGE_DOWN), orders::COMMAND_DONE);
  EXPECT_EQ(s.current, 30u) << "no further than the last line";
  EXPECT_EQ(run_lines_command(s, orders::LINES_PAGE_UP), orders::COMMAND_DONE);
  EXPECT_EQ(s.current, 16u);
  EXPECT_EQ(run_lines_command(s, orders::LINES_FIRST_PAGE), orders::COMMAND_DONE);
  EXPECT_EQ(s.current, 0u);
  EXPECT_EQ(s.top, 0u);
  EXPECT_EQ(run_lines_command(s, orders::LINES_LAST_LINE), orders::COMMAND_DONE);
  EXPECT_EQ(s.current, 30u);
  EXPECT_EQ(run_lines_command(s, orders::LINES_NEXT), orders::COMMAND_REFUSED) << "the empty line is not completed";
  EXPECT_EQ(run_lines_command(s, orders::LINES_DELETE), orders::COMMAND_REFUSED) << "the last line stays";
  EXPECT_EQ(run_lines_command(s, orders::LINES_PREVIOUS), orders::COMMAND_DONE);
  EXPECT_EQ(run_lines_command(s, orders::LINES_INSERT), orders::COMMAND_DONE);
  EXPECT_EQ(s.doc.lines.size(), 32u);
  EXPECT_EQ(s.doc.lines[29].kind, KIND_EMPTY);
  // The search modes have consecutive commands; the fifth is the search by Jumbo number.
  EXPECT_EQ(run_lines_command(s, orders::LINES_SEARCH_MODE_FIRST + 4), orders::COMMAND_DONE);
  EXPECT_EQ(orders::search_state().mode, orders::SEARCH_JUMBO_NUMBER);
  EXPECT_EQ(run_lines_command(s, orders::LINES_SAVE), orders::COMMAND_NOT_LINES);
  // Appending after a completed last line.
  OrderSession one = session({priced("A", 1, 1, 0)});
  // Takes away the trailing empty line, so that the last line is a completed one. Next then
  // appends an empty line and moves onto it instead of refusing.
  one.doc.lines.pop_back();
  EXPECT_EQ(run_lines_command(one, orders::LINES_NEXT), orders::COMMAND_DONE);
  EXPECT_EQ(one.doc.lines.size(), 2u);
  EXPECT_EQ(one.current, 1u);
}

// The composition belongs to the line through order number, Jumbo number and record number, so the
// stored record must carry the same 1 as the line's jumbo_record for the deletion to find it.
TEST_F(LinesEditor, DeletingAJumboLineRemovesItsComposition) {
  add(store::F_AUFJUM, {{{slots::aufjum::AUFTRAGSNR, "000700"}, {slots::aufjum::JUMBONR, padded("JB1", 14)}}, {}});
  {
    // The record number is an int16 field.
    store::LockScope lock(2);
    uint8_t rec[store::WORK_RECORD_SIZE] = {};
    ASSERT_EQ(store::read_first(store::key_number(store::F_AUFJUM, 1), rec), 0);
    // The fields are set in the file's record buffer, so the record read goes there first, gets
    // its number and is written back, all while the lock is held.
    std::memcpy(store::record_of(store::F_AUFJUM), rec, store::WORK_RECORD_SIZE);
    store::set_int16(store::F_AUFJUM, slots::aufjum::SATZNR, 1);
    ASSERT_EQ(store::rewrite_record(store::F_AUFJUM, store::record_of(store::F_AUFJUM)), 0);
  }
  // The Jumbo's number is JB1; the first 'J' marks the line as a Jumbo line.
  OrderLine jumbo = priced("JJB1", 1, 5, 5);
  jumbo.jumbo_record = 1;
  OrderSession s = session({jumbo, priced("B", 1, 1, 0)});
  ASSERT_EQ(count_records(store::F_AUFJUM), 1);
  EXPECT_EQ(orders::run_lines_command(s, orders::LINES_DELETE), orders::COMMAND_DONE);
  EXPECT_EQ(count_records(store::F_AUFJUM), 0);
  EXPECT_EQ(std::string(s.doc.lines[0].article_number, 1), "B");
}

// F3 is refused on the first block, as a line keeps at least that one. F4 then adds a block, which
// becomes the second of the CABLE line and pushes the mark of the last text line down from row 6.
TEST_F(LinesEditor, LongTextsInsertTypeAndRefuseDeletingFirstBlocks) {
  OrderSession s = session({priced("PIPE", 1, 1, 0), priced("CABLE", 1, 1, 0)});
  s.current = 1;
  std::vector<std::string> shots;
  {
    Script script(std::vector<int>{SNAP, F3, F4} + typed("Mehr Text") + std::vector<int>{ENTER, SNAP, ESC});
    orders::edit_long_texts(s);
    shots = script.snapshots;
  }
  EXPECT_EQ(ui::window_depth(), 0);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(platform::beep_count(), 1) << "F3 on a line's first block";
  ASSERT_EQ(s.doc.lines[1].texts.size(), 2u);
  EXPECT_EQ(std::string(s.doc.lines[1].texts[1].text, 9), "Mehr Text");
  EXPECT_TRUE(s.doc.header.changed);
  // Window at row 2: blocks from interior row 2 (screen row 5), text at 25.
  EXPECT_EQ(cells(shots[0], 5, 25, 5), "CABLE");
  EXPECT_EQ(cells(shots[0], 5, 9, 5), "CABLE") << "the article number of a first block";
  EXPECT_EQ(cells(shots[0], 6, 25, 18), ">>Letzte Textzeile");
  EXPECT_EQ(cells(shots[1], 6, 25, 9), "Mehr Text");
  // The block can go again, the last block of the chain never.
  EXPECT_EQ(orders::delete_text_block(s.doc, 1, 1), 0);
  EXPECT_EQ(orders::delete_text_block(s.doc, 2, 0), -1);
  EXPECT_EQ(orders::insert_text_block(s.doc, 2, 0), -1);
}

// Filling a line looks at the line before it: after ALT the labour line becomes 3 + 10 = 13, while
// the text keeps its kind.
TEST_F(LinesEditor, ALineFilledAfterAnAltLineIsAnAlternative) {
  add_article({"ALT1", "ALT "});
  add_article({"LOHN1", "LOHN", 0, 0, 30});
  add_article({"TEXT1", "TEXT"});
  shell::connect_supplier_status();
  // The article lookup works on the current supplier's articles, so one must be set before the
  // editor fills a line; TearDown undoes the connected status line.
  shell::set_current_supplier(SUPPLIER);
  struct Case {
    const char* article;
    int16_t kind;
  } cases[] = {{"LOHN1", KIND_LABOUR + KIND_ALTERNATIVE_OFFSET}, {"TEXT1", KIND_TEXT}};
  for (const Case& c : cases) {
    OrderLine alt = article_line("ALT1", 0, KIND_ALT);
    OrderSession s = session({alt});
    s.current = 1;
    // In this mode the typed text is searched as an article number. The first Enter opens the
    // list, the second takes the article.
    orders::search_state().mode = orders::SEARCH_ARTICLE_NUMBER;
    std::vector<std::string> shots;
    // The article number opens the list at the typed prefix; Enter takes it.
    run(s, typed(c.article) + std::vector<int>{ENTER, ENTER, SNAP, F1}, &shots);
    ASSERT_EQ(s.doc.lines[1].kind, c.kind) << c.article;
    ASSERT_EQ(shots.size(), 1u);
    if (c.kind != KIND_TEXT) {
      EXPECT_EQ(cells(shots[0], LINE_ROW + 1, 70, 9), "   E. P. ");
    }
    // Deleting the ALT line gives back the LOHN line; the text stays 20.
    s.current = 0;
    // The line filled by the editor moves to index 0, and the labour line goes from 13 back to 3.
    ASSERT_EQ(orders::run_lines_command(s, orders::LINES_DELETE), orders::COMMAND_DONE);
    EXPECT_EQ(s.doc.lines[0].kind, c.kind == KIND_TEXT ? KIND_TEXT : KIND_LABOUR) << c.article;
  }
}

}  // namespace

}  // namespace orders_test
