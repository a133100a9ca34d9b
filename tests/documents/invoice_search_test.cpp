// The search for open invoices: by the start of the invoice number or by
// customer name, settled invoices never listed, the customer's address
// joined from its parts.
#include "../records/records_fixture.h"
#include "documents/open_invoice_search.h"
#include "slots/akunden.h"
#include "slots/arebu.h"

namespace records_test {

namespace {

constexpr int FIRST = 6;  // screen row of the first invoice

// Three invoices are open ("N") and one is settled ("J"). 120002 shares the start "12" with two
// open ones, so a search for "12" shows whether settled invoices are left out, and 130001 shows
// that the typed start limits the list.
class InvoiceSearch : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    // The street is empty here, and the second customer gets no first name. The expected rows
    // "Hans, Meier, 5000 Köln" and "Zeller, Hof 2, Bonn" therefore also prove that a missing part
    // leaves no stray comma.
    add(F_AKUNDEN, {{slots::akunden::NUMMER, customer_no(1)}, {slots::akunden::VORNAME, "Hans"},
                    {slots::akunden::NAME, "Meier"}, {slots::akunden::STRASSE, ""},
                    {slots::akunden::ORT, "5000 Köln"}});
    add(F_AKUNDEN, {{slots::akunden::NUMMER, customer_no(2)}, {slots::akunden::NAME, "Zeller"},
                    {slots::akunden::STRASSE, "Hof 2"}, {slots::akunden::ORT, "Bonn"}});
    invoice("120001", "A00001", 1, "Meier", "N");
    invoice("120002", "", 1, "Meier", "J");
    invoice("121000", "", 2, "Zeller", "N");
    invoice("130001", "", 2, "Zeller", "N");
  }
  static void invoice(const std::string& nr, const std::string& order, int customer, const std::string& name,
                      const std::string& settled) {
    add(F_AREBU, {{slots::arebu::RECHNUNGSNR, nr}, {slots::arebu::AUFTRAGSNR, order},
                  {slots::arebu::KUNDENNR, customer_no(customer)}, {slots::arebu::KUNDENNAME, name},
                  {slots::arebu::ERLEDIGT, settled}});
  }
};

TEST_F(InvoiceSearch, TypedDigitsListTheOpenInvoicesBeginningWithThem) {
  // The script must exist before the search runs, because the search takes its keys from it. Enter
  // starts the search, SNAP keeps the screen with the list, and Down and Enter take the second
  // row.
  Script s(typed("12") + std::vector<int>{ENTER, SNAP, DOWN, ENTER});
  EXPECT_EQ(documents::open_invoice_search(), 0);
  const std::string& list = s.snapshots[0];
  EXPECT_NE(row_of(list, 2).find("offene Rechnungen suchen über Rechnungs-Numm "), std::string::npos) << list;
  EXPECT_NE(row_of(list, 3).find("Für Suchbereich : 12"), std::string::npos);
  EXPECT_NE(row_of(list, FIRST).find(" 120001  A00001  Hans, Meier, 5000 Köln"), std::string::npos) << list;
  EXPECT_NE(row_of(list, FIRST + 1).find(" 121000          Zeller, Hof 2, Bonn"), std::string::npos);
  EXPECT_EQ(list.find("120002"), std::string::npos) << "a settled invoice is listed";
  EXPECT_EQ(list.find("130001"), std::string::npos);
  // The return value 0 means an invoice was taken, and it is then found in the working record: row
  // two of the list, 121000.
  EXPECT_EQ(trimmed(F_AREBU, slots::arebu::RECHNUNGSNR), "121000");
  EXPECT_EQ(ui::window_depth(), 0);
}

TEST_F(InvoiceSearch, NoOpenInvoiceEndsWithoutAList) {
  Script s(typed("99") + std::vector<int>{ENTER});
  // Finding nothing gives 1, the same result as leaving with Esc, so a caller can't tell the two
  // apart by it.
  EXPECT_EQ(documents::open_invoice_search(), 1);
  EXPECT_EQ(ui::window_depth(), 0);
}

TEST_F(InvoiceSearch, ByCustomerNameAndEscWithoutTyping) {
  // Down moves from the invoice number to the customer name. The small "zel" has to find "Zeller".
  Script s(std::vector<int>{DOWN} + typed("zel") + std::vector<int>{ENTER, SNAP, ESC});
  EXPECT_EQ(documents::open_invoice_search(), 1);
  const std::string& list = s.snapshots[0];
  EXPECT_NE(row_of(list, 2).find("Kunden-Name"), std::string::npos) << list;
  EXPECT_NE(row_of(list, FIRST).find("121000"), std::string::npos);
  EXPECT_NE(row_of(list, FIRST + 1).find("130001"), std::string::npos);
  EXPECT_EQ(list.find("120001"), std::string::npos);

  Script nothing({ESC});
  EXPECT_EQ(documents::open_invoice_search(), 1);
}

}  // namespace

}  // namespace records_test
