#pragma once
// A company directory with its data files open whose printer LPT1 and LPT2
// write their bytes into files, with company parameters and an order made
// for the page tests; printed pages are compared byte for byte with the
// files under tests/print/pages/ (AUFTRAG_UPDATE_PAGES=1 writes them anew).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "../records/records_fixture.h"
#include "calc/order_document.h"
#include "print/form_files.h"
#include "print/output_sink.h"
#include "print/page_model.h"
#include "print/print_engine.h"
#include "print/printer_controls.h"
#include "print/printer_table.h"
#include "print/sender_lines.h"
#include "slots/aparams.h"

namespace page_test {

using namespace store;
namespace A = slots::aparams;

inline void set_codes(int printer, int code, std::initializer_list<int16_t> values) {
  int first = (printer == 2 ? A::DRUCKER2_1_1 : A::DRUCKER1_1_1) + print::control_slot(code) * 5;
  int16_t v[5] = {999, 999, 999, 999, 999};
  std::copy_n(values.begin(), std::min<size_t>(values.size(), 5), v);
  for (int i = 0; i < 5; ++i) set_int16(F_APARAMS, first + i, v[i]);
}

class PageTest : public records_test::RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    dir.write_file(print::PRINTER_TABLE_FILE, "LPT1 datei lpt1.prn\nLPT2 datei lpt2.prn\n");
    set_text(F_APARAMS, A::ABSENDER, "");
    set_text(F_APARAMS, A::DRUCK_RECHNUNGSNR, "J");
    set_text(F_APARAMS, A::DRUCK_AUFTRAGSNR, "J");
    set_text(F_APARAMS, A::DRUCK_KUNDENNR, "J");
    set_text(F_APARAMS, A::ADRESSE_JEDE_SEITE, "N");
    set_text(F_APARAMS, A::UEBERTRAG_STUNDEN, "J");
    set_text(F_APARAMS, A::UEBERTRAG_BETRAEGE, "J");
    set_text(F_APARAMS, A::ZWEITER_DRUCKER, "J");
    set_int16(F_APARAMS, A::SEITENLAENGE, 55);
    set_int16(F_APARAMS, A::OBERER_RAND, 0);
    for (int p = 1; p <= 2; ++p)
      for (int code : {0, 1, 2, 3, 10, 11, 12, 13, 99}) set_codes(p, code, {});
    // Printer 1: bold title, underlined return address; printer 2: wide title.
    set_codes(1, 2, {27, 'E'});
    set_codes(1, 3, {27, 'F'});
    set_codes(1, 10, {27, '-', 1});
    set_codes(1, 11, {27, '-', 0});
    set_codes(2, 2, {27, 'W', 1});
    set_codes(2, 3, {27, 'W', 0});
    print::print_engine().print_date = "23.05.26";
    print::print_engine().sender_lines = {"Musterfirma", "Musterstr. 1", "12345 Musterstadt", "", "Tel. 0123/45"};
    calc::fill_text(order.order_number, 6, "123456");
    calc::fill_text(order.invoice_number, 6, "987654");
    calc::fill_text(order.customer_number, 5, "  100");
    calc::fill_text(order.salutation, 15, "Herrn");
    calc::fill_text(order.first_name, 20, "Hans");
    calc::fill_text(order.address_lines[0], 40, "Meier");
    calc::fill_text(order.address_lines[2], 40, "Hauptstraße 5"_cp);
    calc::fill_text(order.address_lines[3], 40, "54321 Beispielstadt");
  }

  // The company parameters of a plain document (not yet written): single
  // spacing, totals where they fall, two decimals, "EUR" with a point.
  static void set_plain_document_parameters() {
    set_int16(F_APARAMS, A::ZEILENABSTAND, 0);
    set_text(F_APARAMS, A::SUMMEN_NEUE_SEITE, "N");
    set_text(F_APARAMS, A::MENGE_3_STELLEN, "N");
    set_text(F_APARAMS, A::WAEHRUNG, "EUR");
    set_text(F_APARAMS, A::DEZIMALKOMMA, "N");
  }

  // Position 1 of the invoice tests: `quantity` wash basins at 250.00
  // (200.00 material, 50.00 labour), `measured` of them measured.
  static calc::OrderLine wash_basins(float quantity, float measured) {
    calc::OrderLine l;
    l.kind = calc::KIND_ITEM;
    calc::fill_text(l.position_text, 7, "1");
    calc::fill_text(l.unit, 4, "Stck");
    calc::fill_text(l.texts[0].text, calc::TEXT_BLOCK_WIDTH, "Waschtisch");
    l.quantity = quantity;
    l.measured_total = measured;
    l.material_price = 200;
    l.labour_price = 50;
    l.price_mode = 'Z';
    return l;
  }

  // The bytes that reach a printer's file for what `body` prints.
  std::string printed(const std::function<void()>& body, int printer = 1, const char* file = "lpt1.prn") {
    EXPECT_EQ(print::select_printer(printer), print::PRINT_OK);
    body();
    EXPECT_EQ(print::finish_printout(), print::PRINT_OK);
    std::string bytes;
    (void)print::read_whole_file((dir.path() / file).c_str(), bytes);  // none: nothing printed
    return bytes;
  }

  static void expect_page(const std::string& name, const std::string& bytes) {
    std::string path = std::string(AUFTRAG_SOURCE_DIR) + "/tests/print/pages/" + name;
    if (std::getenv("AUFTRAG_UPDATE_PAGES")) std::ofstream(path, std::ios::binary) << bytes;
    std::string expected;
    ASSERT_TRUE(print::read_whole_file(path.c_str(), expected)) << path;
    EXPECT_EQ(bytes, expected) << name;
  }

  // The printed lines, CR LF removed.
  static std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t pos = 0;
    for (size_t end; (end = bytes.find("\r\n", pos)) != std::string::npos; pos = end + 2)
      lines.push_back(bytes.substr(pos, end - pos));
    lines.push_back(bytes.substr(pos));
    return lines;
  }

  calc::OrderHeader order;
};

}  // namespace page_test
