// The article lists: long form, service texts, inventory and count list,
// the five price lists and the article labels.
#include <cmath>
#include <cstring>

#include "calc/money.h"
#include "lists/list_types.h"
#include "master/record_lookup.h"
#include "master/text_record.h"
#include "print/amounts.h"
#include "slots/aartikel.h"
#include "store/dictionary.h"
#include "store/file_table.h"

namespace lists {
namespace {

namespace a = slots::aartikel;
// Builds the definitions of list types 10 to 19. article_list picks a case by type, sets title,
// heads and columns, and stores lambdas that filter, print and export one article. The lambdas get
// no record passed in: they read their fields through t and d from the current record of F, so an
// article must be loaded before they are called. Company values are read once while the definition
// is built and captured by value, so one run calculates with the same rates throughout.
constexpr int F = store::F_AARTIKEL;

std::string t(int slot) { return text_of(F, slot); }
double d(int slot) { return store::get_double(F, slot); }

// The matchcode filter of the article lists compares all 15 characters.
bool matchcode_passes(const ListSelection& s) {
  // No filter, or one that starts with a blank or control character, lets all articles pass. The
  // cast keeps CP437 umlauts, which are negative where char is signed, from counting as blank.
  if (s.filter.empty() || uint8_t(s.filter[0]) < uint8_t('!')) return true;
  // Both sides are cut or padded to 15 characters, so "ROHR" finds the matchcode "ROHR" but not
  // "ROHRE".
  std::string want = s.filter.substr(0, 15);
  want.resize(15, ' ');
  std::string have = t(a::MATCHCODE);
  have.resize(15, ' ');
  return want == have;
}

// Only the first character of between matters: '-' puts a dash between number and text, anything
// else leaves blanks. The matchcode stands on the second line, so an article with a blank TEXT2
// shows no matchcode either.
void number_lines(ListPage& p, const char* between) {
  p.printf(between[0] == '-' ? "%-15.15s - %-50.50s\n" : "%-15.15s   %-50.50s\n", t(a::ARTIKELNR).c_str(),
           t(a::TEXT1).c_str());
  if (!blank_field(F, a::TEXT2)) p.printf("%-15.15s - %-50.50s\n", t(a::MATCHCODE).c_str(), t(a::TEXT2).c_str());
}

// Purchase price per unit: divided by the price unit when that is above 1.
double unit_purchase_price() {
  double price = d(a::EK_NETTO);
  int unit = store::get_int16(F, a::PREISEINHEIT);
  // 250.00 for a price unit of 100 gives 2.50. Units of 0 and 1 return the price untouched, which
  // also keeps a zero out of the division. The rounding comes before any multiplication by the
  // stock.
  return unit > 1 ? calc::round_cents(price / unit) : price;
}

// A stock this close to nothing is not counted as stock.
bool has_stock() {
  // Both limits are exclusive: 0.01 and -0.01 count as stock, 0.005 does not. A negative stock is
  // therefore listed too.
  double s = d(a::BESTAND);
  return !(s > -0.01 && s < 0.01);
}

// Lines of one text of the article (long text or additional text).
void text_lines(ListPage& p, int text_file, const std::string& key) {
  master::TextRecord tr;
  if (!master::init_text(tr, text_file, key.data(), int(key.size()))) return;
  if (master::read_text(tr) != 0) return;  // no text: nothing to list
  // Text lines are numbered from 1. The length is checked before each line because the engine
  // looks at it only after a whole record; new_page prints the head again and sets the count back
  // to 0.
  for (int i = 1; i <= tr.lines(); ++i) {
    // A long text pages by itself.
    if (p.line_count() > 55) p.new_page();
    // The length comes from tr.width, so the line needs no terminating zero. The 18 blanks put the
    // text under the article text of number_lines.
    p.printf("                  %-50.50s\n", std::string(reinterpret_cast<const char*>(tr.line(i)), size_t(tr.width)).c_str());
  }
}

// Text keys start with the supplier in exactly 5 characters; a shorter one is padded, or the parts
// behind it would shift.
std::string supplier_prefix() {
  std::string s = t(a::LIEFERANT);
  s.resize(5, ' ');
  return s;
}

// Labels and slots share the index type - 13 and must stay in the same order: type 15 gives index
// 2, "VK- Preis 2" and VK2.
const char* const PRICE_LABELS[5] = {"EK - Preis", "VK- Preis 1", "VK- Preis 2", "VK- Preis 3", "VK- Preis 4"};
const int PRICE_SLOTS[5] = {a::EK_NETTO, a::VK1, a::VK2, a::VK3, a::VK4};

std::vector<CsvColumn> columns(std::initializer_list<std::string> names) {
  std::vector<CsvColumn> c;
  for (const std::string& n : names) c.push_back({n});
  return c;
}

// Common start of all cases. It has to run before a case sets its own passes, since it would
// overwrite that with the plain matchcode filter.
void base(ListDefinition& l, const char* title) {
  l.file = F;
  l.title = title;
  l.orders = {{1, a::ARTIKELNR, 15}, {2, a::TEXT1, 50}};
  l.passes = [](const ListSelection& s) { return matchcode_passes(s); };
}

}  // namespace

// The definition is emptied first, so nothing set by a builder tried earlier remains. An unknown
// type returns false and leaves it empty.
bool article_list(int type, ListDefinition& l) {
  l = ListDefinition{};
  switch (type) {
    case 10: {
      base(l, " 2 Artikel - Kurzliste");
      l.column_head = {"Artikel Nr.       Bezeichnung", "Matchcode         Dimension",
                       print::currency_in("Code  Dim.  Montagezeit                         EK-Preis DM"),
                       print::currency_in("   VK >1<    VK >2<    VK >3<    VK >4<  Ums.Stk.    Ums.DM  Jahr Stk.  Jahr DM")};
      l.block_rule = true;
      const double rate = labour_minute_rate(read_company_values());
      l.print_record = [rate](ListPage& p, RunningSums&) {
        number_lines(p, "-");
        // The format goes through currency_in before printf sees it, so its fields must still fit
        // the arguments in number and order. At a rate of 0.80, 30 minutes print as 24.00.
        p.printf(print::currency_in("%-4.4s  %-4.4s %8.2f Minuten = %9.2f DM   EK = %9.2f DM\n").c_str(), t(a::ART).c_str(), t(a::EINHEIT).c_str(),
                 d(a::MINUTEN), calc::round_cents(d(a::MINUTEN) * rate), d(a::EK_NETTO));
        for (int slot : {a::VK1, a::VK2, a::VK3, a::VK4, a::MENGE_MONAT, a::UMSATZ_MONAT, a::MENGE_JAHR, a::UMSATZ_JAHR})
          p.printf("%9.2f ", d(slot));
        p.text("\n");
      };
      l.csv_columns = columns({"Artikelnummer", "Bezeichnung", "Bezeichnung 2", "Matchcode", "Code", "Einheit",
                               "Montagezeit", print::currency_in("Lohn DM"), "EK-Preis", "VK 1", "VK 2", "VK 3", "VK 4", "Umsatz Stk. Monat",
                               print::currency_in("Umsatz DM Monat"), "Umsatz Stk. Jahr", print::currency_in("Umsatz DM Jahr")});
      // Cells meet their headings by position alone: six texts, two labour figures and nine
      // amounts for the 17 columns above. A new column has to go into both places.
      l.csv_row = [rate](CsvRow& r) {
        for (int slot : {a::ARTIKELNR, a::TEXT1, a::TEXT2, a::MATCHCODE, a::ART, a::EINHEIT}) r.text(t(slot));
        r.number(d(a::MINUTEN));
        r.number(calc::round_cents(d(a::MINUTEN) * rate));
        for (int slot : {a::EK_NETTO, a::VK1, a::VK2, a::VK3, a::VK4, a::MENGE_MONAT, a::UMSATZ_MONAT, a::MENGE_JAHR,
                         a::UMSATZ_JAHR})
          r.number(d(slot));
      };
      return true;
    }
    case 11:
      base(l, " 3 Leistungstext - Liste");
      l.column_head = {"Leist.  Nr.       Leistungs-Texte"};
      l.block_rule = true;
      l.print_record = [](ListPage& p, RunningSums&) {
        number_lines(p, "-");
        // The long text is keyed by supplier and an 8-character number; a blank number means there
        // is none to look up.
        if (!blank_field(F, a::LANGTEXTNR)) {
          std::string number = t(a::LANGTEXTNR);
          number.resize(8, ' ');
          text_lines(p, store::F_ARTTEXT, supplier_prefix() + number);
        }
        // The additional text has no number of its own and is looked up by supplier and article
        // number. If it is missing, text_lines prints nothing.
        std::string article = t(a::ARTIKELNR);
        article.resize(15, ' ');
        text_lines(p, store::F_DIMTEXT, supplier_prefix() + article);
      };
      l.csv_columns = columns({"Artikelnummer", "Bezeichnung", "Bezeichnung 2", "Matchcode", "Langtext-Nr."});
      l.csv_row = [](CsvRow& r) {
        for (int slot : {a::ARTIKELNR, a::TEXT1, a::TEXT2, a::MATCHCODE, a::LANGTEXTNR}) r.text(t(slot));
      };
      return true;
    case 12:
    case 18: {
      const bool count_list = type == 18;
      base(l, count_list ? "20 Artikel - Inventur - Z\x84hlliste" : " 4 Artikel Inventur - Liste");
      l.column_head = {count_list ? "Artikel Nr.       Bezeichnung"
                                  : "Artikel Nr.       Bezeichnung               EK-Preis  Bestand          Lagerwert"};
      l.block_rule = true;
      // Replaces the filter set by base, so the matchcode test has to be repeated here. Articles
      // without stock drop out of both types, in print and in CSV.
      l.passes = [](const ListSelection& s) { return matchcode_passes(s) && has_stock(); };
      l.print_record = [count_list](ListPage& p, RunningSums& sums) {
        number_lines(p, " ");
        p.printf("%-4.4s", t(a::ART).c_str());
        // The count list stops after the article code and adds nothing to the sums.
        if (count_list) {
          p.text("\n");
          return;
        }
        const double price = unit_purchase_price(), stock = d(a::BESTAND), value = stock * price;
        p.printf(print::currency_in("%36s%9.2f DM %8.2f %-4.4s %10.2f DM\n").c_str(), "", price, stock, t(a::EINHEIT).c_str(), value);
        // The unrounded product is added, so with fractional stocks the total can differ by cents
        // from the printed lines.
        sums[0] += value;
      };
      if (!count_list) {
        // The final flag is ignored: each full paper page closes with the stock value so far, the
        // last one with the whole sum.
        l.print_closing = [](ListPage& p, const RunningSums& sums, bool) { p.printf(print::currency_in("Gesamtlagerwert  %14.2f DM").c_str(), sums[0]); };
        l.double_rule_after_closing = true;
      }
      l.csv_columns = columns({"Artikelnummer", "Bezeichnung", "Matchcode", "Code", "EK-Preis", "Bestand", "Einheit",
                               "Lagerwert"});
      l.csv_row = [](CsvRow& r) {
        for (int slot : {a::ARTIKELNR, a::TEXT1, a::MATCHCODE, a::ART}) r.text(t(slot));
        const double price = unit_purchase_price(), stock = d(a::BESTAND);
        r.number(price);
        r.number(stock);
        r.text(t(a::EINHEIT));
        r.number(stock * price);
      };
      return true;
    }
    case 13: case 14: case 15: case 16: case 17: {
      const int which = type - 13;
      base(l, " 5 Artikel - Preisliste");
      std::string head = "Artikel Nr.       Bezeichnung";
      // The price label is appended to this head line; the padding moves it over the price, which
      // starts after 69 characters.
      head.resize(70, ' ');
      l.column_head = {head};
      l.price_label = PRICE_LABELS[which];
      const int slot = PRICE_SLOTS[which];
      l.print_record = [slot](ListPage& p, RunningSums&) {
        p.printf("%-15.15s - %-50.50s %9.2f\n", t(a::ARTIKELNR).c_str(), t(a::TEXT1).c_str(), d(slot));
        if (!blank_field(F, a::TEXT2)) p.printf("%-15.15s - %-50.50s\n", t(a::MATCHCODE).c_str(), t(a::TEXT2).c_str());
      };
      l.csv_columns = columns({"Artikelnummer", "Bezeichnung", "Bezeichnung 2", "Matchcode", PRICE_LABELS[which]});
      l.csv_row = [slot](CsvRow& r) {
        for (int s : {a::ARTIKELNR, a::TEXT1, a::TEXT2, a::MATCHCODE}) r.text(t(s));
        r.number(d(slot));
      };
      return true;
    }
    case 19: {
      base(l, "22 Artikel-Etiketten");
      l.head_on_first_page = false;
      // Without a closing there is also no form feed after the last label.
      l.closing_at_end = false;
      const CompanyValues c = read_company_values();
      l.print_record = [c](ListPage& p, RunningSums&) {
        const double net = d(a::VK4);
        p.printf("Artikel-Nr. : %-15.15s\n", t(a::ARTIKELNR).c_str());
        p.printf("%-50.50s\n", t(a::TEXT1).c_str());
        // Printed even when blank, so that all labels keep the same height.
        p.printf("%-50.50s\n", t(a::TEXT2).c_str());
        p.rule(0xCD, 50);
        // A net price of 100.00 at 19 percent gives 119.00. The CSV row repeats this formula, so
        // both must change together.
        p.printf("Netto : %-8.2f incl. Mwst. : %8.2f\n", net, calc::round_cents(net + net * c.vat_percent * 0.01));
        for (int i = 0; i < c.label_gap; ++i) p.text("\n");
      };
      l.csv_columns = columns({"Artikelnummer", "Bezeichnung", "Bezeichnung 2", "Netto", "incl. MwSt."});
      l.csv_row = [c](CsvRow& r) {
        const double net = d(a::VK4);
        for (int s : {a::ARTIKELNR, a::TEXT1, a::TEXT2}) r.text(t(s));
        r.number(net);
        r.number(calc::round_cents(net + net * c.vat_percent * 0.01));
      };
      return true;
    }
    default:
      return false;
  }
}

}  // namespace lists
