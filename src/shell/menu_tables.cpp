/*
 * Holds the menus as constant data: for each menu a table of texts and a table of actions, joined
 * by menu() into a MenuDef with position and help base. Entry 0 of a text table is the heading, so
 * item n runs action n - 1, and both tables must be changed at the same place. The accessors at
 * the end return references to these static records, which main_menu.cpp walks through. What an
 * arg means is decided by the entry point its action reaches.
 */
#include "shell/menu_tables.h"

#include "platform/cp437.h"

namespace shell {

namespace {

using A = Action;

const char* const BAR1[] = {
    "Angebots-  &  Auftragswesen"_cp,
    "Aufträge/Angebote         erfassen/ändern"_cp,
    "Aufträge/Angebote                 löschen"_cp,
    "Aufmass(e)                erfassen/ändern"_cp,
    "Reparatur-Rechnung(en)           erfassen"_cp,
    "Akonto-Rechnung(en) (pauschal)   erfassen"_cp,
    "Reparatur/Akonto-Rechnungen       löschen"_cp,
    "Tagesdatum ändern"_cp,
    "Stundenzettel (Aufträge)  erfassen/ändern"_cp,
};
// Items 2 and 6 delete documents but run as DOCUMENT_HUB, told apart from the printing kinds by 99
// and 98. Items 4 and 5 share the invoice entry and differ only in the arg. Args left out are 0.
const ItemAction BAR1_ACTIONS[] = {
    {A::ORDERS, 1}, {A::DOCUMENT_HUB, 99}, {A::MEASUREMENTS, 99}, {A::INVOICES, 0},
    {A::INVOICES, 20}, {A::DOCUMENT_HUB, 98}, {A::TODAY_DATE}, {A::TIME_SHEETS},
};

const char* const BAR2[] = {
    "Druck  -   Programme"_cp,
    "Angebote                 drucken (Formular)"_cp,
    "Blankett                 drucken (Blanko)"_cp,
    "Auftragsbestätigung      drucken (Formular)"_cp,
    "Rechnung (aus Auftrag)   drucken (Formular)"_cp,
    "Rechnung stornieren              (Formular)"_cp,
    "Gutschrift               drucken (Formular)"_cp,
    "Reparaturrechnung        drucken (Formular)"_cp,
    "Lieferrechnung           drucken (Formular)"_cp,
    "Lieferscheine            drucken (Formular)"_cp,
    "Preisprotokoll           drucken (Blanko)"_cp,
    "Aufmass(e)               drucken (Blanko)"_cp,
    "Akontoforderung          drucken (Formular)"_cp,
    "Baustellenbeschreibung   drucken (Blanko)"_cp,
    "Material-Einsatz-Liste   drucken (Blanko)"_cp,
    "Vorkalkulation           drucken (Blanko)"_cp,
    "Auftragsübersicht zeigen/drucken (Blanko)"_cp,
};
// Read row by row: the first row serves items 1 to 4. The args are kinds, not a running count:
// item 9 (Lieferscheine) is DOCUMENT_HUB 6, item 10 (Preisprotokoll) is PRINT_BATCH 9. The arg of
// DEPOSIT_REQUEST is ignored by its entry point.
const ItemAction BAR2_ACTIONS[] = {
    {A::PRINT_BATCH, 0},     {A::PRINT_BATCH, 8},     {A::DOCUMENT_HUB, 2},  {A::DOCUMENT_HUB, 3},
    {A::DOCUMENT_HUB, 5},    {A::DOCUMENT_HUB, 15},   {A::DOCUMENT_HUB, 4},  {A::DOCUMENT_HUB, 13},
    {A::DOCUMENT_HUB, 6},    {A::PRINT_BATCH, 9},     {A::AUFMASS_SPOOL},    {A::DEPOSIT_REQUEST, 0},
    {A::PRINT_BATCH, 1},     {A::PRINT_BATCH, 11},    {A::DOCUMENT_HUB, 7},  {A::ORDER_OVERVIEW},
};

const char* const BAR3[] = {
    "Kundenforderungs  -   Datei"_cp,
    "Zahlungseingänge  verbuchen"_cp,
    "Liste der  offenen   Posten"_cp,
    "Einzelne Rechnungen mahnen"_cp,
    "Mahnungen an Kunden drucken"_cp,
    "Buchungs-Journal    drucken"_cp,
    "Buchungsdatei KHK-Fibu erstellen"_cp,
};
// Dunning 1 is for single invoices, 0 for the letters to customers. LIST 42 is no list: run_list
// sends it to the booking file menu.
const ItemAction BAR3_ACTIONS[] = {
    {A::PAYMENTS, 0}, {A::LIST, 40}, {A::DUNNING, 1}, {A::DUNNING, 0}, {A::LIST, 41}, {A::LIST, 42},
};

const char* const BAR4[] = {
    "Dateien       bearbeiten"_cp,
    "Kunden             Datei"_cp,
    "Artikel            Datei"_cp,
    "Jumbo              Datei"_cp,
    "Kundenforderungs - Datei"_cp,
    "Warengruppen       Datei"_cp,
    "Rabattgruppen      Datei"_cp,
    "Lieferanten        Datei"_cp,
    "Kopf & Fußtext     Datei"_cp,
    "Kopf & Fußtexte zuordnen"_cp,
    "Firmen    -    Parameter"_cp,
    "Personal           Datei"_cp,
};
// For MASTER_FILE the args are the file and its long-text file; the mode is added by
// run_second_level. File 0 is a real file, the customers, so 0 must not be taken for "none". The
// two SINGLE_RECORD items make run_action derive the company settings again.
const ItemAction BAR4_ACTIONS[] = {
    {A::MASTER_FILE, 0, 19}, {A::MASTER_FILE, 1, 5}, {A::MASTER_FILE, 2, 0},  {A::MASTER_FILE, 4, 0},
    {A::MASTER_FILE, 14, 0}, {A::MASTER_FILE, 15, 0}, {A::MASTER_FILE, 17, 0}, {A::TEXT_FILES, 8, 0},
    {A::SINGLE_RECORD, 11},  {A::SINGLE_RECORD, 7},  {A::MASTER_FILE, 3, 0},
};

const char* const BAR5[] = {
    "     L i s t e n        "_cp,
    "Kunden     -         Liste"_cp,
    "Adressaufkleber    drucken"_cp,
    "Artikel     -       Listen"_cp,
    "Jumbo Leist.& Mat. - Liste"_cp,
    "Jumbo - Kurztext  -  Liste"_cp,
    "Jumbo-Artikel -  Prüfliste"_cp,
    "Angebots      -      Liste"_cp,
    "Auftrags      -      Liste"_cp,
    "Matchcode     -      Liste"_cp,
    "Warengruppen  -      Liste"_cp,
    "Rabattgruppen -      Liste"_cp,
    "Lieferanten   -      Liste"_cp,
    "Personal      -      Liste"_cp,
};
// The LIST numbers are types that run_list sorts to the module in charge. Items 3 and 9 carry no
// type, as they open a second level where the list is chosen.
const ItemAction BAR5_ACTIONS[] = {
    {A::LIST, 1},  {A::LIST, 2},  {A::ARTICLE_LISTS},    {A::LIST, 20}, {A::LIST, 21}, {A::LIST, 22},
    {A::LIST, 60}, {A::LIST, 61}, {A::MATCHCODE_LISTS},  {A::LIST, 70}, {A::LIST, 71}, {A::LIST, 80},
    {A::LIST, 30},
};

const char* const BAR6[] = {
    "Monats/Jahres-Abschluß"_cp,
    "Monats    -   Abschluß"_cp,
    "Jahres    -   Abschluß"_cp,
};
// The arg tells the closings apart: 1 for the month, 2 for the year.
const ItemAction BAR6_ACTIONS[] = {{A::CLOSING, 1}, {A::CLOSING, 2}};

const char* const BAR7[] = {
    "    Diverse    Programme   "_cp,
    "Material      -                Eingang"_cp,
    "Material      -                Ausgang"_cp,
    "Materialbestand               eingeben"_cp,
    "Artikel  -               Preisänderung"_cp,
    "Artikel  Matchcode              ändern"_cp,
    "Jumbo    Matchcode              ändern"_cp,
    "DATANORM-Disketten            einlesen"_cp,
    "ZVEH - Disketten              einlesen"_cp,
    "Artikel-Lieferanten             ändern"_cp,
    "Jumbo-Artikel                   ändern"_cp,
    "φ-EK mit EK            gleichsetzen   "_cp,
    "Rabattgruppe                 ermitteln"_cp,
    "Warengruppen                 ermitteln"_cp,
    "Rabattgruppen                 zuordnen"_cp,
    "Warengruppen                  zuordnen"_cp,
    "Artikel-Matchode über Stichwort ändern"_cp,
};
// The first three items share one entry point: 0 books goods in, 1 books goods out, 2 enters the
// stock itself. The others take no arg.
const ItemAction BAR7_ACTIONS[] = {
    {A::STOCK_MOVEMENT, 0},      {A::STOCK_MOVEMENT, 1},     {A::STOCK_MOVEMENT, 2},
    {A::ARTICLE_PRICES},         {A::ARTICLE_MATCHCODES},    {A::JUMBO_MATCHCODES},
    {A::DATANORM},               {A::ZVEH},                  {A::ARTICLE_SUPPLIER},
    {A::JUMBO_COMPONENTS},       {A::AVERAGE_PRICE},         {A::BUILD_DISCOUNT_GROUPS},
    {A::BUILD_PRODUCT_GROUPS},   {A::ASSIGN_DISCOUNT_GROUP}, {A::ASSIGN_PRODUCT_GROUP},
    {A::MATCHCODE_BY_KEYWORD},
};

const char* const BAR8[] = {
    "   Programm beenden    "_cp,
    "Auftrags-Programm beenden"_cp,
};
// The only action that does not come back to the menu.
const ItemAction BAR8_ACTIONS[] = {{A::EXIT}};

// Second levels; entry 0 is replaced by the first-level item that opens them.
const char* const MASTER_LEVEL[] = {
    "",
    "neue Daten erfassen"_cp,
    "bestehende Daten suchen/ändern"_cp,
    "bestehende Daten löschen"_cp,
};
// These are not run as they stand: run_second_level takes arg as the mode and moves it to arg3,
// behind the file and long-text file of the first level.
const ItemAction MASTER_LEVEL_ACTIONS[] = {{A::MASTER_MODE, 0}, {A::MASTER_MODE, 1}, {A::MASTER_MODE, 2}};

const char* const ARTICLE_LISTS_LEVEL[] = {
    "",
    "Artikel-Liste  (Langform)"_cp,
    "Artikel  - Leistungstexte"_cp,
    "Artikel Inventur  - Liste"_cp,
    "Artikel - Zähl    - Liste"_cp,
    "Einkaufspreis     - Liste"_cp,
    "Verkaufspreis 1   - Liste"_cp,
    "Verkaufspreis 2   - Liste"_cp,
    "Verkaufspreis 3   - Liste"_cp,
    "Verkaufspreis 4   - Liste"_cp,
    "Artikel-Etiketten drucken"_cp,
};
// The types do not follow the order of the items: item 4 (Zähl-Liste) is 18, item 5
// (Einkaufspreis) is 13, and item 10 (Etiketten) is 19.
const ItemAction ARTICLE_LISTS_ACTIONS[] = {
    {A::LIST, 10}, {A::LIST, 11}, {A::LIST, 12}, {A::LIST, 18}, {A::LIST, 13},
    {A::LIST, 14}, {A::LIST, 15}, {A::LIST, 16}, {A::LIST, 17}, {A::LIST, 19},
};

const char* const MATCHCODE_LEVEL[] = {
    "",
    "Artikel - Matchcodes"_cp,
    "Jumbo   - Matchcodes"_cp,
};
// run_second_level asks whether the printer is switched on before it runs either of these.
const ItemAction MATCHCODE_ACTIONS[] = {{A::MATCHCODE_LIST, 1}, {A::MATCHCODE_LIST, 2}};

// Takes the tables as references to arrays, so the compiler works out both lengths and count
// cannot differ from the number of actions.
template <size_t N, size_t M>
constexpr MenuDef menu(const char* const (&table)[N], const ItemAction (&actions)[M], int top, int left,
                       unsigned help_base) {
  // BAR1 has 9 texts and 8 actions, which fits. A missing or extra entry stops the build, but two
  // swapped actions pass unnoticed.
  static_assert(N == M + 1, "one action per item");
  return MenuDef{table, actions, int(M), top, left, help_base};
}

// The place in this array is the bar number less 1, so the order here decides which pull-down a
// bar entry opens. The help bases do not rise with the bar number: bar 4 has 6000, bar 2 has
// 10000.
const MenuDef BARS[BAR_ENTRIES] = {
    menu(BAR1, BAR1_ACTIONS, 2, 0, 4000),   menu(BAR2, BAR2_ACTIONS, 2, 9, 10000),
    menu(BAR3, BAR3_ACTIONS, 2, 19, 12000), menu(BAR4, BAR4_ACTIONS, 2, 29, 6000),
    menu(BAR5, BAR5_ACTIONS, 2, 39, 8000),  menu(BAR6, BAR6_ACTIONS, 2, 49, 14000),
    menu(BAR7, BAR7_ACTIONS, 2, 59, 16000), menu(BAR8, BAR8_ACTIONS, 2, 69, 18000),
};
// One menu serves each master file, because heading and file come from the first-level item; its
// position is therefore the same whichever item opened it.
const MenuDef MASTER_MENU = menu(MASTER_LEVEL, MASTER_LEVEL_ACTIONS, 12, 1, 20000);
const MenuDef ARTICLE_LISTS_MENU = menu(ARTICLE_LISTS_LEVEL, ARTICLE_LISTS_ACTIONS, 6, 12, 24000);
const MenuDef MATCHCODE_MENU = menu(MATCHCODE_LEVEL, MATCHCODE_ACTIONS, 8, 12, 22000);

}  // namespace

// Bars run from 1 to 8, so 8 gives BARS[7]. Anything outside, such as 0 or 9, falls back to the
// first pull-down instead of reading past the array.
const MenuDef& bar_menu(int bar) { return BARS[(bar < 1 || bar > BAR_ENTRIES) ? 0 : bar - 1]; }
const MenuDef& master_file_menu() { return MASTER_MENU; }
const MenuDef& article_list_menu() { return ARTICLE_LISTS_MENU; }
const MenuDef& matchcode_list_menu() { return MATCHCODE_MENU; }

}  // namespace shell
