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
#include "orders/document_texts.h"
#include "orders/header_fields.h"
#include "orders/order_document_flow.h"
#include "orders/order_parameters.h"
#include "platform/cp437.h"
#include "print/print_engine.h"
#include "slots/aufdat.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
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

using orders::CUSTOMER_FIELD, orders::NUMBER_FIELD, orders::SEARCH_FIELD;

constexpr const char* ABANDON_LOAD = "Übernahme abbrechen (J/N) ? : "_cp;
constexpr const char* INVOICE_MISSING = "Rechnung nicht vorhanden !";
constexpr const char* TEXTS_AFTER_SAVE = "Texte erst nach dem ersten Speichern der Rechnung !";

using orders::HeaderField;

// The fields in the order they are visited; places as on screen 360.
std::vector<HeaderField> fields_of(OrderHeader& h, char* search_text) {
  using ui::FIELD_TEXT, ui::FIELD_DOUBLE, ui::FIELD_INT, ui::FIELD_DATE;
  std::vector<HeaderField> fields = orders::customer_and_site_fields(h, h.invoice_number, search_text);
  fields.insert(fields.end(), {
      {16, 18, FIELD_TEXT, 20, 0, h.reference1},
      {17, 18, FIELD_TEXT, 20, 0, h.reference2},
      {19, 18, FIELD_DOUBLE, 6, 2, &h.vat_percent},
      {19, 46, FIELD_DOUBLE, 6, 2, &h.cash_discount_percent},
      {19, 72, FIELD_INT, 3, 0, &h.cash_discount_days},
      {20, 18, FIELD_DATE, 8, 0, h.reference_date2},
  });
  return fields;
}

struct Screen : orders::HeaderScreen {
  int variant;
  Screen(OrderSession& session, int v) : HeaderScreen(session), variant(v) {}
  void redraw() override {
    if (ui::show_screen(INVOICE_SCREEN, 1) != 0) return;
    ui::set_colours(1, 15);
    ui::set_cursor(0, 1);
    ui::write_text(variant_title(variant));
    orders::header_text_colours();
    for (const HeaderField& f : fields_of(h(), search_text)) orders::draw_header_value(f);
    show_basis(h());
  }
};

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
    const orders::HeaderFieldEdit e = orders::edit_header_field(sc, f);
    const int r = e.key;
    if (sc.field != NUMBER_FIELD) orders::clear_header_message(INVOICE_MESSAGE_ROW);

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
    } else if (orders::customer_field_key(sc, e, leaves_field(r))) {
      continue;
    }

    switch (r) {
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
      default:
        if (std::optional<int> command = orders::common_header_key(sc, r, INVOICE_FIELDS, HELP_INVOICE_FIELDS))
          return *command;
    }
  }
}

}  // namespace invoice_entry
