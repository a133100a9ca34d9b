#pragma once
// Receivables on file for the reminder and booking-file tests: invoices of
// arebu put in with their open amount, level and state date, printers that
// write into files.
#include <string>

#include "../print/page_fixture.h"
#include "slots/arebu.h"

namespace receivables_test {

namespace R = slots::arebu;
using records_test::customer_no;

struct Invoice {
  std::string number, customer, name, date = "01.03.26";
  double total = 0, open = 0, discount = 0;
  std::string level = "0", state_date = "01.03.26", settled = "N";
};

class ReceivablesTest : public page_test::PageTest {
 protected:
  static void add_invoice(const Invoice& i) {
    using namespace store;
    clear_record(F_AREBU);
    set_text(F_AREBU, R::RECHNUNGSNR, i.number);
    set_text(F_AREBU, R::KUNDENNR, i.customer);
    set_text(F_AREBU, R::KUNDENNAME, platform::utf8_to_cp437(i.name));
    set_text(F_AREBU, R::RECHNUNGSDATUM, i.date);
    set_double(F_AREBU, R::RECHNUNGSBETRAG, i.total);
    set_double(F_AREBU, R::SKONTO, i.discount);
    set_double(F_AREBU, R::OFFEN, i.open);
    set_text(F_AREBU, R::MAHNSTUFE, i.level);
    set_text(F_AREBU, R::STATUSDATUM, i.state_date);
    set_text(F_AREBU, R::ERLEDIGT, i.settled);
    ASSERT_EQ(add_record(F_AREBU, record_of(F_AREBU)), 0);
    ASSERT_EQ(flush_disk_buffers(), 0);
  }

  // Level and state date of an invoice as stored.
  static std::string stored(const std::string& number, int slot) {
    using namespace store;
    uint8_t key[KEY_BUFFER_SIZE] = {};
    std::string padded = number;
    padded.resize(6, ' ');
    std::memcpy(key, padded.data(), 6);
    if (read_equal(key_number(F_AREBU, 1), key, record_of(F_AREBU)) != 0) return "<missing>";
    return get_text(F_AREBU, slot);
  }
};

}  // namespace receivables_test
