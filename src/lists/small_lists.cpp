// The short lists of one line per record: personnel, product and discount
// groups, suppliers.
#include "lists/list_types.h"
#include "print/amounts.h"
#include "slots/aliefer.h"
#include "slots/apers.h"
#include "slots/rabatt.h"
#include "slots/wgruppe.h"
#include "store/dictionary.h"
#include "store/file_table.h"

namespace lists {
namespace {

// Sets only the heading of each column. The order given here has to match the order in which
// csv_row puts out its values.
std::vector<CsvColumn> columns(std::initializer_list<const char*> names) {
  std::vector<CsvColumn> c;
  for (const char* n : names) c.push_back({n});
  return c;
}

}  // namespace

// Fills `l` with the layout for one list type and reads no record itself. The callbacks capture
// nothing and fetch their fields by file and slot when they run, so they can outlive this call,
// but the record to be listed must be loaded before print_record or csv_row is called.
bool small_list(int type, ListDefinition& l) {
  // Settings such as print_closing and block_rule are made in one case only; without the reset a
  // reused `l` would carry them into the next list. An unknown type thus returns false with `l`
  // emptied.
  l = ListDefinition{};
  switch (type) {
    case 30: {
      namespace p = slots::apers;
      constexpr int F = store::F_APERS;
      l.file = F;
      l.title = " 8 Personal - Liste";
      l.column_head = {"Pers.Nr  Name                               Stundenlohn"};
      l.orders = {{1, p::NUMMER, 3}};
      l.print_record = [](ListPage& pg, RunningSums& sums) {
        const double wage = store::get_double(F, p::STUNDENLOHN);
        pg.printf(print::currency_in("%-3.3s      %-30.30s   %10.2f DM\n").c_str(), text_of(F, p::NUMMER).c_str(), text_of(F, p::NAME).c_str(), wage);
        // sums[0] is the total of the hourly wages and sums[1] the head count; print_closing
        // relies on these two places.
        sums[0] += wage;
        sums[1] += 1;
      };
      // No staff gives a rate of 0, not a division by nothing.
      l.print_closing = [](ListPage& pg, const RunningSums& sums, bool) {
        // Mean hourly wage divided by 60: wages of 20 and 30 give 50 / 2 = 25 an hour, printed as
        // 0.42 a minute.
        pg.printf(print::currency_in("Mittellohn-Minute = %10.2f DM").c_str(), ratio_or_zero(sums[0], sums[1]) * (1.0 / 60.0));
      };
      l.double_rule_after_closing = true;
      l.csv_columns = columns({"Personalnummer", "Name", "Stundenlohn"});
      l.csv_row = [](CsvRow& r) {
        r.text(text_of(F, p::NUMMER));
        r.text(text_of(F, p::NAME));
        r.number(store::get_double(F, p::STUNDENLOHN));
      };
      return true;
    }
    case 70: {
      namespace w = slots::wgruppe;
      constexpr int F = store::F_WGRUPPE;
      l.file = F;
      l.title = "14 Warengruppen - Liste";
      l.column_head = {"Warengruppe   Bezeichnung"};
      l.orders = {{1, w::WARENGRUPPE, 3}, {2, w::NAME, 40}};
      l.print_record = [](ListPage& pg, RunningSums&) {
        // Width and precision together both pad and cut, so a line keeps its columns whatever the
        // length of the name.
        pg.printf("       %3.3s    %40.40s\n", text_of(F, w::WARENGRUPPE).c_str(), text_of(F, w::NAME).c_str());
      };
      l.csv_columns = columns({"Warengruppe", "Bezeichnung"});
      l.csv_row = [](CsvRow& r) {
        r.text(text_of(F, w::WARENGRUPPE));
        r.text(text_of(F, w::NAME));
      };
      return true;
    }
    case 71: {
      namespace g = slots::rabatt;
      constexpr int F = store::F_RABATT;
      l.file = F;
      l.title = "15 Rabattgruppen - Liste";
      l.column_head = {"Rab.-Gr. Bezeichnung                               Multi Zuschlag Rabatt Kenner"};
      l.orders = {{1, g::RABATTGRUPPE, 4}};
      l.print_record = [](ListPage& pg, RunningSums&) {
        pg.printf("   %4.4s  %40.40s %6.2f  %6.2f  %6.2f   %1.1s\n", text_of(F, g::RABATTGRUPPE).c_str(),
                  text_of(F, g::TEXT).c_str(), store::get_double(F, g::MULTIPLIKATOR),
                  store::get_double(F, g::AUFSCHLAG), store::get_double(F, g::RABATT),
                  text_of(F, g::KENNZEICHEN).c_str());
      };
      l.csv_columns = columns({"Rabattgruppe", "Bezeichnung", "Multiplikator", "Zuschlag", "Rabatt", "Kenner"});
      l.csv_row = [](CsvRow& r) {
        r.text(text_of(F, g::RABATTGRUPPE));
        r.text(text_of(F, g::TEXT));
        // The multiplier is the one value here that passes a 3 instead of taking number's default.
        // On the printed list it is rounded to two places, so 1.256 shows as 1.26.
        r.number(store::get_double(F, g::MULTIPLIKATOR), 3);
        r.number(store::get_double(F, g::AUFSCHLAG));
        r.number(store::get_double(F, g::RABATT));
        r.text(text_of(F, g::KENNZEICHEN));
      };
      return true;
    }
    case 80: {
      namespace s = slots::aliefer;
      constexpr int F = store::F_ALIEFER;
      l.file = F;
      l.title = "17 Lieferanten - Liste";
      l.column_head = {"Lieferanten - Nr. / Adresse              Lieferanten - Infos"};
      l.orders = {{1, s::NUMMER, 5}, {2, s::NAME, 40}};
      l.block_rule = true;
      l.print_record = [](ListPage& pg, RunningSums&) {
        // A supplier takes four lines and a blank one. The name is cut to 20 characters here, and
        // the telephone number appears in the CSV row only.
        pg.printf("%-5.5s  %-10.10s\n", text_of(F, s::NUMMER).c_str(), text_of(F, s::KURZNAME).c_str());
        pg.printf("       %-20.20s\n", text_of(F, s::NAME).c_str());
        pg.printf("       %-40.40s\n", text_of(F, s::STRASSE).c_str());
        pg.printf("       %-40.40s\n\n", text_of(F, s::ORT).c_str());
      };
      // The two bytes are the UTF-8 form of ß. The literal is split before the "e" because that
      // letter is a hex digit and would be read as part of the escape.
      l.csv_columns = columns({"Lieferantennummer", "Kurzname", "Name", "Stra\xc3\x9f" "e", "Ort", "Telefon"});
      l.csv_row = [](CsvRow& r) {
        for (int slot : {s::NUMMER, s::KURZNAME, s::NAME, s::STRASSE, s::ORT, s::TELEFON}) r.text(text_of(F, slot));
      };
      return true;
    }
    default:
      return false;
  }
}

}  // namespace lists
