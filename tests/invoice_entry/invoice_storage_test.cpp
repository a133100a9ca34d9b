// Stand-alone invoices on file: the number from the company's counter, the
// document under "R" and five digits, no order number used up, a key held
// by another invoice refused, loading by the invoice number.
#include "../invoicing/invoicing_fixture.h"
#include "invoice_entry/invoice_storage.h"
#include "platform/headless.h"
#include "slots/aufjum.h"
#include "store/field_keys.h"

namespace invoicing_test {
namespace {

using namespace invoice_entry;

class InvoiceStorage : public InvoicingTest {
 protected:
  static calc::OrderDocument invoice(const char* number6 = "      ") {
    calc::OrderDocument d;
    std::memcpy(d.header.invoice_number, number6, 6);
    std::memset(d.header.order_number, ' ', 6);
    calc::fill_text(d.header.customer_number, 5, "  100");
    calc::fill_text(d.header.address_lines[0], 40, "Meier");
    d.header.vat_percent = 19;
    calc::OrderLine l;
    l.kind = calc::KIND_ITEM;
    calc::fill_text(l.texts[0].text, calc::TEXT_BLOCK_WIDTH, "Dichtung erneuert");
    l.quantity = 1;
    l.material_price = 12.50f;
    l.labour_price = 72.00f;
    l.price_mode = 'Z';
    d.lines.push_back(l);
    calc::ensure_trailing_empty_line(d);
    return d;
  }
  static std::string order_counter() {
    EXPECT_EQ(store::read_single_record(store::F_APARAMS), 0);
    return store::get_text(store::F_APARAMS, slots::aparams::AUFTRAGSNR);
  }
};

TEST_F(InvoiceStorage, FirstSaveTakesTheCounterAndStoresUnderTheInvoiceNumber) {
  set_invoice_counter("   122");
  std::string orders_before = order_counter();
  calc::OrderDocument d = invoice();
  ASSERT_EQ(save_invoice(d), 0);
  EXPECT_EQ(std::string(d.header.invoice_number, 6), "000122");
  EXPECT_EQ(std::string(d.header.order_number, 6), "R00122");
  EXPECT_EQ(std::stol(invoice_counter()), 123);
  EXPECT_EQ(order_counter(), orders_before);  // no order number used up

  // The document is found by its invoice number; a second save keeps it.
  calc::OrderDocument again;
  ASSERT_EQ(load_invoice(again, "000122"), 0);
  EXPECT_EQ(std::string(again.header.order_number, 6), "R00122");
  EXPECT_EQ(std::string(again.header.invoice_number, 6), "000122");
  ASSERT_EQ(again.lines.size(), 2u);
  EXPECT_EQ(std::string(again.lines[0].texts[0].text, 17), "Dichtung erneuert");
  again.lines[0].quantity = 3;
  ASSERT_EQ(save_invoice(again), 0);
  EXPECT_EQ(std::stol(invoice_counter()), 123);
  ASSERT_EQ(load_invoice(again, "000122"), 0);
  EXPECT_FLOAT_EQ(again.lines[0].quantity, 3);
}

// A new invoice stores its Jumbo compositions under this instance's
// temporary key until its first save moves them to its own; left unsaved
// they go.
TEST_F(InvoiceStorage, WhatANewInvoiceStoredBeforeItsNumberMovesToItsKey) {
  set_invoice_counter("   122");
  calc::OrderDocument d = invoice();
  temporary_invoice_key(d.header.order_number);
  EXPECT_TRUE(is_temporary_invoice_key(d.header.order_number));
  EXPECT_EQ(d.header.order_number[0], 'N');
  auto jumbo_under = [](const std::string& key) {
    store::clear_record(store::F_AUFJUM);
    store::set_text(store::F_AUFJUM, slots::aufjum::AUFTRAGSNR, key);
    store::set_int16(store::F_AUFJUM, slots::aufjum::SATZNR, 1);
    ASSERT_EQ(store::add_record(store::F_AUFJUM, store::record_of(store::F_AUFJUM)), 0);
  };
  auto records_under = [](const std::string& key) {
    uint8_t k[store::KEY_BUFFER_SIZE] = {};
    const int prefix = store::key_of_fields(store::F_AUFJUM, 1, {{slots::aufjum::AUFTRAGSNR, key.data(), 6}}, k);
    int n = 0;
    uint8_t rec[store::WORK_RECORD_SIZE];
    const int key_no = store::key_number(store::F_AUFJUM, 1);
    for (int rc = store::set_first(key_no, k, rec, prefix); rc == 0; rc = store::set_next(key_no, rec)) ++n;
    return n;
  };
  const std::string temporary(d.header.order_number, 6);
  jumbo_under(temporary);
  ASSERT_EQ(save_invoice(d), 0);
  EXPECT_EQ(std::string(d.header.order_number, 6), "R00122");
  EXPECT_EQ(records_under("R00122"), 1);
  EXPECT_EQ(records_under(temporary), 0);

  jumbo_under(temporary);  // a new invoice left without saving
  ASSERT_EQ(discard_temporary_records(), 0);
  EXPECT_EQ(records_under(temporary), 0);
  EXPECT_EQ(records_under("R00122"), 1);
}

TEST_F(InvoiceStorage, AKeyHeldByAnotherInvoiceIsRefusedAndLeavesItAsItWas) {
  calc::OrderDocument first = invoice("160001");
  ASSERT_EQ(save_invoice(first), 0);
  EXPECT_EQ(std::string(first.header.order_number, 6), "R60001");

  calc::OrderDocument second = invoice("260001");
  second.lines[0].quantity = 9;
  platform::push_char(13);  // the refusal's box
  EXPECT_EQ(save_invoice(second), INVOICE_KEY_TAKEN);
  calc::OrderDocument stored;
  ASSERT_EQ(load_invoice(stored, "160001"), 0);
  EXPECT_FLOAT_EQ(stored.lines[0].quantity, 1);
  EXPECT_EQ(load_invoice(stored, "260001"), store::ERR_NOT_FOUND);

  // A new invoice whose number would land on that key: refused, the counter stays.
  set_invoice_counter("260001");
  calc::OrderDocument fresh = invoice();
  platform::push_char(13);
  EXPECT_EQ(save_invoice(fresh), INVOICE_KEY_TAKEN);
  EXPECT_EQ(invoice_counter(), "260001");
  EXPECT_EQ(fresh.header.invoice_number[0], ' ');
}

}  // namespace
}  // namespace invoicing_test
