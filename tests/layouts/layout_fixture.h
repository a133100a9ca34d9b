#pragma once
// Documents of an order printed into the byte file of printer 2, with the
// company parameters of the page tests written to the store (the layouts
// read them afresh); printed documents are compared byte for byte with
// the files under tests/layouts/pages/ (AUFTRAG_UPDATE_PAGES=1 writes them
// anew).
#include <string>
#include <vector>

#include "../print/page_fixture.h"
#include "calc/order_document.h"
#include "platform/headless.h"
#include "layouts/document_print.h"
#include "slots/aparams.h"
#include "store/record_access.h"

namespace layout_test {

using namespace store;
namespace A = slots::aparams;

// One position: kind, position number, quantity, unit, text, unit prices,
// title number and long-text lines.
struct Pos {
  int16_t kind;
  const char* position = "";
  double quantity = 0;
  const char* unit = "";
  const char* text = "";
  double material = 0, labour = 0;
  int16_t title = 0;
  std::vector<std::string> long_text = {};
};

inline calc::OrderLine line_of(const Pos& p) {
  calc::OrderLine l;
  l.kind = p.kind;
  calc::fill_text(l.position_text, 7, p.position);
  calc::fill_text(l.unit, 4, p.unit);
  calc::fill_text(l.texts[0].text, calc::TEXT_BLOCK_WIDTH, platform::utf8_to_cp437(p.text));
  l.quantity = float(p.quantity);
  l.material_price = float(p.material);
  l.labour_price = float(p.labour);
  l.title_number = p.title;
  l.price_mode = 'Z';
  for (const std::string& t : p.long_text) {
    calc::TextBlock b;
    calc::fill_text(b.text, calc::TEXT_BLOCK_WIDTH, platform::utf8_to_cp437(t));
    l.texts.push_back(b);
  }
  return l;
}

inline std::vector<calc::OrderLine> positions(std::initializer_list<Pos> list) {
  std::vector<calc::OrderLine> v;
  for (const Pos& p : list) v.push_back(line_of(p));
  return v;
}

class LayoutTest : public page_test::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    set_int16(F_APARAMS, A::ZEILENABSTAND, 0);
    set_text(F_APARAMS, A::SUMMEN_NEUE_SEITE, "N");
    set_text(F_APARAMS, A::TITEL_BESTAETIGUNG, "N");
    set_text(F_APARAMS, A::LANGTEXT_BESTAETIGUNG, "N");
    set_text(F_APARAMS, A::MENGE_3_STELLEN, "N");
    set_text(F_APARAMS, A::WAEHRUNG, "EUR");
    set_text(F_APARAMS, A::DEZIMALKOMMA, "N");
    save_parameters();
    order.vat_percent = 19;
  }

  // Keys waiting before the printout starts.
  static void keys(std::initializer_list<int> list) {
    for (int k : list) platform::push_char(uint8_t(k));
  }

  static void save_parameters() { ASSERT_EQ(write_single_record(F_APARAMS), 0); }

  // The bytes the common layout prints for `lines` as document `kind`.
  std::string document(int16_t kind, const std::vector<calc::OrderLine>& lines, int* rc = nullptr) {
    return printed(
        [&] {
          int r = layouts::print_order_document(order, kind, lines, result);
          if (rc) *rc = r;
        },
        2, "lpt2.prn");
  }

  static void expect_document(const std::string& name, const std::string& bytes) {
    std::string path = std::string(AUFTRAG_SOURCE_DIR) + "/tests/layouts/pages/" + name;
    if (std::getenv("AUFTRAG_UPDATE_PAGES")) std::ofstream(path, std::ios::binary) << bytes;
    std::string expected;
    ASSERT_TRUE(print::read_whole_file(path.c_str(), expected)) << path;
    EXPECT_EQ(bytes, expected) << name;
  }

  // The printed line that contains `part` (code page 437), or "".
  static std::string line_with(const std::string& bytes, const std::string& part) {
    for (const std::string& l : lines_of(bytes))
      if (l.find(part) != std::string::npos) return l;
    return {};
  }
  static int count_of(const std::string& bytes, const std::string& part) {
    int n = 0;
    for (size_t p = bytes.find(part); p != std::string::npos; p = bytes.find(part, p + 1)) ++n;
    return n;
  }

  layouts::DocumentResult result;
};

}  // namespace layout_test
