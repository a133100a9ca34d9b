// The Jumbo lists: costs by component, the short list and the check for
// components whose article is missing.
#include <cstring>

#include "calc/money.h"
#include "lists/list_types.h"
#include "slots/aartikel.h"
#include "slots/ajumbo.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"

namespace lists {
namespace {

namespace j = slots::ajumbo;
namespace a = slots::aartikel;
// Builds the definitions of the three Jumbo lists, types 20 to 22. A Jumbo record holds slots for
// its components, and read_component fetches the article of one slot into aartikel's working
// record, from which the cost list then takes prices and texts. Each such read replaces the
// article before it, so its fields must be used before the next component is read. The Jumbo
// itself stays in the record of F and has to be loaded before the lambdas run.
constexpr int F = store::F_AJUMBO;
constexpr int COMPONENTS = 18;

std::string t(int slot) { return text_of(F, slot); }

// Article number and quantity alternate in the record, hence the step of 2, while the suppliers
// follow one another. The index counts from 0: i = 3 gives ARTIKEL01 + 6.
int article_slot(int i) { return j::ARTIKEL01 + 2 * i; }
int quantity_slot(int i) { return j::MENGE01 + 2 * i; }
int supplier_slot_of(int i) { return j::LIEFERANT01 + i; }

// The component's article into aartikel's working record; false when it is
// not on file.
bool read_component(int i) {
  // The key fields are padded to their full 5 and 15 characters. The strings must live until the
  // read is done, since only pointers to them are passed.
  std::string supplier = t(supplier_slot_of(i)), number = t(article_slot(i));
  supplier.resize(5, ' ');
  number.resize(15, ' ');
  int rc = store::read_by_fields(store::F_AARTIKEL, 1,
                                 {{a::LIEFERANT, supplier.data()}, {a::ARTIKELNR, number.data()}},
                                 store::record_of(store::F_AARTIKEL));
  return rc == 0;
}

// The article number alone decides whether a slot is used; supplier and quantity are not looked
// at.
bool component_used(int i) { return !blank_field(F, article_slot(i)); }

bool has_missing_component() {
  for (int i = 0; i < COMPONENTS; ++i)
    if (component_used(i) && !read_component(i)) return true;
  return false;
}

std::vector<CsvColumn> columns(std::initializer_list<const char*> names) {
  std::vector<CsvColumn> c;
  for (const char* n : names) c.push_back({n});
  return c;
}

}  // namespace

bool jumbo_list(int type, ListDefinition& l) {
  l = ListDefinition{};
  l.file = F;
  l.orders = {{1, j::NUMMER, 14}, {2, j::TEXT, 50}};
  l.csv_columns = columns({"Jumbo-Nummer", "Bezeichnung", "Matchcode"});
  l.csv_row = [](CsvRow& r) {
    for (int slot : {j::NUMMER, j::TEXT, j::MATCHCODE}) r.text(t(slot));
  };
  const char* cost_head = "Artikel Nr.       Leistungs / Material Kurztext /     Selbstk. Material /   Lohn ";
  switch (type) {
    case 20: {
      l.title = " 6 Jumbo Leistung / Material - Liste";
      l.column_head = {cost_head};
      l.block_rule = true;
      // The engine compares the lines printed with this length, so at 0 a single line already
      // fills the page.
      l.screen_page_length = 0;  // on the screen each Jumbo has a page of its own
      const CompanyValues c = read_company_values();
      l.print_record = [c](ListPage& p, RunningSums&) {
        p.printf("Jumbo %-14.14s - %50.50s\n", t(j::NUMMER).c_str(), t(j::TEXT).c_str());
        p.rule();
        double material_sum = 0, labour_sum = 0;
        const int fa = store::F_AARTIKEL;
        for (int i = 0; i < COMPONENTS; ++i) {
          if (!component_used(i)) continue;
          // A missing article gets a notice in place of its costs and adds nothing to the sums.
          if (!read_component(i)) {
            p.printf("%-15.15s -----> Artikel ist nicht vorhanden <-----\n", t(article_slot(i)).c_str());
            continue;
          }
          const double q = store::get_double(F, quantity_slot(i));
          const double ek = store::get_double(fa, a::EK_NETTO);
          int unit = store::get_int16(fa, a::PREISEINHEIT);
          // A price unit of 0 counts as 1, so the division below cannot hit zero.
          if (unit == 0) unit = 1;
          // With a price of 200.00, 10 percent on top, unit 100 and quantity 50 this is 220 / 100
          // * 50 = 110.00, rounded only at the end.
          const double material = calc::round_cents((ek + ek * c.material_percent * 0.01) / unit * q);
          double labour = calc::round_cents(store::get_double(fa, a::MINUTEN) * c.minute_rate);
          // Both overheads are added before they are applied: 24.00 with 10 and 5 percent becomes
          // 27.60.
          labour = calc::round_cents(labour + labour * (c.overhead1 + c.overhead2) * 0.01);
          p.printf("%-15.15s %-50.50s\n", text_of(fa, a::ARTIKELNR).c_str(), text_of(fa, a::TEXT1).c_str());
          p.printf("%10.3f %-4.4s %-44.44s %9.2f %9.2f\n", q, text_of(fa, a::EINHEIT).c_str(),
                   text_of(fa, a::TEXT2).c_str(), material, labour);
          // The rounded amounts are added, so the totals agree with the printed lines. They start
          // at 0 for each Jumbo.
          material_sum += material;
          labour_sum += labour;
        }
        p.rule();
        // 61 characters is the width in front of the material column in the line above: 10, 4 and
        // 44 plus three blanks.
        p.printf("%61s%9.2f %9.2f\n", "", material_sum, labour_sum);
      };
      return true;
    }
    case 21:
      l.title = " 7 Jumbo - Kurz - Liste";
      l.column_head = {"Jumbo-Nr.      Jumbo - Bezeichnung"};
      l.print_record = [](ListPage& p, RunningSums&) {
        p.printf("%-14.14s - %-15.15s - %42.42s\n", t(j::NUMMER).c_str(), t(j::MATCHCODE).c_str(), t(j::TEXT).c_str());
      };
      return true;
    case 22:
      l.title = " 6 Jumbo Leistung / Material - Liste";
      l.column_head = {cost_head};
      l.passes = [](const ListSelection&) { return has_missing_component(); };
      l.print_record = [](ListPage& p, RunningSums&) {
        p.printf("Jumbo %-14.14s - %50.50s\n", t(j::NUMMER).c_str(), t(j::TEXT).c_str());
        // The filter stops at the first missing article and keeps no note of it, so all components
        // are read again here.
        for (int i = 0; i < COMPONENTS; ++i)
          if (component_used(i) && !read_component(i))
            p.printf("%-15.15s -----> Artikel ist nicht vorhanden <-----\n", t(article_slot(i)).c_str());
      };
      return true;
    default:
      return false;
  }
}

}  // namespace lists
