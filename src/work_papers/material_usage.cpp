// The material usage list: every article the order needs, Jumbo positions
// broken up into their components, summed per supplier and article and
// printed per supplier with the average purchase price. The table grows
// with the order: there is no fixed number of entries.
#include <algorithm>
#include <cstring>

#include "calc/money.h"
#include "platform/cp437.h"
#include "print/amounts.h"
#include "print/page_model.h"
#include "print/print_engine.h"
#include "print/printer_controls.h"
#include "slots/aartikel.h"
#include "slots/ajumbo.h"
#include "slots/aliefer.h"
#include "slots/aparams.h"
#include "slots/aufjum.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "tools/working_record.h"
#include "ui/messages.h"
#include "work_papers/paper_frame.h"
#include "work_papers/work_papers.h"

namespace work_papers {

namespace {

namespace AR = slots::aartikel;
namespace J = slots::ajumbo;
using tools::KeepWorkingRecord;
using store::F_AARTIKEL;
using store::F_AJUMBO;
using store::F_ALIEFER;
using store::F_AUFJUM;

// Bounds the component loop in take_jumbo; the field numbers there are computed from the first
// component's fields.
constexpr int COMPONENTS = 18;
constexpr int JUMBO_NUMBER_WIDTH = 14;
constexpr int PAGE_LINES = 60, HEAD_LINES = 9;
constexpr char SINGLE = char(0xC4), DOUBLE = char(0xCD);

// Cuts or fills with blanks to exactly the width. Record keys and comparisons between entries rely
// on such fixed widths.
std::string fixed(const std::string& s, size_t width) {
  std::string r = s.substr(0, width);
  r.resize(width, ' ');
  return r;
}

// The article into the working record of aartikel; false when not on file.
bool read_article(const std::string& supplier, const std::string& article) {
  // The key fields are read by length, so the strings must hold at least 5 and 15 characters. The
  // record read before is overwritten, and callers that still need it have to keep it.
  return store::read_by_fields(F_AARTIKEL, 1, {{AR::LIEFERANT, supplier.data(), 5}, {AR::ARTIKELNR, article.data(), 15}},
                               store::record_of(F_AARTIKEL)) == 0;
}

bool supplier_exists(const std::string& supplier) {
  // Keeps the supplier in the working record from being replaced by a mere check.
  KeepWorkingRecord keep(F_ALIEFER);
  return store::read_by_fields(F_ALIEFER, 1, {{slots::aliefer::NUMMER, supplier.data(), 5}},
                               store::record_of(F_ALIEFER)) == 0;
}

// Entries stay in order of first appearance until collect_material sorts them.
struct Table {
  std::vector<MaterialEntry> entries;
  // Finds the entry of supplier and article or adds one; the text given first stays. Articles
  // starting with '*' get a new entry each time, as their texts may differ under the same number.
  // The reference holds only until the next call, which may move the entries.
  MaterialEntry& entry(const std::string& supplier, const std::string& article, const std::string& text) {
    if (article[0] != '*')
      for (MaterialEntry& e : entries)
        if (e.supplier == supplier && e.article == article) return e;
    entries.push_back(MaterialEntry{supplier, article, text, 0, 0});
    return entries.back();
  }
};

// The Jumbo of a position into the working record of ajumbo: the order's
// copy first when the position has one, else the master record.
bool read_jumbo_of(const calc::OrderHeader& h, const calc::OrderLine& line) {
  // Skips the leading 'J' that marks a Jumbo; the number proper follows it.
  const char* number = line.article_number + 1;
  if (line.jumbo_record >= 1) {
    KeepWorkingRecord keep_copy(F_AUFJUM);
    int16_t record = line.jumbo_record;
    int rc = store::read_by_fields(F_AUFJUM, 1,
                                   {{slots::aufjum::AUFTRAGSNR, h.order_number, 6},
                                    {slots::aufjum::JUMBONR, number, JUMBO_NUMBER_WIDTH},
                                    {slots::aufjum::SATZNR, &record, 2}},
                                   store::record_of(F_AUFJUM));
    if (rc == 0) {
      // Cleared first, because the copy fills only the components and the other fields would still
      // show the Jumbo read before.
      store::clear_record(F_AJUMBO);
      const int from = store::field_descriptor(F_AJUMBO, J::ARTIKEL01)->offset;
      const store::FieldDescriptor* copy = store::field_descriptor(F_AUFJUM, slots::aufjum::KOMPONENTEN);
      // The component block is copied in one piece from ARTIKEL01 on, so both files must lay out
      // their components alike. take_jumbo can then read either source through the fields of
      // ajumbo.
      std::memcpy(store::record_of(F_AJUMBO) + from, store::field_ptr(F_AUFJUM, slots::aufjum::KOMPONENTEN),
                  size_t(copy->length));
      return true;
    }
    // The copy is missing: told (a key awaited), the master record tried.
    (void)ui::show_error_text(print::formatted("Jumbo nicht gefunden >%14.14s< >%6.6s< %02d err %d fil %d",
                                               std::string(number, JUMBO_NUMBER_WIDTH).c_str(),
                                               std::string(h.order_number, 6).c_str(), int(record), rc,
                                               int(F_AUFJUM))
                                  .c_str());
  }
  // The key field is 15 wide but the number 14, so a blank fills the last place.
  char key[15];
  std::memcpy(key, number, JUMBO_NUMBER_WIDTH);
  key[14] = ' ';
  if (store::read_by_fields(F_AJUMBO, 1, {{J::NUMMER, key, 15}}, store::record_of(F_AJUMBO)) == 0) return true;
  // Told with its tone; the box waits for a key.
  (void)ui::show_error_text(
      print::formatted("Jumbo-Nr. %14.14s nicht gefunden !", std::string(number, JUMBO_NUMBER_WIDTH).c_str()).c_str());
  return false;
}

// Adds the components of one Jumbo position, q being the number of Jumbos. When no Jumbo can be
// read, the position adds nothing and the list goes on.
void take_jumbo(Table& t, const calc::OrderHeader& h, const calc::OrderLine& line, double q) {
  if (!read_jumbo_of(h, line)) return;
  for (int c = 0; c < COMPONENTS; ++c) {
    // Article and quantity fields alternate, hence the step of two, while the supplier fields
    // follow one another. The third component (c = 2) is at ARTIKEL01 + 4, MENGE01 + 4 and
    // LIEFERANT01 + 2.
    std::string article = print::field(reinterpret_cast<const char*>(store::field_ptr(F_AJUMBO, J::ARTIKEL01 + 2 * c)), 15);
    article.resize(15, ' ');
    // A blank or control character in front marks an unused place. The unsigned comparison keeps
    // characters above 127 from counting as negative.
    if (uint8_t(article[0]) < uint8_t('!')) continue;
    std::string supplier =
        fixed(print::field(reinterpret_cast<const char*>(store::field_ptr(F_AJUMBO, J::LIEFERANT01 + c)), 5), 5);
    const double quantity = store::get_double(F_AJUMBO, J::MENGE01 + 2 * c);
    // A component not on file keeps price 0 and a blank text, but its quantity is still listed.
    double price = 0;
    bool per_jumbo = false;
    std::string text;
    {
      KeepWorkingRecord keep(F_AARTIKEL);
      if (read_article(supplier, article)) {
        price = store::get_double(F_AARTIKEL, AR::EK_NETTO);
        int16_t unit = store::get_int16(F_AARTIKEL, AR::PREISEINHEIT);
        // The price may be for several pieces: 250 for a unit of 100 is 2.50 each. Units of 0 and
        // 1 leave it alone, which also avoids dividing by zero.
        if (unit > 1) price /= unit;
        per_jumbo = store::get_text(F_AARTIKEL, AR::JE_JUMBO)[0] == 'J';
        text = fixed(store::get_text(F_AARTIKEL, AR::TEXT1), 50);
      }
    }
    MaterialEntry& e = t.entry(supplier, article, text.empty() ? std::string(50, ' ') : text);
    // Such an article is needed once per position however many Jumbos it has. With 3 Jumbos,
    // component quantity 2 and price 2.50, it adds 2 and 5.00 instead of 6 and 15.00.
    if (per_jumbo) {
      e.quantity += quantity;
      e.value += quantity * price;
    } else {
      e.quantity += quantity * q;
      e.value += quantity * price * q;
    }
  }
}

// Read from the parameter record as loaded, so that record has to be read before collect_material
// runs.
std::string default_supplier() {
  return fixed(store::get_text(store::F_APARAMS, slots::aparams::LIEFERANT), 5);
}

}  // namespace

// Sums what the order needs, one entry per supplier and article, sorted for the list. Positions
// other than items, services and specials carry no material and are passed over.
std::vector<MaterialEntry> collect_material(const calc::OrderHeader& order, const std::vector<calc::OrderLine>& lines) {
  // take_jumbo overwrites the record of ajumbo for each Jumbo, so it is kept around the whole
  // loop.
  KeepWorkingRecord keep_jumbo(F_AJUMBO);
  Table t;
  for (const calc::OrderLine& line : lines) {
    if (line.kind != calc::KIND_ITEM && line.kind != calc::KIND_SERVICE && line.kind != calc::KIND_SPECIAL) continue;
    const double q = line.quantity;
    if (line.article_number[0] == 'J') {
      take_jumbo(t, order, line, q);
      continue;
    }
    std::string supplier(line.supplier_number, 5);
    // Positions with an unknown supplier go to the default one and are summed with its own
    // articles there.
    if (!supplier_exists(supplier)) supplier = default_supplier();
    MaterialEntry& e = t.entry(supplier, std::string(line.article_number, 15), fixed(block_text(line, 0), 50));
    e.quantity += q;
    e.value += double(line.prices[0]) * q;
  }
  // Supplier numbers are all 5 wide, so comparing the joined strings sorts by supplier, then
  // article. Stable, so that '*' articles with the same number keep the order of the positions.
  std::stable_sort(t.entries.begin(), t.entries.end(), [](const MaterialEntry& a, const MaterialEntry& b) {
    return a.supplier + a.article < b.supplier + b.article;
  });
  // A member of a local is not moved by itself on return; without the move the vector would be
  // copied.
  return std::move(t.entries);
}

// Only the printed figure is rounded, the average price is not. With rounding to the nearest step,
// 2.3 becomes 2.7 and prints 3, while 2.0 becomes 2.4 and stays 2.
double printed_material_quantity(double quantity, bool round_up) {
  return round_up ? calc::round_to_step(quantity + 0.4, 1.0) : quantity;
}

namespace {

struct ListRun {
  const calc::OrderHeader& order;
  int page = 0, lines = 0;
};

void head(ListRun& r) {
  ++r.page;
  print::print_text("                  M a t e r i a l - E i n s a t z l i s t e\n");
  print::print_spaces(18);
  print::print_repeated(DOUBLE, 41);
  print::print_newlines(2);
  print::print_formatted("     Datum : %8.8s    Bauherr : %-40.40s\n", print::print_engine().print_date.c_str(),
                         print::field(r.order.site_name, 40).c_str());
  print::print_margin();
  print::print_repeated(SINGLE, 75);
  // The order number is printed as two characters, a slash and the next four; the precisions keep
  // each part within its length.
  print::print_formatted("\n     Auftrags-Nr.: %2.2s/%4.4s   %40.40s\n", r.order.order_number, r.order.order_number + 2,
                         print::field(r.order.site_lines[1], 40).c_str());
  print::print_formatted("                   %40.40s             Seite %02d\n     ",
                         print::field(r.order.site_text, 40).c_str(), r.page);
  print::print_repeated(SINGLE, 75);
  print::print_newlines(1);
  // Set, not added to: a new page starts its count with the head.
  r.lines = HEAD_LINES;
}

void supplier_head(ListRun& r, const std::string& supplier) {
  print::print_newlines(1);
  print::print_margin();
  bool found;
  {
    // The name has to be printed inside this block, while the supplier just read is still in the
    // working record.
    KeepWorkingRecord keep(F_ALIEFER);
    found = store::read_by_fields(F_ALIEFER, 1, {{slots::aliefer::NUMMER, supplier.data(), 5}},
                                  store::record_of(F_ALIEFER)) == 0;
    if (found) {
      print::print_formatted("Für Lieferant %40.40s"_cp, fixed(store::get_text(F_ALIEFER, slots::aliefer::NAME), 40).c_str());
      print::print_newlines(1);
    }
  }
  if (!found) print::print_formatted("Für Lieferant %5.5s nicht angelegt"_cp, supplier.c_str());
  print::print_margin();
  print::print_repeated(DOUBLE, 55);
  print::print_newlines(1);
  r.lines += 3;
}

}  // namespace

int print_material_usage(const calc::OrderHeader& order, const std::vector<calc::OrderLine>& lines) {
  (void)store::read_single_record(store::F_APARAMS);  // unreadable: the parameters as they stand
  const bool prices = company_switch(slots::aparams::MATERIALLISTE_PREISE);
  const bool round_up = company_switch(slots::aparams::MATERIALLISTE_AUFRUNDEN);
  const bool services = company_switch(slots::aparams::MATERIALLISTE_LEISTUNGEN);
  // Runs after the parameters are read, since it may need the default supplier from them.
  std::vector<MaterialEntry> entries = collect_material(order, lines);
  KeepWorkingRecord keep(F_AARTIKEL);
  ListRun r{order};
  head(r);
  std::string supplier;
  for (size_t i = 0; i < entries.size(); ++i) {
    const MaterialEntry& e = entries[i];
    if (i == 0 || e.supplier != supplier) {
      supplier = e.supplier;
      supplier_head(r, supplier);
    }
    const bool found = read_article(e.supplier, e.article);
    // Without this the fields of the article before would still stand in the record.
    if (!found) store::clear_record(F_AARTIKEL);
    const int16_t kind = found ? calc::line_kind_of(reinterpret_cast<const char*>(store::field_ptr(F_AARTIKEL, AR::ART)))
                               : calc::KIND_ITEM;
    // Articles not on file are listed so that nothing needed goes missing; services only when the
    // switch asks for them.
    const bool listed = !found || kind == calc::KIND_ITEM || kind == calc::KIND_SPECIAL ||
                        (kind == calc::KIND_SERVICE && services);
    // Entries that cancel out or come to less than nothing are left out as well.
    if (!listed || !(e.quantity > 0.0009)) continue;
    // Checked before an entry of two lines: at 60 it still prints and brings the count to 62, and
    // the next one opens a page.
    if (r.lines > PAGE_LINES) {
      print::print_text("\n\f");
      head(r);
    }
    // Weighted by quantity: 10 at 2.00 and 5 at 3.50 give 37.50 / 15 = 2.50.
    const double average = outside_band(e.quantity) ? e.value / e.quantity : 0;
    // '*' articles keep the text of their own position, which the article file cannot know.
    const std::string text = !found || e.article[0] == '*' ? e.text : fixed(store::get_text(F_AARTIKEL, AR::TEXT1), 50);
    const std::string text2 = found ? fixed(store::get_text(F_AARTIKEL, AR::TEXT2), 40) : std::string(40, ' ');
    const std::string unit = found ? fixed(store::get_text(F_AARTIKEL, AR::EINHEIT), 4) : std::string(4, ' ');
    // The arrow takes the place of the margin and marks an article that is not on file.
    if (found) print::print_margin();
    else print::print_text("-->  ");
    print::send_printer_control(print::control::LINE_START);
    print::print_formatted("%15.15s %40.40s ", e.article.c_str(), text.c_str());
    print::print_text(print::number_text(printed_material_quantity(e.quantity, round_up), 7, 2));
    print::print_formatted(" %4.4s\n", unit.c_str());
    print::send_printer_control(print::control::LINE_END);
    print::print_margin();
    print::send_printer_control(print::control::LINE_START);
    print::print_spaces(16);
    if (prices)
      print::print_formatted("%40.40s %s  _________,___ %s\n", text2.c_str(), print::money_text(average, 8).c_str(),
                             print::currency().c_str());
    else print::print_formatted("%40.40s\n", text2.c_str());
    print::send_printer_control(print::control::LINE_END);
    r.lines += 2;
    // Asked after a complete entry; the form feed goes out here too, so the printer is left at a
    // new page.
    if (printout_ended()) {
      print::print_text("\n\f");
      return PAPER_CANCELLED;
    }
  }
  print::print_text("\n\f");
  return PAPER_PRINTED;
}

}  // namespace work_papers
