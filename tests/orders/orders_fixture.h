/*
 * Puts articles, Jumbos and object prices into a company's files and builds order documents in
 * memory that refer to them. Articles, components, object prices and lines all carry the one
 * SUPPLIER, so a line made by article_line finds the article that add_article stored under the
 * same number. The setup reads the parameter record and starts from a clean calculation state, and
 * the teardown resets the order and calculation state before the company goes. The helpers that
 * change a stored record go through the store's shared working record of that file, so they
 * replace what a test had there.
 */
#pragma once
// Documents in memory over a company directory made from the delivered
// files: articles, Jumbos and object prices put in through the store, the
// calculation screens driven through the headless backend.
#include <cmath>
#include <cstring>
#include <string>

#include "../tools/tools_fixture.h"
#include "calc/order_calculation.h"
#include "calc/order_document.h"
#include "documents/order_store.h"
#include "shell/status_line.h"
#include "slots/aartikel.h"
#include "slots/ajumbo.h"
#include "slots/aufjum.h"
#include "slots/aufmat.h"
#include "store/field_keys.h"
#include "store/record_access.h"

namespace orders_test {

using namespace tools_test;
using namespace calc;
namespace AR = slots::aartikel;

constexpr const char* SUPPLIER = "L0001";

// A fixed-width field from a text.
inline std::string padded(const std::string& s, size_t n) {
  // Cutting comes before filling, so a longer text is truncated and a shorter one gets blanks:
  // "PIPE" at 15 becomes the four letters and 11 blanks.
  std::string t = s.substr(0, n);
  t.resize(n, ' ');
  return t;
}

// The tests fill this by position, as in {"CABLE", "MAT ", 250, 300, 2, 100}, so the order of the
// fields must stay as it is.
struct Article {
  std::string number, kind = "MAT ";
  double purchase = 0, sale = 0, minutes = 0;
  // The number of units that purchase and sale are meant for: 250 with a price unit of 100 is 2.50
  // a unit.
  int price_unit = 1;
  bool per_jumbo = false;
};

class OrdersTest : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    ASSERT_EQ(store::read_single_record(store::F_APARAMS), 0);
    documents::order_store_state().quiet = true;
    calc::reset_calc_state();
  }
  void TearDown() override {
    documents::reset_order_store_state();
    calc::reset_calc_state();
    ToolsTest::TearDown();
  }

  // The test supplier as the current one, shown in the status line.
  static void use_test_supplier() {
    shell::connect_supplier_status();
    shell::set_current_supplier(SUPPLIER);
  }

  // Sale prices 1-4 all `sale` (the purchase price when 0).
  static void add_article(const Article& a) {
    const double sale = a.sale ? a.sale : a.purchase;
    add(store::F_AARTIKEL, {{{AR::LIEFERANT, SUPPLIER}, {AR::ARTIKELNR, padded(a.number, 15)}, {AR::ART, a.kind},
                             {AR::TEXT1, a.number}, {AR::JE_JUMBO, a.per_jumbo ? "J" : "N"}},
                            {{AR::EK_NETTO, a.purchase}, {AR::VK1, sale}, {AR::VK2, sale}, {AR::VK3, sale},
                             {AR::VK4, sale}, {AR::MINUTEN, a.minutes}}});
    // The price unit is an int16 field: set it on the stored record.
    if (a.price_unit != 1) {
      // The lock mode holds from the read to the rewrite, until the end of this block.
      store::LockScope lock(2);
      uint8_t rec[store::WORK_RECORD_SIZE] = {};
      std::string sup = SUPPLIER, nr = padded(a.number, 15);
      // The key parts are passed as pointer and length, so sup and nr have to be named strings
      // that outlive the call. A failed ASSERT leaves only this helper; the test itself goes on.
      ASSERT_EQ(store::read_by_fields(store::F_AARTIKEL, 1, {{AR::LIEFERANT, sup.data(), 5}, {AR::ARTIKELNR, nr.data(), 15}}, rec), 0);
      // The read fills the local buffer, while the field setter and the rewrite work on the file's
      // working record, so the record is copied over first.
      std::memcpy(store::record_of(store::F_AARTIKEL), rec, store::WORK_RECORD_SIZE);
      store::set_int16(store::F_AARTIKEL, AR::PREISEINHEIT, int16_t(a.price_unit));
      ASSERT_EQ(store::rewrite_record(store::F_AARTIKEL, store::record_of(store::F_AARTIKEL)), 0);
    }
  }
  static void delete_article(const std::string& number) {
    store::LockScope lock(2);
    uint8_t rec[store::WORK_RECORD_SIZE] = {};
    std::string sup = SUPPLIER, nr = padded(number, 15);
    ASSERT_EQ(store::read_by_fields(store::F_AARTIKEL, 1, {{AR::LIEFERANT, sup.data(), 5}, {AR::ARTIKELNR, nr.data(), 15}}, rec), 0);
    // The call names only the file: the record to delete is the one the read above has just found.
    ASSERT_EQ(store::delete_record(store::F_AARTIKEL), 0);
  }

  struct Component {
    std::string number;
    double quantity;
  };
  // A Jumbo record (number of 14) with its components, all of SUPPLIER.
  static void add_jumbo(const std::string& number, const std::vector<Component>& comps) {
    Fields f{{{slots::ajumbo::NUMMER, padded(number, 15)}, {slots::ajumbo::TEXT, "Jumbo " + number}}, {}};
    for (size_t c = 0; c < comps.size(); ++c) {
      // Article and quantity fields of successive components are two field numbers apart, the
      // supplier fields only one: the third component uses ARTIKEL01 + 4, MENGE01 + 4 and
      // LIEFERANT01 + 2.
      f.text.push_back({slots::ajumbo::ARTIKEL01 + 2 * int(c), padded(comps[c].number, 15)});
      f.text.push_back({slots::ajumbo::LIEFERANT01 + int(c), SUPPLIER});
      f.doubles.push_back({slots::ajumbo::MENGE01 + 2 * int(c), comps[c].quantity});
    }
    add(store::F_AJUMBO, f);
  }
  static void add_object_price(const std::string& order, const std::string& article, double price) {
    add(store::F_AUFMAT, {{{slots::aufmat::AUFTRAGSNR, order}, {slots::aufmat::LIEFERANT, SUPPLIER},
                           {slots::aufmat::ARTIKELNR, padded(article, 15)}},
                          {{slots::aufmat::PREIS, price}}});
  }

  static OrderLine article_line(const std::string& number, float q, int16_t kind = KIND_ITEM) {
    OrderLine l;
    fill_text(l.article_number, 15, number);
    fill_text(l.supplier_number, 5, SUPPLIER);
    fill_text(l.texts[0].text, TEXT_BLOCK_WIDTH, number);
    l.kind = kind;
    l.quantity = q;
    l.completed = 1;
    l.price_mode = 'A';
    return l;
  }
  // The number must have at least six characters, as exactly six are copied. The document is not
  // stored; a test that needs it on file calls save_order.
  static OrderDocument document(const char* number, std::vector<OrderLine> lines) {
    OrderDocument d;
    std::memcpy(d.header.order_number, number, 6);
    d.header.keep_number = true;
    d.header.vat_percent = 19;
    for (TitleParams& t : d.header.titles) t.minute_rate = 1;
    d.lines = std::move(lines);
    // Adds an empty line at the end, so loops over all lines of a document have to expect one of
    // KIND_EMPTY.
    ensure_trailing_empty_line(d);
    return d;
  }
};

}  // namespace orders_test
