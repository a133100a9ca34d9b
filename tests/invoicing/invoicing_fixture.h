/*
 * Fills the database files that the invoicing tests need and turns records back into plain
 * structs. The writers set up a file's shared work record and add it to the file. The readers
 * fetch a record by key into a local buffer, copy it over that work record and take the fields
 * from there, so every successful read replaces what the work record of that file held. The free
 * functions at the end build the amounts that a test passes to the recording.
 */
#pragma once
// A company with customers, articles, Jumbo articles and orders on file,
// and readers of what the invoice run left: the order's status and invoice
// data, receivables, customer sums and article figures.
#include <cstring>
#include <string>
#include <vector>

#include "../tools/tools_fixture.h"
#include "calc/order_document.h"
#include "documents/order_store.h"
#include "invoicing/invoice_recording.h"
#include "slots/aartikel.h"
#include "slots/ajumbo.h"
#include "slots/akunden.h"
#include "slots/aparams.h"
#include "slots/arebu.h"
#include "slots/aufdat.h"
#include "slots/aufjum.h"
#include "store/field_keys.h"

namespace invoicing_test {

using namespace tools_test;
using store::F_AARTIKEL;
using store::F_AJUMBO;
using store::F_AKUNDEN;
using store::F_AREBU;
using store::F_AUFDAT;
using store::F_AUFJUM;
namespace R = slots::arebu;
namespace AR = slots::aartikel;

// One receivable as read back. The texts have lost their trailing blanks, so a field left blank
// compares equal to "". With found false the other members keep their defaults.
struct Receivable {
  bool found = false;
  std::string order, customer, date, kind;
  double net = 0, discount = 0, net_after = 0, vat = 0, gross = 0, cash_discount = 0, deposits = 0, payable = 0,
         paid = 0, open = 0;
};
// A missing article is told by a stock of -1e9, with the other four figures left at 0.
struct ArticleFigures {
  double stock = 0, sold_month = 0, value_month = 0, sold_year = 0, value_year = 0;
};
// The texts keep their full field width: an order without an invoice number shows six blanks, not
// an empty string.
struct OrderFacts {
  bool found = false;
  char status = ' ';
  std::string invoice_number, invoice_date;
  double deposits = 0;
  int16_t deposit_count = 0;
};

class InvoicingTest : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    documents::order_store_state().quiet = true;
  }

  // Cuts blanks at the end only. A right-aligned customer number such as "  100" keeps its leading
  // ones.
  static std::string text(int file, int slot) {
    std::string s = store::get_text(file, slot);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  // Sets the next number to be given: after "000500" the first invoice gets 000500 and the counter
  // moves to 000501.
  static void set_invoice_counter(const char* six) {
    // Read first, so that the rest of the parameter record is written back as it was.
    ASSERT_EQ(store::read_single_record(store::F_APARAMS), 0);
    store::set_text(store::F_APARAMS, slots::aparams::RECHNUNGSNR, six);
    ASSERT_EQ(store::write_single_record(store::F_APARAMS), 0);
  }
  // Reads the record anew, because the work record may still hold the counter from before the run.
  static std::string invoice_counter() {
    EXPECT_EQ(store::read_single_record(store::F_APARAMS), 0);
    return store::get_text(store::F_APARAMS, slots::aparams::RECHNUNGSNR);
  }

  // number5 is right-aligned in five characters. With both sums left at 0, whatever a test reads
  // later is the turnover it booked itself.
  static void add_customer(const char* number5, const char* name, double month = 0, double year = 0) {
    add(F_AKUNDEN, {{{slots::akunden::NUMMER, number5}, {slots::akunden::NAME, name}},
                    {{slots::akunden::UMSATZ_MONAT, month}, {slots::akunden::UMSATZ_JAHR, year}}});
  }
  // Returns month and year turnover. An unknown customer gives -1e9 twice, which cannot pass for a
  // customer with no turnover.
  static std::pair<double, double> customer_sums(const char* number5) {
    uint8_t rec[store::WORK_RECORD_SIZE];
    if (store::read_by_fields(F_AKUNDEN, 1, {{slots::akunden::NUMMER, number5, 5}}, rec) != 0) return {-1e9, -1e9};
    // get_double reads from the file's work record and not from rec, so the copy has to come
    // first.
    std::memcpy(store::record_of(F_AKUNDEN), rec, store::WORK_RECORD_SIZE);
    return {store::get_double(F_AKUNDEN, slots::akunden::UMSATZ_MONAT),
            store::get_double(F_AKUNDEN, slots::akunden::UMSATZ_JAHR)};
  }

  // type4 "LOHN" makes the article labour, which the recording books without touching stock. vk1
  // is the price at which Jumbo components are valued.
  static void add_article(const char* supplier5, const char* number, const char* type4, double vk1, double stock) {
    add(F_AARTIKEL, {{{AR::LIEFERANT, supplier5}, {AR::ARTIKELNR, number}, {AR::ART, type4}},
                     {{AR::VK1, vk1}, {AR::BESTAND, stock}}});
  }
  static ArticleFigures article(const char* supplier5, const char* number) {
    char n[15];
    // The key is compared over 15 characters, so the short number is brought to that width first.
    calc::fill_text(n, 15, number);
    uint8_t rec[store::WORK_RECORD_SIZE];
    ArticleFigures f;
    if (store::read_by_fields(F_AARTIKEL, 1, {{AR::LIEFERANT, supplier5, 5}, {AR::ARTIKELNR, n, 15}}, rec) != 0) {
      f.stock = -1e9;
      return f;
    }
    std::memcpy(store::record_of(F_AARTIKEL), rec, store::WORK_RECORD_SIZE);
    f.stock = store::get_double(F_AARTIKEL, AR::BESTAND);
    f.sold_month = store::get_double(F_AARTIKEL, AR::MENGE_MONAT);
    f.value_month = store::get_double(F_AARTIKEL, AR::UMSATZ_MONAT);
    f.sold_year = store::get_double(F_AARTIKEL, AR::MENGE_JAHR);
    f.value_year = store::get_double(F_AARTIKEL, AR::UMSATZ_JAHR);
    return f;
  }

  // quantity is per single Jumbo: with 2 here, a position of 3 Jumbos takes 6 pieces.
  struct Part {
    const char* supplier;
    const char* number;
    double quantity;
  };
  // Article and quantity slots alternate and so advance by two, supplier slots by one: the third
  // part goes to ARTIKEL01 + 4, MENGE01 + 4 and LIEFERANT01 + 2. There must be no more parts than
  // the record has component slots.
  static void add_jumbo(const char* number, std::vector<Part> parts) {
    // Without this the slots behind the last part would keep components of the record handled
    // before.
    store::clear_record(F_AJUMBO);
    store::set_text(F_AJUMBO, slots::ajumbo::NUMMER, number);
    for (size_t c = 0; c < parts.size(); ++c) {
      store::set_text(F_AJUMBO, slots::ajumbo::ARTIKEL01 + 2 * int(c), parts[c].number);
      store::set_double(F_AJUMBO, slots::ajumbo::MENGE01 + 2 * int(c), parts[c].quantity);
      store::set_text(F_AJUMBO, slots::ajumbo::LIEFERANT01 + int(c), parts[c].supplier);
    }
    ASSERT_EQ(store::add_record(F_AJUMBO, store::record_of(F_AJUMBO)), 0) << store::last_error();
  }

  // An order on file with one article line per entry.
  static calc::OrderDocument order(const char* number6, const char* customer5, const char* name,
                                   std::vector<invoicing::StockLine> lines = {}) {
    calc::OrderDocument d;
    calc::OrderHeader& h = d.header;
    // Exactly six and five characters are copied, so the caller must pass both numbers at full
    // width, blanks included.
    std::memcpy(h.order_number, number6, 6);
    std::memcpy(h.customer_number, customer5, 5);
    calc::fill_text(h.address_lines[0], 40, name);
    // The tests look the order up again under the number passed in, so the save has to keep it.
    h.keep_number = true;
    h.vat_percent = 16;
    for (const invoicing::StockLine& s : lines) {
      calc::OrderLine l;
      l.kind = calc::KIND_ITEM;
      std::memcpy(l.article_number, s.article_number, 15);
      std::memcpy(l.supplier_number, s.supplier_number, 5);
      l.quantity = float(s.quantity);
      l.price_mode = 'Z';
      d.lines.push_back(l);
    }
    calc::ensure_trailing_empty_line(d);
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(documents::save_order(d), 0);
    return d;
  }

  // total is the value of the whole position, not a unit price: 3 ROHR-15 at 10.00 give 30.
  // jumbo_record 0 leaves a Jumbo to the master file, while 1 picks the order's own copy with
  // record number 1.
  static invoicing::StockLine stock_line(const char* supplier5, const char* number, double q, double total,
                                         int16_t jumbo_record = 0) {
    invoicing::StockLine s;
    calc::fill_text(s.article_number, 15, number);
    std::memcpy(s.supplier_number, supplier5, 5);
    s.quantity = q;
    s.total = total;
    s.jumbo_record = jumbo_record;
    s.price_index = 1;
    return s;
  }

  static OrderFacts order_facts(const char* number6) {
    OrderFacts f;
    uint8_t rec[store::WORK_RECORD_SIZE];
    if (store::read_by_fields(F_AUFDAT, 1, {{slots::aufdat::AUFTRAGSNR, number6, 6}}, rec) != 0) return f;
    std::memcpy(store::record_of(F_AUFDAT), rec, store::WORK_RECORD_SIZE);
    f.found = true;
    // Taken as a raw byte, so a blank status stays ' '.
    f.status = char(store::field_ptr(F_AUFDAT, slots::aufdat::STATUS)[0]);
    f.invoice_number = store::get_text(F_AUFDAT, slots::aufdat::RECHNUNGSNR);
    f.invoice_date = store::get_text(F_AUFDAT, slots::aufdat::RECHNUNGSDATUM);
    f.deposits = store::get_double(F_AUFDAT, slots::aufdat::AKONTO_SUMME);
    f.deposit_count = store::get_int16(F_AUFDAT, slots::aufdat::AKONTO_ANZAHL);
    return f;
  }

  // Finds the record by its six-character number, which for a deposit request may contain letters,
  // as in "1234A0".
  static Receivable receivable(const std::string& number6) {
    Receivable r;
    uint8_t rec[store::WORK_RECORD_SIZE];
    if (store::read_by_fields(F_AREBU, 1, {{R::RECHNUNGSNR, number6.data(), 6}}, rec) != 0) return r;
    std::memcpy(store::record_of(F_AREBU), rec, store::WORK_RECORD_SIZE);
    r.found = true;
    r.order = text(F_AREBU, R::AUFTRAGSNR);
    r.customer = text(F_AREBU, R::KUNDENNR);
    r.date = text(F_AREBU, R::RECHNUNGSDATUM);
    r.kind = text(F_AREBU, R::RECHNUNGSART);
    auto d = [](int slot) { return store::get_double(F_AREBU, slot); };
    r.net = d(R::NETTO), r.discount = d(R::RABATT), r.net_after = d(R::NETTO_RABATT), r.vat = d(R::MWST);
    r.gross = d(R::RECHNUNGSBETRAG), r.cash_discount = d(R::SKONTO), r.deposits = d(R::AKONTO);
    r.payable = d(R::ZAHLBETRAG), r.paid = d(R::BEZAHLT), r.open = d(R::OFFEN);
    return r;
  }
  // Changes the paid amount alone. The open amount on file stays as it is until the invoice is
  // recorded again.
  static void set_paid(const std::string& number6, double paid) {
    uint8_t rec[store::WORK_RECORD_SIZE];
    ASSERT_EQ(store::read_by_fields(F_AREBU, 1, {{R::RECHNUNGSNR, number6.data(), 6}}, rec), 0);
    std::memcpy(store::record_of(F_AREBU), rec, store::WORK_RECORD_SIZE);
    store::set_double(F_AREBU, R::BEZAHLT, paid);
    ASSERT_EQ(store::rewrite_record(F_AREBU, store::record_of(F_AREBU)), 0);
  }
};

// Totals of a document of net N at VAT v % with deposits and cash discount.
inline invoicing::DocumentTotals totals(double net, double vat, double deposits = 0, double cash_discount = 0,
                                        double discount = 0) {
  // net is the amount after discount and vat an amount, not a rate. totals(970, 184.30, 0, 23.09,
  // 30) gives 1000 before discount, 30 off and 970 after it.
  invoicing::DocumentTotals t;
  t.net_before_discount = net + discount;
  t.discount_amount = discount;
  t.net_after_discount = net;
  t.vat_amount = vat;
  t.deposit_paid = deposits;
  t.cash_discount_amount = cash_discount;
  return t;
}
// The values are matched by position, so their order must follow the members of DocumentTotals;
// here the cash discount stands before the deposits.
inline invoicing::DocumentTotals negative(const invoicing::DocumentTotals& t) {
  return {-t.net_before_discount, -t.discount_amount, -t.net_after_discount, -t.vat_amount, -t.cash_discount_amount,
          -t.deposit_paid};
}

}  // namespace invoicing_test
