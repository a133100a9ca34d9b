// The customer list and the address labels.
#include "lists/list_types.h"
#include "print/print_engine.h"
#include "slots/akunden.h"
#include "store/file_table.h"

namespace lists {
namespace {

namespace k = slots::akunden;
// Builds the definitions of the customer list (type 1) and the address labels (type 2).
// customer_list first sets what both share, the orders, the group filter and the CSV columns, then
// adds title and print function by type. The lambdas read the current customer record through t
// and tt, so it must be loaded before they run. For other types the result is false although the
// shared parts are already filled in, so the return value decides.
constexpr int F = store::F_AKUNDEN;

std::string t(int slot) { return text_of(F, slot); }
std::string tt(int slot) { return trimmed_of(F, slot); }

// "Für Kundengruppe": the group equals the text over the entered length.
bool group_passes(const ListSelection& s) {
  if (s.filter.empty() || uint8_t(s.filter[0]) < uint8_t('!')) return true;
  std::string want = s.filter;
  while (!want.empty() && want.back() == ' ') want.pop_back();
  // Only the entered length is compared: "BAU" passes the groups "BAU" and "BAUHOF". A group
  // shorter than the filter does not match.
  return t(k::SUCHBEGRIFF).compare(0, want.size(), want) == 0;
}

void address_label(ListPage& p, const CompanyValues& c) {
  if (!c.sender_line.empty()) {
    p.text("     ");
    // The control codes go straight to the print layer and do not count as lines. They enclose the
    // sender line, so the pair behind it must stay with the pair in front.
    print::out_control(10);
    print::out_control(0);
    p.printf("%-.60s", c.sender_line.c_str());
    print::out_control(1);
    print::out_control(11);
    p.text("\n\n");
  }
  p.printf("     %-5.5s\n", t(k::NUMMER).c_str());
  p.text("     ");
  // The first name is trimmed so that the surname follows after a single blank.
  if (!blank_field(F, k::VORNAME)) p.printf("%-.20s ", tt(k::VORNAME).c_str());
  p.printf("%-.40s\n", t(k::NAME).c_str());
  const bool no_addition = blank_field(F, k::ZUSATZ);
  if (!no_addition) p.printf("     %-40.40s\n", t(k::ZUSATZ).c_str());
  p.printf("     %-40.40s\n\n", t(k::STRASSE).c_str());
  p.printf("     %-40.40s\n", t(k::ORT).c_str());
  // Every label has the same height: a missing addition line is made up below.
  if (no_addition) p.text("\n");
  for (int i = 0; i < c.label_gap; ++i) p.text("\n");
}

}  // namespace

bool customer_list(int type, ListDefinition& l) {
  l = ListDefinition{};
  l.file = F;
  l.orders = {{1, k::NUMMER, 5}, {2, k::NAME, 40}};
  l.passes = [](const ListSelection& s) { return group_passes(s); };
  // Headings are written to the file unconverted and so must be UTF-8 already. The literal is
  // split before the "e", which would otherwise be read as part of the hex escape.
  for (const char* n : {"Kundennummer", "Anrede", "Vorname", "Name", "Zusatz", "Stra\xc3\x9f" "e", "Ort", "Telefon",
                        "Telefax", "Kundengruppe", "Info 1", "Info 2", "Info 3", "Info 4"})
    l.csv_columns.push_back({n});
  // The 14 slots stand in the order of the headings above, which is all that ties them together.
  l.csv_row = [](CsvRow& r) {
    for (int slot : {k::NUMMER, k::ANREDE, k::VORNAME, k::NAME, k::ZUSATZ, k::STRASSE, k::ORT, k::TELEFON, k::TELEFAX,
                     k::SUCHBEGRIFF, k::INFO1, k::INFO2, k::INFO3, k::INFO4})
      r.text(t(slot));
  };
  if (type == 1) {
    l.title = " 0 Kunden - Liste";
    l.column_head = {"Kd-Nr. / Adresse                         Kunden - Infos"};
    l.block_rule = true;
    l.print_record = [](ListPage& p, RunningSums&) {
      p.printf("%-5.5s     Telefon : %-20.20s Telefax : %-20.20s\n", t(k::NUMMER).c_str(), t(k::TELEFON).c_str(),
               t(k::TELEFAX).c_str());
      p.printf("%-15.15s                          %-38.38s\n", t(k::ANREDE).c_str(), t(k::ZUSATZ).c_str());
      p.printf("%-20.20s                     %-38.38s\n", t(k::VORNAME).c_str(), t(k::INFO1).c_str());
      p.printf("%-40.40s %-38.38s\n", t(k::NAME).c_str(), t(k::INFO2).c_str());
      p.printf("%-40.40s %-38.38s\n", t(k::STRASSE).c_str(), t(k::INFO3).c_str());
      p.printf("%-40.40s %-38.38s\n", t(k::ORT).c_str(), t(k::INFO4).c_str());
    };
    return true;
  }
  if (type == 2) {
    l.title = " 1 Kunden - Adressaufkleber drucken";
    l.head_on_first_page = false;
    l.closing_at_end = false;
    const CompanyValues c = read_company_values();
    l.print_record = [c](ListPage& p, RunningSums&) { address_label(p, c); };
    return true;
  }
  return false;
}

}  // namespace lists
