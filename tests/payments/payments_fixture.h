#pragma once
// Receivables as the invoice run leaves them (amount paid 0, settled "N",
// dunning level "0", open = due), the payment entry run on them with
// scripted keys, and what ends up on file.
#include <string>
#include <vector>

#include "../records/records_fixture.h"
#include "ui/input_state.h"
#include "payments/payment_figures.h"
#include "payments/payments.h"
#include "slots/arebu.h"

namespace payments_test {

using namespace records_test;
namespace R = slots::arebu;

constexpr int F6 = ext(platform::SCAN_F6);

class PaymentsTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    ui::input_state().today_source = [] { return "24.12.26"; };
    payments::payments_state().workstation = [] { return "KASSE1"; };
  }

  // An invoice of `due` to pay (plus cash discount and deposits in its
  // invoiced total) as the invoice run writes it.
  static void invoice(const std::string& nr, double due, double cash_discount = 0, double deposits = 0,
                      const std::string& customer = "    7", const std::string& name = "Müller") {
    add(F_AREBU,
        {{R::RECHNUNGSNR, nr}, {R::AUFTRAGSNR, "260001"}, {R::KUNDENNR, customer}, {R::KUNDENNAME, name},
         {R::RECHNUNGSDATUM, "01.12.26"}, {R::ERLEDIGT, "N"}, {R::MAHNSTUFE, "0"}, {R::STATUSDATUM, "01.12.26"},
         {R::RECHNUNGSART, "A"}},
        {{R::NETTO, due}, {R::NETTO_RABATT, due}, {R::RECHNUNGSBETRAG, due + cash_discount + deposits},
         {R::SKONTO, cash_discount}, {R::AKONTO, deposits}, {R::ZAHLBETRAG, due}, {R::OFFEN, due}});
  }

  struct OnFile {
    double due, paid, open, cash_discount;
    std::string settled, payment_date, dunning;
  };
  static OnFile on_file(const std::string& nr) {
    EXPECT_EQ(find(F_AREBU, {{R::RECHNUNGSNR, nr}}), 0) << nr;
    return {get_double(F_AREBU, R::ZAHLBETRAG), get_double(F_AREBU, R::BEZAHLT), get_double(F_AREBU, R::OFFEN),
            get_double(F_AREBU, R::SKONTO),     get_trimmed(F_AREBU, R::ERLEDIGT),
            get_trimmed(F_AREBU, R::ZAHLUNGSDATUM), get_trimmed(F_AREBU, R::MAHNSTUFE)};
  }

  // Runs the payment entry with the keys; the screens at the SNAPs.
  static std::vector<std::string> enter(std::vector<int> keys) {
    Script s(std::move(keys));
    payments::enter_payments(0);
    EXPECT_EQ(ui::window_depth(), 0);
    return s.snapshots;
  }
  // The invoice number typed and found: editing stands at "Ganz bezahlt".
  static std::vector<int> open_invoice(const std::string& nr) { return typed(nr) + std::vector<int>{ENTER}; }
  // From "Ganz bezahlt" on to the payment, typed, and stored with F1.
  static std::vector<int> pay(const std::string& amount) {
    return std::vector<int>{ENTER} + typed(amount) + std::vector<int>{ENTER, F1};
  }

  // Screen cells of a snapshot row (code page 437, one byte each).
  static std::string cells(const std::string& shot, int r) { return platform::utf8_to_cp437(row_of(shot, r)); }
  // An amount of the window: interior row r, column c (the window has its
  // frame at screen row 0 and column 0).
  static std::string amount_at(const std::string& shot, int r, int c) { return cells(shot, r + 1).substr(size_t(c + 1), 10); }
};

}  // namespace payments_test
