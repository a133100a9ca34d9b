// The first column of the lines editor: the search by mode and the copy
// of the article (or the Jumbo) into the current line.
#include "orders/article_lookup.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "calc/money.h"
#include "calc/order_calculation.h"
#include "master/matchcode_list.h"
#include "master/record_lookup.h"
#include "master/text_record.h"
#include "orders/article_read.h"
#include "orders/line_rules.h"
#include "slots/aartikel.h"
#include "slots/ajumbo.h"
#include "slots/aparams.h"
#include "slots/kunpreis.h"
#include "store/company_settings.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/input.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace orders {

namespace {

namespace AR = slots::aartikel;
namespace JU = slots::ajumbo;
using calc::OrderHeader;
using calc::OrderLine;
using store::F_AARTIKEL;
using store::F_AJUMBO;

constexpr int MODES = 8;
constexpr unsigned HELP_SEARCH_MODES = 28000;  // items: + 100 x item
constexpr int QUANTITY_COLUMN = 51;
constexpr int TEXT_KEY_LENGTH = 13;        // arttext: supplier and text number
// Both lengths are sums of fixed key parts: 5 for the supplier plus 8 for the text number, or plus
// 15 for the article number.
constexpr int ADDITIONAL_KEY_LENGTH = 20;  // dimtext: supplier and article number

// Entry 0 is the menu's heading, so mode m stands at m + 1. The order must match MODE_NAMES and
// MODE_KEYS.
const char* const MENU_ITEMS[MODES + 1] = {
    "Artikel suchen nach: ( direkt )",
    "Artikelnummer        (ALT + F1)",
    "Artikelbezeichnung   (Alt + F2)",
    "Artikel-Matchcode    (Alt + F3)",
    "Artikel-Warengruppe  (Alt + F4)",
    "Jumbo-Nummer         (Alt + F5)",
    "Jumbo-Bezeichnung    (Alt + F6)",
    "Jumbo-Matchcode      (Alt + F7)",
    "Artikel - Begriff    (Alt + F8)",
};
const char* const MODE_NAMES[MODES] = {
    "Artikelnummer",     "Artikelbezeichnung", "Artikel-Matchcode", "Artikel-Warengruppe",
    "Jumbo-Nummer",      "Jumbo-Bezeichnung",  "Jumbo-Matchcode",   "Artikel - Begriff",
};

// Where the term of a mode goes: file, key slot, the field of the key and
// how many characters of it the first column takes.
struct ModeKey {
  // The width limits what is taken from the typed term before it goes into the key field.
  int file, key_slot, field, width;
};
// Indexed by search mode. The second and the last entry are equal; look_up tells them apart by
// calling a different search.
constexpr ModeKey MODE_KEYS[MODES] = {
    {F_AARTIKEL, 1, AR::ARTIKELNR, 15}, {F_AARTIKEL, 2, AR::TEXT1, 41},    {F_AARTIKEL, 3, AR::MATCHCODE, 15},
    {F_AARTIKEL, 5, AR::WARENGRUPPE, 3}, {F_AJUMBO, 1, JU::NUMMER, 14},     {F_AJUMBO, 2, JU::TEXT, 41},
    {F_AJUMBO, 3, JU::MATCHCODE, 15},   {F_AARTIKEL, 2, AR::TEXT1, 41},
};

bool jumbo_mode(int mode) { return mode >= SEARCH_JUMBO_NUMBER && mode <= SEARCH_JUMBO_MATCHCODE; }

const uint8_t* field(int file, int slot) { return store::field_ptr(file, slot); }
const char* text_field(int file, int slot) { return reinterpret_cast<const char*>(field(file, slot)); }

// Copies into a blank-padded field without a closing zero. A missing or empty source leaves
// blanks, and a longer one is cut at `width`.
void copy_field(char* dst, size_t width, int file, int slot) {
  std::memset(dst, ' ', width);
  const uint8_t* src = field(file, slot);
  int n = store::field_length(file, slot);
  if (src && n > 0) std::memcpy(dst, src, std::min(width, size_t(n)));
}

std::string without_trailing_blanks(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && uint8_t(s[n - 1]) <= ' ') --n;
  return std::string(s.substr(0, n));
}

// The term into the mode's key field of a cleared working record; the
// number of characters typed.
int put_term(const ModeKey& k, const std::string& term) {
  // Cleared first, so that nothing from an earlier record remains in the other key fields.
  store::clear_record(k.file);
  std::string t = term.substr(0, size_t(k.width));
  store::set_text(k.file, k.field, t);
  // Counted after cutting: "ABCDE" in the article group mode, width 3, is stored as "ABC" and
  // gives 3.
  return int(t.size());
}

// The article or Jumbo of the term into the working record: 0, or the
// result of the lookup (101 nothing, -1 ESC, else the store's error).
int look_up(int mode, const std::string& term) {
  const ModeKey& k = MODE_KEYS[mode];
  const int n = put_term(k, term);
  switch (mode) {
    case SEARCH_ARTICLE_NUMBER: return master::browse_records(k.file, k.key_slot, n);
    case SEARCH_ARTICLE_TERM: return master::keyword_search(k.file, k.key_slot, n);
    // Description, matchcode and group searches and the three Jumbo modes share this lookup and
    // differ only in their table entry.
    default: return master::lookup_record(k.file, k.key_slot, n);
  }
}

int not_found(int rc, int file) {
  // Finding nothing and ESC are ordinary outcomes and get just the tone; other results are
  // reported as file errors first.
  if (rc != store::ERR_NOT_FOUND && rc != -1) (void)ui::report_file_error(file);
  ui::sound_tone(30, 10);
  return FILL_NOT_FOUND;
}

int screen_row(const OrderSession& s) {
  // Counts from the first line shown. A current line above the window falls back to the first row
  // instead of wrapping the unsigned difference.
  return FIRST_LINE_ROW + int(s.current >= s.top ? s.current - s.top : 0);
}

void append_block(OrderLine& line, const uint8_t* text, int n) {
  calc::TextBlock b;
  // Blanks first, since the copied text may be shorter than the block; longer text is cut at the
  // block's width.
  std::memset(b.text, ' ', sizeof b.text);
  std::memcpy(b.text, text, size_t(std::min(n, calc::TEXT_BLOCK_WIDTH)));
  line.texts.push_back(b);
}

bool blank_bytes(const uint8_t* p, int n) {
  for (int i = 0; i < n; ++i)
    if (p[i] > ' ') return false;
  return true;
}

// The lines of a stored text, each a continuation block.
void append_stored_text(OrderLine& line, int file, const char* key, int key_length) {
  master::TextRecord t;
  if (!master::init_text(t, file, key, key_length)) return;
  if (master::read_text(t) != 0) return;  // no text under the key: nothing to add
  // The text's lines are numbered from 1.
  for (int i = 1; i <= t.lines(); ++i) append_block(line, t.line(i), t.width);
}

// The article's long texts after its description (the article is the
// working record of aartikel).
void append_long_texts(OrderLine& line, const char* supplier) {
  // Blocks are appended in the order they are to be read: second description, long text, then the
  // text stored for this article number. The key needs line.article_number, so that must be filled
  // before the call.
  const int n2 = store::field_length(F_AARTIKEL, AR::TEXT2);
  if (!blank_bytes(field(F_AARTIKEL, AR::TEXT2), n2)) append_block(line, field(F_AARTIKEL, AR::TEXT2), n2);
  if (!store::text_empty(F_AARTIKEL, AR::LANGTEXTNR)) {
    char key[TEXT_KEY_LENGTH];
    std::memcpy(key, supplier, 5);
    std::memcpy(key + 5, field(F_AARTIKEL, AR::LANGTEXTNR), 8);
    append_stored_text(line, store::F_ARTTEXT, key, TEXT_KEY_LENGTH);
  }
  char key[ADDITIONAL_KEY_LENGTH];
  std::memcpy(key, supplier, 5);
  std::memcpy(key + 5, line.article_number, 15);
  append_stored_text(line, store::F_DIMTEXT, key, ADDITIONAL_KEY_LENGTH);
}

void append_standard_text(OrderLine& line) {
  const int n = store::field_length(store::F_APARAMS, slots::aparams::STANDARDTEXT);
  const uint8_t* text = field(store::F_APARAMS, slots::aparams::STANDARDTEXT);
  // A blank standard text adds no block, which would otherwise show as an empty line.
  if (text && n > 0 && !blank_bytes(text, n)) append_block(line, text, n);
}

bool priced(int16_t kind) { return kind > calc::KIND_EMPTY && kind < calc::KIND_TEXT; }
bool surcharge_kind(int16_t kind) {
  return (kind >= calc::KIND_SURCHARGE && kind <= calc::KIND_BLOCK_SURCHARGE_W) || kind == calc::KIND_INCLUSIVE_START;
}
bool title_kind(int16_t kind) { return kind == calc::KIND_TITLE || kind == calc::KIND_ALT_TITLE; }

// How take_article is used: directly for a line the user fills, or for one component of a Jumbo.
struct TakeOptions {
  bool in_jumbo = false;  // a component of a Jumbo expansion
  int16_t* article_kind = nullptr;  // out: the kind of the article's code, before the Jumbo's mapping
};

// The article of the working record of aartikel into line `s.current`.
int take_article(OrderSession& s, const TakeOptions& o) {
  OrderHeader& h = s.doc.header;
  const int16_t article_kind = calc::line_kind_of(text_field(F_AARTIKEL, AR::ART));
  // Handed out before the title check, so the caller has it even when the line is refused.
  if (o.article_kind) *o.article_kind = article_kind;
  const int16_t kind = o.in_jumbo ? kind_inside_jumbo(article_kind) : article_kind;
  if (title_kind(kind) && count_titles(s.doc, s.current) >= MAX_DOCUMENT_TITLES) {
    show_message(TOO_MANY_DOCUMENT_TITLES);
    return FILL_REFUSED;
  }

  OrderLine line;
  copy_field(line.article_number, 15, F_AARTIKEL, AR::ARTIKELNR);
  copy_field(line.texts[0].text, calc::TEXT_BLOCK_WIDTH, F_AARTIKEL, AR::TEXT1);
  copy_field(line.supplier_number, 5, F_AARTIKEL, AR::LIEFERANT);
  copy_field(line.unit, 4, F_AARTIKEL, AR::EINHEIT);
  const int16_t price_unit = store::get_int16(F_AARTIKEL, AR::PREISEINHEIT);
  // Prices are kept per single unit: a list price of 250 with price unit 100 becomes 2.50. Units
  // of 0, 1 or less leave the price as it is.
  const double divisor = price_unit > 1 ? price_unit : 1;
  line.minutes = ui::checked_float(store::get_double(F_AARTIKEL, AR::MINUTEN));
  line.article_discount_percent = ui::checked_float(store::get_double(F_AARTIKEL, AR::RABATT_EIGEN));
  line.list_price = ui::checked_float(store::get_double(F_AARTIKEL, AR::LISTENPREIS) / divisor);
  const int price_slots[5] = {AR::EK_NETTO, AR::VK1, AR::VK2, AR::VK3, AR::VK4};
  for (int i = 0; i < 5; ++i)
    line.prices[i] = ui::checked_float(store::get_double(F_AARTIKEL, price_slots[i]) / divisor);
  line.further = ui::checked_float(store::get_double(F_AARTIKEL, AR::ZUSATZ_WERT));
  line.price_index = h.price_basis;
  line.price_mode = 'A';
  line.kind = kind;
  // Read without the divisor, because for a surcharge this field is a percentage and not a price.
  const double default_percent = store::get_double(F_AARTIKEL, AR::VK1);
  const bool material_code = std::memcmp(text_field(F_AARTIKEL, AR::ART), "MAT ", 4) == 0;

  // The article's supplier is the current one from now on (the expansion
  // gives its own back at the end).
  if (!o.in_jumbo && std::memcmp(line.supplier_number, master::current_supplier(), 5) != 0)
    master::make_current_supplier(reinterpret_cast<const uint8_t*>(line.supplier_number));

  // The vector keeps its size in this function, so the pointer and references into it below stay
  // valid.
  std::vector<OrderLine>& lines = s.doc.lines;
  const size_t at = s.current;
  OrderLine* previous = at > 0 ? &lines[at - 1] : nullptr;
  // Alternatives: after an "ALT " this is one; an "ALT " makes the next one.
  if (previous && previous->kind == calc::KIND_ALT) (void)make_alternative(line);
  // The next line is priced again only when make_alternative reports a change.
  if (kind == calc::KIND_ALT && at + 1 < lines.size() && make_alternative(lines[at + 1]))
    calc::price_line(h, lines[at + 1]);
  // The line starts under the title of the line above it, or under 0 at the top of the document.
  line.title_number = previous ? previous->title_number : 0;

  if (surcharge_kind(kind)) {
    // A surcharge carries its percentage as quantity. Its prices are emptied because the loop
    // above filled them with divided article values.
    line.quantity = ui::checked_float(default_percent);
    for (float& p : line.prices) p = 0;
    if (kind == calc::KIND_SURCHARGE) ++h.surcharge_lines;  // the count deleting a "ZU  " line lowers
  }
  append_long_texts(line, line.supplier_number);
  // Only items and services whose code is not "MAT " get the standard text.
  if (!material_code && (kind == calc::KIND_ITEM || kind == calc::KIND_SERVICE)) append_standard_text(line);

  // An article number starting with an asterisk marks a free position, which is filled in by hand
  // afterwards.
  const bool free_position = line.article_number[0] == '*';
  if (free_position) line.completed = 1;
  // A line typed over gives up what it held: its title slot, its count,
  // the alternative it made of the next line.
  const OrderLine& old = lines[at];
  // `old` refers to the place the new line moves into, so everything needed from it is read before
  // the move.
  const bool old_title = title_kind(old.kind), new_title = title_kind(kind);
  if (old_title && !new_title) close_title_slot(h, old.title_number);
  // A surcharge typed over a surcharge was counted above and is taken off here: 3 goes to 4 and
  // back to 3.
  if (old.kind == calc::KIND_SURCHARGE && h.surcharge_lines > 0) --h.surcharge_lines;
  // An "ALT " replaced by another "ALT " leaves the next line an alternative.
  if (old.kind == calc::KIND_ALT && kind != calc::KIND_ALT && at + 1 < lines.size() && undo_alternative(lines[at + 1]))
    calc::price_line(h, lines[at + 1]);
  lines[at] = std::move(line);
  OrderLine& filled = lines[at];

  // The inherited number is that of the title above, so a new title below title 2 takes slot 3. A
  // title replacing a title keeps the slot it has.
  if (new_title && !old_title) open_title_slot(h, filled.title_number + 1);  // the new title's slot
  // A title that comes or goes shifts the numbers after it, so a recount is needed; other lines
  // only need renumbering.
  if (old_title || new_title) {
    recount_titles(s.doc);
  } else {
    (void)calc::renumber_lines(s.doc);  // fewer titles than slots: none refused
  }
  if (priced(filled.kind)) {
    // The regular price is worked out before the customer's own is offered, so declining leaves a
    // finished line.
    calc::price_line(h, filled);
    if (!o.in_jumbo) (void)offer_customer_price(h, filled);
  }
  h.changed = true;
  // A free position puts the cursor in column 3, other articles in column 1.
  s.column = free_position ? 3 : 1;
  return free_position ? FILL_FREE_POSITION : FILL_DONE;
}

// The Jumbo of the working record of ajumbo into line `s.current`, its
// multiplier asked.
int take_jumbo(OrderSession& s) {
  OrderLine line;
  // The stored number is a 'J' and the Jumbo's 14 characters, 15 in all. offer_customer_price
  // recognises a Jumbo by that letter.
  line.article_number[0] = 'J';
  std::memcpy(line.article_number + 1, field(F_AJUMBO, JU::NUMMER), 14);
  std::memcpy(line.supplier_number, master::current_supplier(), 5);
  copy_field(line.texts[0].text, calc::TEXT_BLOCK_WIDTH, F_AJUMBO, JU::TEXT);
  {
    KeepWorkingRecord keep(F_AARTIKEL);
    // Unit and further value come from an article with the Jumbo's number, if there is one.
    // Without it they keep their defaults and the Jumbo is taken all the same.
    if (read_into_working(F_AARTIKEL, {{AR::LIEFERANT, line.supplier_number, 5},
                                       {AR::ARTIKELNR, field(F_AJUMBO, JU::NUMMER), 15}}) == 0) {
      copy_field(line.unit, 4, F_AARTIKEL, AR::EINHEIT);
      line.further = ui::checked_float(store::get_double(F_AARTIKEL, AR::ZUSATZ_WERT));
    }
  }
  line.title_number = s.current > 0 ? s.doc.lines[s.current - 1].title_number : 0;
  line.kind = s.doc.lines[s.current].kind;  // stays as it was until the expansion fills it
  // Stored before the question, because the quantity is asked on this line's screen row. It is a
  // copy, as the title number is needed again after ESC.
  s.doc.lines[s.current] = line;
  float q = 0;
  if (!ask_line_quantity(s, q, true)) {
    // ESC leaves an empty line under the same title; what the line held before is not brought
    // back.
    s.doc.lines[s.current] = OrderLine();
    s.doc.lines[s.current].title_number = line.title_number;
    return FILL_NOT_FOUND;
  }
  // The multiplier is passed on in the session; this function does not add the components itself.
  s.jumbo_multiplier = q;
  s.column = 1;
  return FILL_JUMBO;
}

// The common end of both searches: a failed one gives its signal, a hit is taken over as Jumbo or
// article depending on the mode.
int after_lookup(OrderSession& s, int mode, int rc) {
  const int file = MODE_KEYS[mode].file;
  if (rc != 0) return not_found(rc, file);
  return jumbo_mode(mode) ? take_jumbo(s) : take_article(s, {});
}

}  // namespace

const char* search_mode_name(int mode) { return mode >= 0 && mode < MODES ? MODE_NAMES[mode] : ""; }
const char* search_mode_item(int mode) { return mode >= 0 && mode < MODES ? MENU_ITEMS[mode + 1] : ""; }

// Run before the mode is used as an index, since a value out of range would read past the tables.
void normalize_search_mode() {
  int& m = search_state().mode;
  if (m < 0 || m >= MODES) m = SEARCH_ARTICLE_DESCRIPTION;
}

// The eight commands follow each other, so the first one plus 3 selects mode 3. False means the
// command is not one of them and the mode is unchanged.
bool take_search_mode_command(int command) {
  if (command < LINES_SEARCH_MODE_FIRST || command >= LINES_SEARCH_MODE_FIRST + MODES) return false;
  search_state().mode = command - LINES_SEARCH_MODE_FIRST;
  return true;
}

bool choose_search_mode() {
  normalize_search_mode();
  // Menu items count from 1 and modes from 0, hence the shift here and on the way back.
  int item = ui::pull_down_menu(MENU_ITEMS, MODES, search_state().mode + 1, 8, 20, 0, HELP_SEARCH_MODES);
  ui::close_window();
  // Leaving the menu without a valid item keeps the mode as it was.
  if (item < 1 || item > MODES) return false;
  search_state().mode = item - 1;
  return true;
}

// Searches for the typed term and fills the current line with the hit. Returns a FILL_ result,
// which tells the caller whether a Jumbo still has to be expanded or a free position completed.
int fill_line_from_article(OrderSession& s, std::string_view typed) {
  normalize_search_mode();
  if (s.current >= s.doc.lines.size()) return FILL_REFUSED;
  std::string term = without_trailing_blanks(typed);
  // An empty field repeats the last search. The term is remembered at full length, so after a
  // change of mode more of it may count than before.
  if (term.empty()) term = search_state().last_term;
  else search_state().last_term = term;
  if (term.empty()) return not_found(store::ERR_NOT_FOUND, F_AARTIKEL);
  const int mode = search_state().mode;
  return after_lookup(s, mode, look_up(mode, term));
}

// Opens the list for the mode instead of searching by the term. The typed text goes into the key
// field, but the remembered term of the direct search is not changed.
int fill_line_from_list(OrderSession& s, std::string_view typed) {
  normalize_search_mode();
  if (s.current >= s.doc.lines.size()) return FILL_REFUSED;
  const int mode = search_state().mode;
  const ModeKey& k = MODE_KEYS[mode];
  (void)put_term(k, without_trailing_blanks(typed));
  int rc = jumbo_mode(mode) ? master::matchcode_list(master::MATCHCODE_JUMBOS, k.key_slot)
                            : master::browse_records(k.file, k.key_slot, 0);
  if (rc == 0) store::take_before_image(k.file);
  return after_lookup(s, mode, rc);
}

// Fills a line for one component of a Jumbo, by exact number under the current supplier. Unlike
// the searches it gives no tone when the article is missing, and it asks no customer price.
// article_kind is written only once the article has been read.
int fill_component_line(OrderSession& s, const char* number15, int16_t& article_kind) {
  if (s.current >= s.doc.lines.size()) return FILL_REFUSED;
  if (read_into_working(F_AARTIKEL, {{AR::LIEFERANT, master::current_supplier(), 5}, {AR::ARTIKELNR, number15, 15}}) != 0)
    return FILL_NOT_FOUND;
  TakeOptions o;
  o.in_jumbo = true;
  o.article_kind = &article_kind;
  return take_article(s, o);
}

void show_message(const char* text) {
  if (ui::show_error_text(text) != 0) return;  // no box: nothing waits
  // A key read as 0 announces a second code; unless that is read as well, it would reach the next
  // input as a key of its own.
  if (ui::read_key() == 0) (void)ui::read_key();  // the key only closes the box
}

// Edits q in place on the current line's row. False means ESC, and the caller must then not use q.
bool ask_line_quantity(OrderSession& s, float& q, bool not_zero) {
  for (;;) {
    ui::FieldSpec f = ui::field_input_at(&q, screen_row(s), QUANTITY_COLUMN, ui::FIELD_FLOAT, 8,
                                         store::company_settings().price_decimals);
    if (ui::edit_field(f) == ui::EDIT_ESC) return false;
    // With not_zero, 0.0005 is refused with a tone while 0.001 and negative quantities pass.
    if (!not_zero || std::fabs(q) > 0.0009f) return true;
    ui::sound_tone(30, 10);
  }
}

// Fills only minutes, prices and kind of `tmp`. On an error neither `tmp` nor per_jumbo is
// changed, and the code is passed on.
int read_component_article(OrderLine& tmp, const char* number, const char* supplier, bool& per_jumbo) {
  ArticleValues a;
  if (int rc = read_article(number, supplier, a)) return rc;
  tmp.minutes = a.minutes;
  std::memcpy(tmp.prices, a.prices, sizeof tmp.prices);
  tmp.kind = kind_inside_jumbo(a.kind);
  per_jumbo = a.per_jumbo;
  return 0;
}

// Looks for a price agreed with this customer for the article and asks whether to use it. True
// means the line was changed and priced again; without a stored price there is no question.
bool offer_customer_price(const OrderHeader& h, OrderLine& line) {
  namespace KP = slots::kunpreis;
  // Jumbo prices are stored under this fixed supplier key, so they are found whichever supplier is
  // current.
  const char* supplier = line.article_number[0] == 'J' ? "zzzzz" : line.supplier_number;
  KeepWorkingRecord keep(store::F_KUNPREIS);
  if (read_into_working(store::F_KUNPREIS, {{KP::KUNDENNR, h.customer_number, 5},
                                            {KP::ARTIKELNR, line.article_number, 15},
                                            {KP::LIEFERANT, supplier, 5}}) != 0)
    return false;
  const double material = store::get_double(store::F_KUNPREIS, KP::MATERIALPREIS);
  const double labour = store::get_double(store::F_KUNPREIS, KP::LOHNPREIS);
  char question[96];
  // currency_in works on the format text before the figures go in. The question shows material and
  // labour as one sum, though they are taken over separately.
  std::snprintf(question, sizeof question, store::currency_in("Kundenpreis vom %8.8s : %8.2f DM übernehmen (J/N) ? "_cp).c_str(),
                text_field(store::F_KUNPREIS, KP::DATUM), material + labour);
  if (ui::ask_yes_no(question, ' ') != 'J') return false;
  line.material_price = ui::checked_float(material);
  line.labour_price = ui::checked_float(labour);
  // The mode changes from 'A' to 'Z' before price_line runs, so that the line is calculated with
  // its new mode and prices.
  line.price_mode = 'Z';
  calc::price_line(h, line);
  return true;
}

}  // namespace orders
