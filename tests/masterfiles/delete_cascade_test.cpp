// Deleting master records with what belongs to them, and "N" keeping all
// but the record itself; a record or dependant another workstation holds
// stops the whole deletion, nothing of it done.
#include <algorithm>

#include "editor_fixture.h"
#include "other_instance.h"
#include "slots/aartikel.h"
#include "slots/akunden.h"
#include "slots/aliefer.h"

namespace masterfiles_test {

namespace {

// "J" or "N" and Enter, for the questions of the deletion.
std::vector<int> answer(char a) { return {a, ENTER}; }

// The stock is built so that a deletion matching too little of a key shows up: both suppliers own
// a group G1 holding an article "Rohr", and both customers have a price for article A1 of supplier
// 00001. The tests compare the keys left in the files afterwards, so a change to the stock in
// SetUp changes the expected lists and counts of nearly the whole fixture.
class DeleteCascade : public EditorTest {
 protected:
  // Leaves 2 suppliers, 3 groups, 3 articles, 2 customers, 4 prices and 4 additional texts, the
  // numbers the count() checks below rely on.
  void SetUp() override {
    EditorTest::SetUp();
    add_supplier("00001", "Meier");
    add_supplier("00002", "Schulze");
    add_group("00001", "G1", "Rohre");
    add_group("00001", "G2", "Fittings");
    add_group("00002", "G1", "Rohre");
    add_article("00001", "A1", "Rohr", "G1");
    add_article("00001", "A2", "Muffe", "G2");
    add_article("00002", "B1", "Rohr", "G1");
    add_customer(1, "Adam");
    add_customer(2, "Berg");
    add_price(customer_no(1), "00001", "A1");
    add_price(customer_no(2), "00001", "A1");
    add_price(customer_no(1), "00001", "A2");
    add_price(customer_no(1), "00002", "B1");
    // A text key is 20 characters: supplier (5) and article (15), so "00001" + "A1" needs 13
    // blanks.
    add_text(F_DIMTEXT, std::string("00001A1") + std::string(13, ' '));
    add_text(F_DIMTEXT, std::string("00002B1") + std::string(13, ' '));
    // A customer's text has "zzzzz" where the supplier would stand, then the customer number and
    // 10 blanks, again 20 characters. Such keys sort behind those of the numbered suppliers.
    add_text(F_DIMTEXT, std::string("zzzzz") + customer_no(1) + std::string(10, ' '));
    add_text(F_DIMTEXT, std::string("zzzzz") + customer_no(2) + std::string(10, ' '));
  }
  // Key slot 1 of kunpreis: customer, article, supplier.
  static std::vector<std::string> prices() {
    std::vector<std::string> out;
    for (const std::string& k : keys(F_KUNPREIS)) {
      // Cuts the 25 character key at 5 and 20. With the blanks taken out, customer 1, article A1
      // and supplier 00001 become "1/A1/00001".
      std::string s = k.substr(0, 5) + "/" + k.substr(5, 15) + "/" + k.substr(20, 5);
      s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
      out.push_back(s);
    }
    return out;
  }
  static std::vector<std::string> trimmed_keys(int file) {
    std::vector<std::string> out;
    for (std::string k : keys(file)) {
      // Removes blanks inside the key as well as at its end, so a short part moves up to the next
      // one: supplier 00001 with group G1 reads "00001G1".
      k.erase(std::remove(k.begin(), k.end(), ' '), k.end());
      out.push_back(k);
    }
    return out;
  }
  using V = std::vector<std::string>;
  // Every key of the files a deletion touches.
  static std::vector<V> everything() {
    // Holds keys without the records' other fields: a comparison of two results finds records lost
    // or added, not a changed price or name.
    std::vector<V> all;
    for (int f : {F_ALIEFER, F_WGRUPPE, F_AARTIKEL, F_KUNPREIS, F_DIMTEXT, F_AKUNDEN}) all.push_back(keys(f));
    return all;
  }
};

// The other workstation holds (lock mode 2) what step `n` names, and
// lets go of it with step 0.
int hold_there(int n) {
  (void)set_lock_mode(0);  // a constant mode cannot fail
  // Step 0 ends here, before the table is indexed with n - 1.
  if (n == 0) return 0;
  struct Held {
    int file;
    std::vector<std::pair<int, std::string>> key;
  };
  // The order of the entries must follow SUPPLIER, CUSTOMER and ARTICLE_A2 below, as step n takes
  // entry n - 1: ARTICLE_A2 = 3 reads held[2]. A step above 3 would read past the table.
  const Held held[] = {{F_ALIEFER, {{slots::aliefer::NUMMER, "00001"}}},
                       {F_AKUNDEN, {{slots::akunden::NUMMER, customer_no(1)}}},
                       {F_AARTIKEL, {{slots::aartikel::LIEFERANT, "00001"}, {slots::aartikel::ARTIKELNR, "A2"}}}};
  const Held& h = held[n - 1];
  // Starts from an empty record, so that the key is made of the fields set here and of nothing
  // left from an earlier step.
  clear_record(h.file);
  for (const auto& [slot, text] : h.key) set_text(h.file, slot, text);
  (void)set_lock_mode(2);
  uint8_t out[WORK_RECORD_SIZE];
  // The status of the read goes back through OtherInstance::run; the tests insist on 0 before they
  // start the editor, otherwise nothing would be held and the refusal would not be tested.
  return read_by_primary_key(h.file, record_of(h.file), out);
}
// Numbered from 1 because 0 is the step that lets go.
constexpr int SUPPLIER = 1, CUSTOMER = 2, ARTICLE_A2 = 3;

// Runs once for a supplier and once for a customer, with a fresh second process for either case.
TEST_F(DeleteCascade, ARecordHeldElsewhereIsNotDeletedNorAnythingOfItAndStaysOnScreen) {
  struct Case {
    int file;
    int held;
    const char* number;
    const char* name;
  } cases[] = {{F_ALIEFER, SUPPLIER, "00001", "Meier"}, {F_AKUNDEN, CUSTOMER, "1", "Adam"}};
  current_supplier_is("00001");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken while the file set is still open; it has to be closed next, because the other process
    // must be started with this one's set closed.
    std::vector<V> before = everything();
    ASSERT_EQ(close_file_set(), 0);
    OtherInstance other(hold_there);
    ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);
    ASSERT_EQ(other.run(c.held), 0);
    // Refused before the question about the articles.
    auto shots = edit(c.file, master::MODE_DELETE,
                      typed(c.number) + std::vector<int>{ENTER} + answer('J') + std::vector<int>{SNAP, ENTER, SNAP, ESC});
    // The other process ends before the keys are compared; status 0 also tells that it could open
    // and close its file set.
    EXPECT_EQ(other.finish(), 0);
    ASSERT_GE(shots.size(), 2u);
    EXPECT_NE(shots[0].find("Datensatz wird  benutzt !"), std::string::npos) << shots[0];
    EXPECT_NE(shots[1].find(c.name), std::string::npos) << "the record stays on screen\n" << shots[1];
    EXPECT_EQ(everything(), before);
  }
}

// The lock sits on A2, the supplier's second article, so the deletion is stopped after part of the
// work has been done and has to be taken back.
TEST_F(DeleteCascade, ADependantHeldElsewhereUndoesTheWholeDeletionAndEnterTriesAgain) {
  current_supplier_is("00001");
  std::vector<V> before = everything();
  ASSERT_EQ(close_file_set(), 0);
  OtherInstance other(hold_there);
  ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);
  ASSERT_EQ(other.run(ARTICLE_A2), 0);
  std::vector<V> after_failure;
  // The first SNAP catches the message, Enter dismisses it and the second SNAP shows the form
  // again. The next Enter goes out without typing the number anew, since the supplier is still in
  // the form, and both questions are answered once more.
  Script s(typed("00001") + std::vector<int>{ENTER} + answer('J') + answer('J') + std::vector<int>{SNAP, ENTER, SNAP} +
               std::vector<int>{ENTER} + answer('J') + answer('J') + std::vector<int>{ESC},
           [&] {
             // Runs at the second SNAP, between the failed attempt and the repeated one: the one
             // moment at which the undone state can be recorded and the article freed before the
             // remaining keys are played.
             if (s.snapshots.size() == 2) {
               after_failure = everything();
               EXPECT_EQ(other.run(0), 0);  // the other workstation lets go of the article
             }
           });
  // Called directly instead of through edit(), which builds a Script of its own without such a
  // callback.
  master::edit_master_file(F_ALIEFER, 0, master::MODE_DELETE);
  EXPECT_EQ(other.finish(), 0);
  ASSERT_EQ(s.snapshots.size(), 2u);
  EXPECT_NE(s.snapshots[0].find("Datensatz wird  benutzt !"), std::string::npos) << s.snapshots[0];
  EXPECT_NE(s.snapshots[1].find("Meier"), std::string::npos) << s.snapshots[1];
  EXPECT_EQ(after_failure, before) << "groups, the first article and its prices came back";
  // Tried again once the article is free: all of it goes.
  EXPECT_EQ(trimmed_keys(F_ALIEFER), V{"00002"});
  EXPECT_EQ(trimmed_keys(F_WGRUPPE), V{"00002G1"});
  EXPECT_EQ(trimmed_keys(F_AARTIKEL), V{"00002B1"});
  EXPECT_EQ(prices(), V{"1/B1/00002"});
  // The extra parentheses keep the preprocessor from splitting the braced list at its commas into
  // several macro arguments.
  EXPECT_EQ(trimmed_keys(F_DIMTEXT), (V{"00002B1", "zzzzz1", "zzzzz2"}));
}

// The SNAP stands between the two answers to catch the second question. Supplier 00002 has to keep
// its own G1, and the customers' texts stay although prices of both customers go.
TEST_F(DeleteCascade, SupplierWithItsArticlesTakesGroupsArticlesPricesAndTexts) {
  current_supplier_is("00001");
  auto shots = edit(F_ALIEFER, master::MODE_DELETE,
                    typed("00001") + std::vector<int>{ENTER} + answer('J') + std::vector<int>{SNAP} + answer('J') +
                        std::vector<int>{ESC});
  EXPECT_NE(shots[0].find("dazugehörige Artikel auch löschen  (J/N) : "), std::string::npos) << shots[0];
  EXPECT_EQ(trimmed_keys(F_ALIEFER), V{"00002"});
  EXPECT_EQ(trimmed_keys(F_WGRUPPE), V{"00002G1"});
  EXPECT_EQ(trimmed_keys(F_AARTIKEL), V{"00002B1"});
  EXPECT_EQ(prices(), (V{"1/B1/00002"}));
  EXPECT_EQ(trimmed_keys(F_DIMTEXT), (V{"00002B1", "zzzzz1", "zzzzz2"}));
}

// The second question answered "N": groups, articles and prices keep their full counts, those of
// the deleted supplier included.
TEST_F(DeleteCascade, SupplierWithoutItsArticlesDeletesOnlyTheSupplier) {
  edit(F_ALIEFER, master::MODE_DELETE, typed("00001") + std::vector<int>{ENTER} + answer('J') + answer('N') +
                                           std::vector<int>{ESC});
  EXPECT_EQ(trimmed_keys(F_ALIEFER), V{"00002"});
  EXPECT_EQ(count(F_WGRUPPE), 3);
  EXPECT_EQ(count(F_AARTIKEL), 3);
  EXPECT_EQ(count(F_KUNPREIS), 4);
}

TEST_F(DeleteCascade, NoToTheFirstQuestionDeletesNothing) {
  edit(F_AKUNDEN, master::MODE_DELETE, std::vector<int>{'1', ENTER} + answer('N') + std::vector<int>{ESC});
  EXPECT_EQ(count(F_AKUNDEN), 2);
  EXPECT_EQ(count(F_KUNPREIS), 4);
}

// A customer is deleted after a single question. Customer 1 has three of the four prices, spread
// over both suppliers, so just "2/A1/00001" may remain.
TEST_F(DeleteCascade, CustomerTakesItsPricesAndItsAdditionalText) {
  edit(F_AKUNDEN, master::MODE_DELETE, std::vector<int>{'1', ENTER} + answer('J') + std::vector<int>{ESC});
  EXPECT_EQ(count(F_AKUNDEN), 1);
  EXPECT_EQ(prices(), (V{"2/A1/00001"}));
  EXPECT_EQ(trimmed_keys(F_DIMTEXT), (V{"00001A1", "00002B1", "zzzzz2"}));
}

// The article number alone is typed; the supplier part of the key comes from the current supplier.
// The prices of both customers for A1 go, two of the four.
TEST_F(DeleteCascade, ArticleTakesItsPricesAndItsAdditionalText) {
  current_supplier_is("00001");
  edit(F_AARTIKEL, master::MODE_DELETE, typed("A1") + std::vector<int>{ENTER} + answer('J') + std::vector<int>{ESC});
  EXPECT_EQ(trimmed_keys(F_AARTIKEL), (V{"00001A2", "00002B1"}));
  EXPECT_EQ(prices(), (V{"1/A2/00001", "1/B1/00002"}));
  EXPECT_EQ(trimmed_keys(F_DIMTEXT), (V{"00002B1", "zzzzz1", "zzzzz2"}));
}

// Of supplier 00001 just A1 is in G1. It goes with its two prices, while A2 in G2 and B1 in the
// other supplier's G1 stay.
TEST_F(DeleteCascade, ProductGroupWithItsArticlesKeepsOtherGroupsAndSuppliers) {
  current_supplier_is("00001");
  edit(F_WGRUPPE, master::MODE_DELETE, typed("G1") + std::vector<int>{ENTER} + answer('J') + answer('J') +
                                           std::vector<int>{ESC});
  EXPECT_EQ(trimmed_keys(F_WGRUPPE), (V{"00001G2", "00002G1"}));
  EXPECT_EQ(trimmed_keys(F_AARTIKEL), (V{"00001A2", "00002B1"}));
  EXPECT_EQ(prices(), (V{"1/A2/00001", "1/B1/00002"}));
}

// With "N" the article A1 stays in the file although its group record is gone, hence still 3
// articles.
TEST_F(DeleteCascade, ProductGroupAloneKeepsItsArticles) {
  current_supplier_is("00001");
  edit(F_WGRUPPE, master::MODE_DELETE, typed("G1") + std::vector<int>{ENTER} + answer('J') + answer('N') +
                                           std::vector<int>{ESC});
  EXPECT_EQ(trimmed_keys(F_WGRUPPE), (V{"00001G2", "00002G1"}));
  EXPECT_EQ(count(F_AARTIKEL), 3);
}

}  // namespace

}  // namespace masterfiles_test
