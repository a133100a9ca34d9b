// The invoice run killed at random instants and run by two workstations
// at once: every invoice is recorded whole or not at all, numbers are
// consecutive and never given twice.
#include <random>
#include <set>

#include "../store_engine/process.h"
#include "invoicing/invoice_kinds.h"
#include "invoicing/invoice_numbers.h"
#include "invoicing_fixture.h"

namespace invoicing_test {

namespace {

using namespace invoicing;

constexpr int ORDERS = 400;

std::string number_of(int i) {
  char n[8];
  std::snprintf(n, sizeof n, "%06d", i);
  return n;
}

// Loads order i, gives it its number and records its invoice: net 10.00,
// one ROHR-15 from stock.
int invoice(int i) {
  calc::OrderDocument d;
  if (documents::load_order(d, number_of(i).c_str()) != 0) return 1;
  if (give_invoice_number(d.header, "05.05.90") != 0) return 2;
  invoicing::StockLine s;
  calc::fill_text(s.article_number, 15, "ROHR-15");
  std::memcpy(s.supplier_number, "00001", 5);
  s.quantity = 1;
  s.total = 10;
  PrintedDocument p{KIND_INVOICE, totals(10, 1.60), {s}};
  RecordingNotes notes;
  return record_printed_document(d.header, p, d.header.reference_date2, "05.05.90", notes) == 0 ? 0 : 3;
}

int invoicer(const fx::Pipe& out, int from, int to) {
  if (store::open_file_set("AUFTRAG.CTP") != 0) return 10;
  for (int i = from; i < to; ++i) {
    if (int rc = invoice(i)) return rc;
    out.put(i);
  }
  return 0;
}

class Processes : public InvoicingTest {
 protected:
  void SetUp() override {
    InvoicingTest::SetUp();
    add_customer("  100", "Bauer");
    add_article("00001", "ROHR-15", "    ", 10.0, 1000);
    set_invoice_counter("000500");
  }
  void make_orders(int n) {
    for (int i = 1; i <= n; ++i) (void)order(number_of(i).c_str(), "  100", "Bauer");
  }

  struct Books {
    int numbered = 0, recorded = 0;
    std::set<int> numbers;
    bool recorded_without_number = false, receivables_match = true;
  };
  Books books(int n) {
    Books b;
    for (int i = 1; i <= n; ++i) {
      OrderFacts f = order_facts(number_of(i).c_str());
      const bool numbered = f.invoice_number[0] != ' ';
      if (numbered) {
        ++b.numbered;
        b.numbers.insert(std::atoi(f.invoice_number.c_str()));
      }
      if (f.status == 'R') {
        ++b.recorded;
        if (!numbered) b.recorded_without_number = true;
      }
      if (numbered && receivable(f.invoice_number).found != (f.status == 'R')) b.receivables_match = false;
    }
    return b;
  }
};

TEST_F(Processes, KilledWhileRecordingEveryInvoiceIsWholeOrAbsentAndNoNumberIsLost) {
  make_orders(ORDERS);
  ASSERT_EQ(store::close_file_set(), 0);
  std::mt19937 rng(4711);
  int from = 1, kills = 0;
  for (int round = 0; round < 40 && from <= ORDERS; ++round) {
    SCOPED_TRACE(round);
    fx::Pipe pipe;
    pid_t child = fx::spawn([&] { return invoicer(pipe, from, ORDERS + 1); });
    pipe.close_write();
    int32_t v;
    int wanted = 1 + int(rng() % 5), seen = 0;
    while (seen < wanted && pipe.get(v)) ++seen;
    ::usleep(useconds_t(rng() % 4000));
    fx::kill_and_wait(child);
    ++kills;
    while (pipe.get(v)) {
    }

    ASSERT_EQ(store::open_file_set("AUFTRAG.CTP"), 0);
    ASSERT_EQ(store::check_file_set(), 0);
    Books b = books(ORDERS);
    EXPECT_FALSE(b.recorded_without_number);
    EXPECT_TRUE(b.receivables_match);
    // The numbers on the orders are 500, 501, ... without a gap, and the
    // counter stands right after them.
    EXPECT_EQ(int(b.numbers.size()), b.numbered);
    if (!b.numbers.empty()) {
      EXPECT_EQ(*b.numbers.begin(), 500);
      EXPECT_EQ(*b.numbers.rbegin(), 500 + b.numbered - 1);
    }
    EXPECT_EQ(std::atoi(invoice_counter().c_str()), 500 + b.numbered);
    // Sums and stock count each recorded invoice once.
    EXPECT_NEAR(customer_sums("  100").first, 10.0 * b.recorded, 1e-6);
    EXPECT_NEAR(article("00001", "ROHR-15").stock, 1000.0 - b.recorded, 1e-6);
    // At most the invoice under way is numbered and not yet recorded; the
    // next run prints it again under its number.
    EXPECT_LE(b.numbered - b.recorded, 1);
    from = b.recorded + 1;
    ASSERT_EQ(store::close_file_set(), 0);
  }
  ASSERT_EQ(store::open_file_set("AUFTRAG.CTP"), 0);
  EXPECT_GE(kills, 24);
  EXPECT_GT(from, 30) << "too few invoices recorded between the kills";
}

TEST_F(Processes, TwoWorkstationsPrintingInvoicesAtOnceGetDistinctNumbers) {
  make_orders(60);
  ASSERT_EQ(store::close_file_set(), 0);
  fx::Pipe a_out, b_out;
  pid_t a = fx::spawn([&] { return invoicer(a_out, 1, 31); });
  pid_t b = fx::spawn([&] { return invoicer(b_out, 31, 61); });
  a_out.close_write();
  b_out.close_write();
  int32_t v;
  while (a_out.get(v)) {
  }
  while (b_out.get(v)) {
  }
  EXPECT_EQ(fx::wait_exit(a), 0);
  EXPECT_EQ(fx::wait_exit(b), 0);
  ASSERT_EQ(store::open_file_set("AUFTRAG.CTP"), 0);
  Books books_after = books(60);
  EXPECT_EQ(books_after.recorded, 60);
  EXPECT_EQ(books_after.numbers.size(), 60u);
  EXPECT_EQ(*books_after.numbers.begin(), 500);
  EXPECT_EQ(*books_after.numbers.rbegin(), 559);
  EXPECT_EQ(invoice_counter(), "000560");
  EXPECT_NEAR(customer_sums("  100").first, 600, 1e-6);
  EXPECT_NEAR(article("00001", "ROHR-15").stock, 940, 1e-6);
}

}  // namespace

}  // namespace invoicing_test
