// The lists of the maintenance contracts: the contract list, labels with
// the installation's address, one work sheet per contract and the list of
// what the contracts invoice. No menu item starts them.
#include <climits>
#include <memory>

#include "lists/list_types.h"
#include "slots/wartung.h"
#include "store/dictionary.h"
#include "store/file_table.h"

namespace lists {
namespace {

namespace w = slots::wartung;
constexpr int F = store::F_WARTUNG;

std::string t(int slot) { return text_of(F, slot); }

// "Für Kennzeichen ": the marker equals the filter over 4 characters.
bool marker_passes(const ListSelection& s) {
  if (s.filter.empty() || uint8_t(s.filter[0]) < uint8_t('!')) return true;
  std::string want = s.filter.substr(0, 4);
  want.resize(4, ' ');
  return t(w::KENNZEICHEN).compare(0, 4, want) == 0;
}

void installation(ListPage& p) {
  p.printf("%-40.40s\n", t(w::ANLAGE).c_str());
  p.printf("%-40.40s\n", t(w::ANLAGE_STRASSE).c_str());
  p.printf("%-40.40s\n", t(w::ANLAGE_ORT).c_str());
}

}  // namespace

bool maintenance_list(int type, ListDefinition& l) {
  if (type < 3 || type > 6) return false;
  l = ListDefinition{};
  l.file = F;
  l.orders = {{1, w::SCHLUESSEL, 11}};
  l.passes = [](const ListSelection& s) { return marker_passes(s); };
  for (const char* n : {"Schl\xc3\xbc" "ssel", "Vertrag", "Kunde", "Anlage", "Stra\xc3\x9f" "e", "Ort", "Kennzeichen",
                        "Letzte Wartung", "Intervall", "Nettopreis", "Rechnung"})
    l.csv_columns.push_back({n});
  l.csv_row = [](CsvRow& r) {
    for (int slot : {w::SCHLUESSEL, w::VERTRAGSNR, w::KUNDENNAME, w::ANLAGE, w::ANLAGE_STRASSE, w::ANLAGE_ORT,
                     w::KENNZEICHEN, w::LETZTE_WARTUNG})
      r.text(t(slot));
    r.integer(store::get_int16(F, w::INTERVALL));
    r.number(store::get_double(F, w::NETTOPREIS));
    r.text(t(w::RECHNUNGSNR));
  };
  switch (type) {
    case 3:
      l.title = "16 Kunden - Wartungs - Liste";
      l.column_head = {"Kunde/Vertrag Kundenname                               Anlage"};
      l.block_rule = true;
      l.print_record = [](ListPage& p, RunningSums&) {
        p.printf("%-11.11s   %-40.40s %-25.25s\n", t(w::SCHLUESSEL).c_str(), t(w::KUNDENNAME).c_str(),
                 t(w::ANLAGE).c_str());
        p.printf("Letzte Wartung : %-8.8s  Intervall : %4d  Kennzeichen : %-4.4s\n", t(w::LETZTE_WARTUNG).c_str(),
                 int(store::get_int16(F, w::INTERVALL)), t(w::KENNZEICHEN).c_str());
      };
      return true;
    case 4:
      // Labels with the installation's address: no head, no closing line.
      l.title = "16 Kunden - Wartungs - Liste";
      l.head_on_first_page = false;
      l.closing_at_end = false;
      l.print_record = [](ListPage& p, RunningSums&) {
        installation(p);
        p.text("\n\n");
      };
      return true;
    case 5:
      // One work sheet per contract, each on a page of its own.
      l.title = "18 Wartungs - Arbeitsscheine";
      l.head_on_first_page = false;
      // The engine's page change would print a list head: the sheets start
      // their pages themselves, the first one without a form feed.
      l.paper_page_length = l.screen_page_length = INT_MAX / 2;
      l.print_record = [first = std::make_shared<bool>(true)](ListPage& p, RunningSums&) {
        if (!*first) p.form_feed();
        *first = false;
        p.line("18 Wartungs - Arbeitsscheine");
        p.rule();
        p.printf("Vertrag : %-6.6s  Kunde : %-40.40s\n", t(w::VERTRAGSNR).c_str(), t(w::KUNDENNAME).c_str());
        installation(p);
        p.printf("%-38.38s  Telefon : %-20.20s\n", t(w::ANLAGE_TEXT).c_str(), t(w::ANLAGE_TELEFON).c_str());
        p.printf("Letzte Wartung : %-8.8s  Intervall : %4d  Monteur : %-3.3s\n", t(w::LETZTE_WARTUNG).c_str(),
                 int(store::get_int16(F, w::INTERVALL)), t(w::MONTEUR).c_str());
        p.rule();
        for (int slot = w::INFO1; slot <= w::INFO8; ++slot)
          if (!blank_field(F, slot)) p.printf("%-40.40s\n", t(slot).c_str());
      };
      return true;
    default:
      l.title = "19 Wartungs - Rechnungen";
      l.column_head = {"Kunde/Vertrag Kundenname                               Rechn.Nr.   Nettopreis"};
      l.print_record = [](ListPage& p, RunningSums& sums) {
        const double price = store::get_double(F, w::NETTOPREIS);
        p.printf("%-11.11s   %-40.40s %-6.6s    %10.2f\n", t(w::SCHLUESSEL).c_str(), t(w::KUNDENNAME).c_str(),
                 t(w::RECHNUNGSNR).c_str(), price);
        sums[0] += price;
      };
      l.print_closing = [](ListPage& p, const RunningSums& sums, bool) {
        p.rule();
        p.printf("%-62s%10.2f\n", "Summe", sums[0]);
      };
      return true;
  }
}

}  // namespace lists
