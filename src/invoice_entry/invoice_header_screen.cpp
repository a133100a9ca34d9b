// The header screen of a stand-alone invoice: 20 fields in a fixed order,
// the invoice chosen by its number, the customer looked up (or entered at
// once) with the site derived from it, and the keys to the lines, the
// texts, the price basis and the special functions.
#include <cstring>
#include <string>
#include <vector>

#include "documents/order_search.h"
#include "documents/order_store.h"
#include "invoice_entry/invoice_entry.h"
#include "invoice_entry/invoice_pricing.h"
#include "invoice_entry/invoice_storage.h"
#include "invoice_entry/invoice_variants.h"
#include "invoice_entry/invoice_windows.h"
#include "master/master_editor.h"
#include "orders/document_texts.h"
#include "orders/field_snapshot.h"
#include "orders/header_fields.h"
#include "orders/header_customer.h"
#include "orders/order_document_flow.h"
#include "orders/order_parameters.h"
#include "platform/cp437.h"
#include "print/print_engine.h"
#include "slots/akunden.h"
#include "slots/aufdat.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "tools/customer_lookup.h"
#include "tools/tools.h"
#include "ui/global_keys.h"
#include "ui/input.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace invoice_entry {

namespace {

using calc::OrderHeader;
using orders::OrderSession;

constexpr int NUMBER_FIELD = 0, CUSTOMER_FIELD = 1, SEARCH_FIELD = 2, SALUTATION_FIELD = 3;
constexpr int AFTER_MISSING_CUSTOMER = 4;
constexpr int SEARCH_TEXT_WIDTH = 10;

constexpr const char* CUSTOMER_MISSING = "Kunde nicht vorhanden, neu erfassen (J/N) ? : ";
constexpr const char* REALLY_LEAVE = " wirklich beenden (J/N) : ";
constexpr const char* ABANDON_LOAD = "Übernahme abbrechen (J/N) ? : "_cp;
constexpr const char* INVOICE_MISSING = "Rechnung nicht vorhanden !";
constexpr const char* TEXTS_AFTER_SAVE = "Texte erst nach dem ersten Speichern der Rechnung !";

using orders::HeaderField;

// The fields in the order they are visited; places as on screen 360.
std::vector<HeaderField> fields_of(OrderHeader& h, char* search_text) {
  using ui::FIELD_TEXT, ui::FIELD_UPPER, ui::FIELD_DOUBLE, ui::FIELD_INT, ui::FIELD_DATE;
  return {
      {2, 18, FIELD_UPPER, 6, 0, h.invoice_number},
      {2, 42, FIELD_UPPER, 5, 0, h.customer_number},
      {2, 66, FIELD_UPPER, SEARCH_TEXT_WIDTH, 0, search_text},
      {4, 18, FIELD_TEXT, 15, 0, h.salutation},
      {4, 48, FIELD_TEXT, 20, 0, h.first_name},
      {5, 18, FIELD_TEXT, 40, 0, h.address_lines[0]},
      {6, 18, FIELD_TEXT, 40, 0, h.address_lines[1]},
      {7, 18, FIELD_TEXT, 40, 0, h.address_lines[2]},
      {8, 18, FIELD_TEXT, 40, 0, h.address_lines[3]},
      {10, 18, FIELD_TEXT, 40, 0, h.site_name},
      {11, 18, FIELD_TEXT, 40, 0, h.site_lines[0]},
      {12, 18, FIELD_TEXT, 40, 0, h.site_lines[1]},
      {13, 18, FIELD_TEXT, 40, 0, h.site_lines[2]},
      {14, 18, FIELD_TEXT, 40, 0, h.site_text},
      {16, 18, FIELD_TEXT, 20, 0, h.reference1},
      {17, 18, FIELD_TEXT, 20, 0, h.reference2},
      {19, 18, FIELD_DOUBLE, 6, 2, &h.vat_percent},
      {19, 46, FIELD_DOUBLE, 6, 2, &h.cash_discount_percent},
      {19, 72, FIELD_INT, 3, 0, &h.cash_discount_days},
      {20, 18, FIELD_DATE, 8, 0, h.reference_date2},
  };
}

struct Screen {
  OrderSession& s;
  int variant;
  char search_text[SEARCH_TEXT_WIDTH];
  int field = 0;
  Screen(OrderSession& session, int v) : s(session), variant(v) { std::memset(search_text, ' ', sizeof search_text); }
  OrderHeader& h() { return s.doc.header; }
  void redraw() {
    if (ui::show_screen(INVOICE_SCREEN, 1) != 0) return;
    ui::set_colours(1, 15);
    ui::set_cursor(0, 1);
    ui::write_text(variant_title(variant));
    orders::header_text_colours();
    for (const HeaderField& f : fields_of(h(), search_text)) orders::draw_header_value(f);
    show_basis(h());
  }
};

void take_customer(Screen& sc) {
  orders::take_customer_into_header(sc.h(), true);
  sc.redraw();
  sc.field = SALUTATION_FIELD;
}

void look_up_customer(Screen& sc) {
  OrderHeader& h = sc.h();
  store::clear_record(store::F_AKUNDEN);
  store::set_text(store::F_AKUNDEN, slots::akunden::NUMMER, std::string_view(h.customer_number, 5));
  int rc = tools::find_customer();
  if (rc == 0) return take_customer(sc);
  if (rc != store::ERR_NOT_FOUND) {
    (void)ui::report_file_error(store::F_AKUNDEN);
    return;
  }
  if (ui::ask_yes_no(CUSTOMER_MISSING, 'J') != 'J') {
    sc.field = SEARCH_FIELD;
    return;
  }
  store::clear_record(store::F_AKUNDEN);
  store::set_text(store::F_AKUNDEN, slots::akunden::NUMMER, std::string_view(h.customer_number, 5));
  master::edit_master_file(store::F_AKUNDEN, store::F_WARTEXT, master::MODE_RECORD);
  sc.redraw();
  store::clear_record(store::F_AKUNDEN);
  store::set_text(store::F_AKUNDEN, slots::akunden::NUMMER, std::string_view(h.customer_number, 5));
  if (tools::find_customer() == 0) return take_customer(sc);
  ui::sound_tone(50, 10);
  sc.field = AFTER_MISSING_CUSTOMER;
}

void search_customer(Screen& sc, bool list_all) {
  store::clear_record(store::F_AKUNDEN);
  store::set_text(store::F_AKUNDEN, slots::akunden::SUCHBEGRIFF, std::string_view(sc.search_text, SEARCH_TEXT_WIDTH));
  int length = int(calc::field_text(sc.search_text, SEARCH_TEXT_WIDTH).find_last_not_of(' ') + 1);
  int rc = list_all && length == 0 ? tools::customer_search_dialog()
                                   : tools::lookup_customer(3, slots::akunden::SUCHBEGRIFF, length);
  if (rc == 0) return take_customer(sc);
  if (rc == store::ERR_NOT_FOUND) ui::sound_tone(50, 10);
  sc.redraw();
}

// The stored invoice into the session (its record is in the working
// record of aufdat when `from_record`, else it is loaded by number).
bool load_into(Screen& sc, const char* number6, bool from_record) {
  OrderSession& s = sc.s;
  if (s.doc.header.changed && ui::ask_yes_no(ABANDON_LOAD, 'N') == 'J') return false;
  calc::OrderDocument doc;
  int rc;
  if (from_record) {
    documents::header_from_record(doc.header);
    rc = documents::load_order_lines(doc, documents::LOAD_FOR_ORDERS, documents::INVOICE_LOADING);
  } else {
    rc = load_invoice(doc, number6);
  }
  if (rc == store::ERR_NOT_FOUND) {
    std::memset(sc.h().invoice_number, ' ', 6);
    sc.redraw();
    orders::show_header_message(INVOICE_MESSAGE_ROW, INVOICE_MISSING);
    ui::sound_tone(50, 10);
    return false;
  }
  if (rc != 0 && rc != -1) {
    (void)ui::report_file_error(store::F_AUFDAT);
    return false;
  }
  calc::ensure_trailing_empty_line(doc);
  orders::leave_document(s);  // the one open so far, once the other is here
  s.doc = std::move(doc);
  sum_invoice_lines(s.doc);  // stored lines keep the prices they were saved with
  s.doc.header.changed = false;
  s.stored = s.number_chosen = true;
  s.current = s.top = 0;
  sc.redraw();
  sc.field = CUSTOMER_FIELD;
  return true;
}

// HeaderField 0 left: a typed number loads that invoice; a blank one starts a
// new invoice that takes its number at the first save.
bool settle_number(Screen& sc) {
  if (print::field_blank(sc.h().invoice_number)) {
    sc.field = CUSTOMER_FIELD;
    return true;
  }
  char number[6];
  std::memcpy(number, sc.h().invoice_number, 6);
  if (load_into(sc, number, false)) return true;
  if (!print::field_blank(sc.h().invoice_number)) {  // a load abandoned: the number typed goes
    std::memset(sc.h().invoice_number, ' ', 6);
    sc.redraw();
  }
  return false;
}

// The invoice's own head and foot texts; they are kept under its number,
// so a new invoice has them once it is saved.
void edit_texts(Screen& sc) {
  if (print::field_blank(sc.h().invoice_number)) {
    ui::sound_tone(50, 10);
    (void)ui::show_error_text(TEXTS_AFTER_SAVE);
    return;
  }
  orders::edit_kind_texts(sc.h(), print_kind_of(sc.variant));
}

enum class Own { NONE, TO_LINES, REDRAW };
Own header_functions(Screen& sc) {
  const int choice = tools::special_functions_with_items(
      {
          "Kopf-und Fußtexte erfassen / ändern"_cp,
          "Zu den Rechnungspositionen",
          "Preisbasis / Minutensatz",
          "Auftragsparameter bearbeiten",
          "Einkaufspreis der Position",
      },
      4, 20, HELP_INVOICE_FUNCTIONS);
  switch (choice) {
    case 6: edit_texts(sc); return Own::REDRAW;
    case 7: return Own::TO_LINES;
    case 8: edit_invoice_basis(sc.s.doc); return Own::REDRAW;
    case 9: orders::edit_order_parameters(sc.h()); return Own::REDRAW;
    case 10: {
      // The line the lines editor stood on last.
      std::vector<calc::OrderLine>& lines = sc.s.doc.lines;
      if (sc.s.current < lines.size()) (void)edit_line_purchase_price(lines[sc.s.current], sc.h());
      else ui::sound_tone(50, 10);
      return Own::REDRAW;
    }
    default: break;
  }
  return Own::NONE;
}

bool leaves_field(int r) {
  return r == ui::EDIT_ENTER || r == ui::EDIT_DOWN || r == ui::EDIT_UP || r == ui::EDIT_F5 || r == ui::EDIT_F1;
}

}  // namespace

int edit_invoice_header(OrderSession& s, int mode, int variant) {
  Screen sc(s, variant);
  sc.redraw();
  sc.field = mode == 0 && !s.number_chosen ? NUMBER_FIELD : CUSTOMER_FIELD;
  for (;;) {
    if (sc.field == NUMBER_FIELD && s.number_chosen) sc.field = CUSTOMER_FIELD;
    std::vector<HeaderField> fields = fields_of(sc.h(), sc.search_text);
    const HeaderField& f = fields[size_t(sc.field)];
    ui::FieldSpec input = orders::header_field_input(f);
    if (sc.field == CUSTOMER_FIELD) input.mode = 7;
    orders::header_field_colours();
    const orders::FieldSnapshot before(input);
    int r = ui::edit_field(input);
    orders::header_text_colours();
    orders::draw_header_value(f);
    if (sc.field != NUMBER_FIELD) orders::clear_header_message(INVOICE_MESSAGE_ROW);
    const bool changed = before.changed();
    if (changed && sc.field > SEARCH_FIELD) sc.h().changed = true;

    if (sc.field == NUMBER_FIELD) {
      if (r == ui::EDIT_ESC) return orders::HEADER_LEAVE;
      if (r == ui::EDIT_F7) {
        if (documents::search_invoice() == 0) {
          char number[6];
          std::memcpy(number, store::field_ptr(store::F_AUFDAT, slots::aufdat::RECHNUNGSNR), 6);
          (void)load_into(sc, number, true);
        } else {
          sc.redraw();
        }
        continue;
      }
      if (r == ui::EDIT_HELP) {
        (void)ui::show_help(uint16_t(HELP_INVOICE_FIELDS + NUMBER_FIELD));
        continue;
      }
      if (!leaves_field(r)) continue;
      orders::clear_header_message(INVOICE_MESSAGE_ROW);
      if (!settle_number(sc)) continue;
      if (r == ui::EDIT_ENTER || r == ui::EDIT_DOWN || r == ui::EDIT_UP) continue;
    } else if (sc.field == CUSTOMER_FIELD && r == ui::EDIT_F7) {
      if (tools::customer_search_dialog() == 0) take_customer(sc);
      else sc.redraw();
      continue;
    } else if (sc.field == CUSTOMER_FIELD && changed && leaves_field(r)) {
      const int at = sc.field;
      if (calc::field_text(sc.h().customer_number, 5).find_first_not_of(' ') != std::string::npos) look_up_customer(sc);
      if (sc.field != at) continue;
    } else if (sc.field == SEARCH_FIELD && (r == ui::EDIT_F7 || (input.entered > 0 && leaves_field(r)))) {
      search_customer(sc, r == ui::EDIT_F7);
      continue;
    }

    switch (r) {
      case ui::EDIT_ENTER:
      case ui::EDIT_DOWN:
        if (sc.field == INVOICE_FIELDS - 1) return orders::HEADER_TO_LINES;
        ++sc.field;
        break;
      case ui::EDIT_UP:
        if (sc.field > (s.number_chosen ? CUSTOMER_FIELD : NUMBER_FIELD)) --sc.field;
        break;
      case ui::EDIT_HELP: (void)ui::show_help(uint16_t(HELP_INVOICE_FIELDS + unsigned(sc.field))); break;
      case ui::EDIT_F5: return orders::HEADER_TO_LINES;
      case ui::EDIT_F1: return orders::HEADER_SAVE;
      case ui::EDIT_F6:
        edit_texts(sc);
        sc.redraw();
        break;
      case ui::EDIT_F8:
        edit_invoice_basis(s.doc);
        sc.redraw();
        break;
      case ui::EDIT_F9:
        switch (header_functions(sc)) {
          case Own::TO_LINES: return orders::HEADER_TO_LINES;
          case Own::REDRAW: sc.redraw(); break;
          case Own::NONE: break;
        }
        break;
      case ui::EDIT_ESC:
        if (!sc.h().changed) return orders::HEADER_LEAVE;
        return ui::ask_yes_no(REALLY_LEAVE, 'N') == 'J' ? orders::HEADER_LEAVE : orders::HEADER_TO_LINES;
      default: break;
    }
  }
}

}  // namespace invoice_entry
