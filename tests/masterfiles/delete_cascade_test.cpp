// Deleting master records with what belongs to them, and "N" keeping all
// but the record itself.
#include <algorithm>

#include "editor_fixture.h"

namespace masterfiles_test {

namespace {

// "J" or "N" and Enter, for the questions of the deletion.
std::vector<int> answer(char a) { return {a, ENTER}; }

class DeleteCascade : public EditorTest {
 protected:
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
    add_text(F_DIMTEXT, std::string("00001A1") + std::string(13, ' '));
    add_text(F_DIMTEXT, std::string("00002B1") + std::string(13, ' '));
    add_text(F_DIMTEXT, std::string("zzzzz") + customer_no(1) + std::string(10, ' '));
    add_text(F_DIMTEXT, std::string("zzzzz") + customer_no(2) + std::string(10, ' '));
  }
  // Key slot 1 of kunpreis: customer, article, supplier.
  static std::vector<std::string> prices() {
    std::vector<std::string> out;
    for (const std::string& k : keys(F_KUNPREIS)) {
      std::string s = k.substr(0, 5) + "/" + k.substr(5, 15) + "/" + k.substr(20, 5);
      s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
      out.push_back(s);
    }
    return out;
  }
  static std::vector<std::string> trimmed_keys(int file) {
    std::vector<std::string> out;
    for (std::string k : keys(file)) {
      k.erase(std::remove(k.begin(), k.end(), ' '), k.end());
      out.push_back(k);
    }
    return out;
  }
  using V = std::vector<std::string>;
};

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

TEST_F(DeleteCascade, CustomerTakesItsPricesAndItsAdditionalText) {
  edit(F_AKUNDEN, master::MODE_DELETE, std::vector<int>{'1', ENTER} + answer('J') + std::vector<int>{ESC});
  EXPECT_EQ(count(F_AKUNDEN), 1);
  EXPECT_EQ(prices(), (V{"2/A1/00001"}));
  EXPECT_EQ(trimmed_keys(F_DIMTEXT), (V{"00001A1", "00002B1", "zzzzz2"}));
}

TEST_F(DeleteCascade, ArticleTakesItsPricesAndItsAdditionalText) {
  current_supplier_is("00001");
  edit(F_AARTIKEL, master::MODE_DELETE, typed("A1") + std::vector<int>{ENTER} + answer('J') + std::vector<int>{ESC});
  EXPECT_EQ(trimmed_keys(F_AARTIKEL), (V{"00001A2", "00002B1"}));
  EXPECT_EQ(prices(), (V{"1/A2/00001", "1/B1/00002"}));
  EXPECT_EQ(trimmed_keys(F_DIMTEXT), (V{"00002B1", "zzzzz1", "zzzzz2"}));
}

TEST_F(DeleteCascade, ProductGroupWithItsArticlesKeepsOtherGroupsAndSuppliers) {
  current_supplier_is("00001");
  edit(F_WGRUPPE, master::MODE_DELETE, typed("G1") + std::vector<int>{ENTER} + answer('J') + answer('J') +
                                           std::vector<int>{ESC});
  EXPECT_EQ(trimmed_keys(F_WGRUPPE), (V{"00001G2", "00002G1"}));
  EXPECT_EQ(trimmed_keys(F_AARTIKEL), (V{"00001A2", "00002B1"}));
  EXPECT_EQ(prices(), (V{"1/A2/00001", "1/B1/00002"}));
}

TEST_F(DeleteCascade, ProductGroupAloneKeepsItsArticles) {
  current_supplier_is("00001");
  edit(F_WGRUPPE, master::MODE_DELETE, typed("G1") + std::vector<int>{ENTER} + answer('J') + answer('N') +
                                           std::vector<int>{ESC});
  EXPECT_EQ(trimmed_keys(F_WGRUPPE), (V{"00001G2", "00002G1"}));
  EXPECT_EQ(count(F_AARTIKEL), 3);
}

}  // namespace

}  // namespace masterfiles_test
