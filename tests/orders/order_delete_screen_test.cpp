// "Aufträge/Angebote löschen" on the headless screen: a quotation goes
// after one question; an invoiced document is asked for a second time,
// naming its state, and stays when that answer is no.
#include "orders/order_delete_screen.h"

#include "orders_fixture.h"
#include "slots/aufdat.h"

namespace orders_test {

namespace {

namespace A = slots::aufdat;

class OrderDeleteScreen : public OrdersTest {
 protected:
  static void store_order(const char* number, char state) {
    OrderDocument d = document(number, {article_line("KABEL", 1)});
    ASSERT_EQ(documents::save_order(d), 0);
    store::LockScope lock(2);
    uint8_t rec[store::WORK_RECORD_SIZE] = {};
    ASSERT_EQ(store::read_by_fields(store::F_AUFDAT, 1, {{A::AUFTRAGSNR, number, 6}}, rec), 0);
    std::memcpy(store::record_of(store::F_AUFDAT), rec, store::WORK_RECORD_SIZE);
    store::set_text(store::F_AUFDAT, A::STATUS, std::string(1, state));
    ASSERT_EQ(store::rewrite_record(store::F_AUFDAT, store::record_of(store::F_AUFDAT)), 0);
  }
  static bool stored(const char* number) {
    uint8_t rec[store::WORK_RECORD_SIZE];
    return store::read_by_fields(store::F_AUFDAT, 1, {{A::AUFTRAGSNR, number, 6}}, rec) == 0;
  }
  static std::vector<std::string> run(std::vector<int> keys) {
    Script s(std::move(keys));
    orders::delete_orders();
    EXPECT_EQ(ui::window_depth(), 0);
    return s.snapshots;
  }
};

TEST_F(OrderDeleteScreen, AnInvoicedDocumentIsAskedTwiceNamingItsState) {
  store_order("000010", 'A');
  store_order("000011", 'R');
  store_order("000012", 'S');
  // The quotation: one question.
  auto shots = run(typed("000010") + std::vector<int>{ENTER, SNAP, 'J', ENTER, ESC});
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NE(shots[0].find("Auftrag/Rechnung wirklich löschen (J/N) :"), std::string::npos) << shots[0];
  EXPECT_FALSE(stored("000010"));
  // The invoice: "N" to the second question keeps it ...
  shots = run(typed("000011") + std::vector<int>{ENTER, 'J', ENTER, SNAP, 'N', ENTER, ESC});
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NE(shots[0].find("Beleg ist Rechnung (Status R) ! Trotzdem löschen (J/N) :"), std::string::npos)
      << shots[0];
  EXPECT_TRUE(stored("000011"));
  // ... "J" deletes it; a cancellation likewise.
  run(typed("000011") + std::vector<int>{ENTER, 'J', ENTER, 'J', ENTER, ESC});
  EXPECT_FALSE(stored("000011"));
  run(typed("000012") + std::vector<int>{ENTER, 'J', ENTER, 'J', ENTER, ESC});
  EXPECT_FALSE(stored("000012"));
}

}  // namespace

}  // namespace orders_test
