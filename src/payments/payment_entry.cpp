// The payment entry (window 25): find an open invoice, type what was paid,
// settle it or grant a cash discount, watch the amount due and the open
// amount follow, and store with F1. F6 shows the payments booked so far.
#include <cstdio>
#include <cstring>
#include <vector>

#include "calc/money.h"
#include "documents/open_invoice_search.h"
#include "master/record_lookup.h"
#include "payments/history_window.h"
#include "payments/payment_figures.h"
#include "payments/payments.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "slots/aparams.h"
#include "slots/arebu.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "tools/tools.h"
#include "ui/input.h"
#include "ui/input_state.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace payments {

namespace {

using store::F_AREBU;
namespace R = slots::arebu;

// Drives a form of ten fields for one receivable whose state lies in two places: the arebu working
// record, where the text fields are edited, and an Entry, which holds the payment, its date and
// the figures. enter_payments loops over edit, which handles one field, recalculates the figures
// on a change and returns the key. find_invoice must load a record before the other steps open. On
// F1 store_entry copies the figures into the working record, may offer to mark the invoice settled
// and calls book_payment, which compares that record with its before image.
constexpr int WINDOW = 25;
constexpr int FIELD_FG = 0, FIELD_BG = 3, TEXT_FG = 0, TEXT_BG = 7;
constexpr int AMOUNT_COL = 60, RESULT_ROW = 1;

// The values index FIELDS and set the order in which Enter and the arrow keys move, so a new step
// needs its row at the same position in the table; the static_assert there checks the count, not
// the order.
enum Step {
  INVOICE = 0, SETTLE_ALL, PAYMENT, PAYMENT_DATE, SETTLED, DUNNING, NOTE, REFERENCE, STATE_DATE, CASH_DISCOUNT,
  LAST_STEP = CASH_DISCOUNT
};

// A field with slot -1 needs its own case in both show_field and edit, because their default
// branches go to the record by slot. CASH_DISCOUNT has a slot and still gets such cases, since its
// amount is kept in the Entry until F1.
struct FieldPlace {
  int row, column, type, width;
  int slot;          // the arebu field edited, -1: a value of the entry
  uint16_t help;
};
// Help numbers: those of the receivables form (400 + slot + 1) where the
// field is one of its fields, else the entry's own.
const FieldPlace FIELDS[] = {
    {2, 25, ui::FIELD_UPPER, 6, R::RECHNUNGSNR, 401},
    {6, 25, ui::FIELD_UPPER, 1, -1, 31001},
    {8, 25, ui::FIELD_DOUBLE, 10, -1, 31002},
    {10, 25, ui::FIELD_DATE, 8, -1, 31003},
    {12, 25, ui::FIELD_UPPER, 1, R::ERLEDIGT, 400 + R::ERLEDIGT + 1},
    {14, 25, ui::FIELD_TEXT, 1, R::MAHNSTUFE, 400 + R::MAHNSTUFE + 1},
    {16, 19, ui::FIELD_TEXT, 20, R::ZAHLUNGSNOTIZ, 400 + R::ZAHLUNGSNOTIZ + 1},
    {18, 19, ui::FIELD_TEXT, 7, R::REFERENZ, 400 + R::REFERENZ + 1},
    {20, 19, ui::FIELD_DATE, 8, R::STATUSDATUM, 400 + R::STATUSDATUM + 1},
    {14, AMOUNT_COL, ui::FIELD_DOUBLE, 10, R::SKONTO, 400 + R::SKONTO + 1},
};
static_assert(sizeof FIELDS / sizeof FIELDS[0] == LAST_STEP + 1);

// as_read stays fixed once load_invoice has set it, while now is recalculated, so that a payment
// can be corrected without counting twice.
struct Entry {
  bool loaded = false;
  int step = INVOICE;
  char settle_all[2] = "N";
  double payment = 0;
  double cash_discount = 0;
  char payment_date[9] = "        ";
  ReceivableFigures as_read;  // the record's figures when it was found
  ReceivableFigures now;      // as on screen
};

void text_colours() { ui::set_colours(TEXT_FG, TEXT_BG); }
void field_colours() { ui::set_colours(FIELD_FG, FIELD_BG); }

void show_amount(int row, int column, double v, bool shown) {
  ui::set_cursor(row, column);
  if (shown) ui::print_at_cursor("%10.2f", v);
  else ui::repeat_char(' ', 10);
}

void show_slot_text(int row, int column, int slot, int width) {
  ui::set_cursor(row, column);
  ui::write_text_n(reinterpret_cast<const char*>(store::field_ptr(F_AREBU, slot)), width);
}

void show_field(const Entry& e, int step) {
  const FieldPlace& f = FIELDS[step];
  field_colours();
  switch (step) {
    case SETTLE_ALL:
      ui::set_cursor(f.row, f.column);
      ui::write_text_n(e.loaded ? e.settle_all : " ", 1);
      break;
    case PAYMENT:
      show_amount(f.row, f.column, e.payment, e.loaded);
      break;
    case PAYMENT_DATE:
      ui::set_cursor(f.row, f.column);
      ui::write_text_n(e.loaded ? e.payment_date : "        ", 8);
      break;
    case CASH_DISCOUNT:
      show_amount(f.row, f.column, e.now.cash_discount, e.loaded);
      break;
    default:
      show_slot_text(f.row, f.column, f.slot, f.width);
      break;
  }
  text_colours();
}

// The figures that follow from the entry.
void show_figures(const Entry& e) {
  text_colours();
  show_amount(17, AMOUNT_COL, e.now.due, e.loaded);
  show_amount(19, AMOUNT_COL, e.now.paid, e.loaded);
  show_amount(21, AMOUNT_COL, e.now.open, e.loaded);
  field_colours();
  // Payment and discount are drawn again too, because settling in full changes the payment from
  // another field.
  show_amount(FIELDS[PAYMENT].row, FIELDS[PAYMENT].column, e.payment, e.loaded);
  show_amount(FIELDS[CASH_DISCOUNT].row, FIELDS[CASH_DISCOUNT].column, e.now.cash_discount, e.loaded);
  text_colours();
}

void show_all(const Entry& e) {
  for (int s = INVOICE; s <= LAST_STEP; ++s) show_field(e, s);
  text_colours();
  ui::set_cursor(3, 25);
  ui::write_text_n(e.loaded ? reinterpret_cast<const char*>(store::field_ptr(F_AREBU, R::KUNDENNR)) : "     ", 5);
  ui::set_cursor(4, 25);
  if (e.loaded) show_slot_text(4, 25, R::KUNDENNAME, 40);
  else ui::repeat_char(' ', 40);
  ui::set_cursor(6, 62);
  if (e.loaded) show_slot_text(6, 62, R::RECHNUNGSDATUM, 8);
  else ui::repeat_char(' ', 8);
  const int amounts[] = {R::NETTO, R::RABATT, R::NETTO_RABATT, R::MWST};
  for (int i = 0; i < 4; ++i) show_amount(7 + i, AMOUNT_COL, store::get_double(F_AREBU, amounts[i]), e.loaded);
  show_amount(12, AMOUNT_COL, e.now.total, e.loaded);
  show_amount(15, AMOUNT_COL, e.now.deposits, e.loaded);
  show_figures(e);
}

void show_result_line(const char* text) {
  text_colours();
  ui::set_cursor(RESULT_ROW, 2);
  ui::repeat_char(' ', 74);
  ui::set_cursor(RESULT_ROW, 2);
  ui::write_text(text);
}

// The form cleared, the invoice number prefilled with the next one.
void start_afresh(Entry& e) {
  e = Entry{};
  store::clear_record(F_AREBU);
  store::set_text(F_AREBU, R::RECHNUNGSNR, store::get_text(store::F_APARAMS, slots::aparams::RECHNUNGSNR));
  // Taken after the prefill, so the invoice number put in here does not count as a difference
  // between the record and its before image.
  store::take_before_image(F_AREBU);
  show_all(e);
}

// Expects the found invoice in the working record already. A payment date on record is proposed
// again, otherwise today's. The discount field starts with the amount on record, so what is typed
// there is the new total and not an addition.
void load_invoice(Entry& e) {
  e.loaded = true;
  e.as_read = figures_of(store::record_of(F_AREBU));
  e.now = e.as_read;
  e.payment = 0;
  e.cash_discount = e.now.cash_discount;
  std::memcpy(e.settle_all, "N", 2);
  if (store::text_empty(F_AREBU, R::ZAHLUNGSDATUM)) std::memcpy(e.payment_date, ui::today_text(), 8);
  else std::memcpy(e.payment_date, store::field_ptr(F_AREBU, R::ZAHLUNGSDATUM), 8);
  e.payment_date[8] = 0;
  show_result_line("");
  show_all(e);
}

void invoice_not_found(Entry& e) {
  ui::sound_tone(50, 10);
  start_afresh(e);
}

// The values of the entry into the working record, as F1 stores them.
void put_entry(const Entry& e) { put_figures(store::record_of(F_AREBU), e.now); }

// Turns J into an ordinary payment of the remainder: with 100.00 due and 40.00 paid when read,
// payment becomes 60.00, paid 100.00 and open 0. The settled flag goes into the working record at
// once but reaches the file only with F1.
void apply_settle_all(Entry& e) {
  if (e.settle_all[0] != 'J') return;
  e.payment = calc::round_cents(e.now.due - e.as_read.paid);
  e.now.paid = e.now.due;
  e.now.open = 0;
  store::set_text(F_AREBU, R::ERLEDIGT, "J");
  show_field(e, SETTLED);
  show_figures(e);
}

// With 40.00 paid when read, typing 10.00 and then correcting it to 25.00 starts from 40.00 both
// times; building on e.now.paid would add the second amount to the first.
void apply_payment(Entry& e) {
  ReceivableFigures f = e.now;
  f.paid = e.as_read.paid;  // this entry's payment on what was paid when it was read
  e.now = with_payment(f, e.payment);
  show_figures(e);
}

void apply_cash_discount(Entry& e) {
  e.now = with_cash_discount(e.now, e.cash_discount);
  show_figures(e);
}

PaymentDates dates_of(const Entry& e) {
  PaymentDates d;
  std::memcpy(d.payment_date, e.payment_date, 8);
  std::memcpy(d.today, ui::today_text(), 8);
  platform::WallTime t = platform::now();
  char time[16];
  std::snprintf(time, sizeof time, "%02d:%02d", t.hour, t.minute);
  std::memcpy(d.time, time, 5);
  return d;
}

// Nothing left open (as the record will be with what another workstation
// booked meanwhile): offered to be marked settled.
void offer_to_settle() {
  // The file is read into a local buffer because the working record already holds the entry's
  // figures, which put_entry must have placed there. The result only decides whether to ask: if
  // the read fails the entry's own figures are used, and book_payment reads and merges again under
  // its lock.
  uint8_t on_file[store::WORK_RECORD_SIZE];
  std::memcpy(on_file, store::record_of(F_AREBU), sizeof on_file);
  ReceivableFigures after = figures_of(store::record_of(F_AREBU));
  if (store::read_by_primary_key(F_AREBU, store::record_of(F_AREBU), on_file) == 0)
    after = merged_figures(figures_of(on_file), figures_of(store::before_image(F_AREBU)),
                           figures_of(store::record_of(F_AREBU)));
  const uint8_t* flag = store::field_ptr(F_AREBU, R::ERLEDIGT);
  if (!offer_settling(after.open, flag ? char(flag[0]) : 'N')) return;
  if (ui::ask_yes_no("Nichts mehr offen - Rechnung als erledigt kennzeichnen (J/N) : ", 0) == 'J')
    store::set_text(F_AREBU, R::ERLEDIGT, "J");
}

// The window afresh with what the entry holds: a file error's box leaves
// the window cleared.
void redraw(const Entry& e) {
  ui::close_window();
  if (ui::load_window_image(WINDOW) == 0) ui::show_window_image(false, 0);
  show_all(e);
}

void report_error(const Entry& e, int rc) {
  ui::report_file_error(F_AREBU, rc, store::last_error_file());
  redraw(e);
}

// F1 with an invoice: true when it was stored and the form starts afresh.
bool store_entry(Entry& e) {
  // Comes first because offer_to_settle and book_payment both take the figures from the working
  // record, not from the Entry.
  put_entry(e);
  offer_to_settle();
  show_field(e, SETTLED);
  // When the booking fails, book_payment puts the working record and the before image back as they
  // were at the call, so a second F1 finds the same differences and does not count the payment
  // twice.
  int rc = book_payment(dates_of(e));
  if (rc != 0) {
    if (rc == store::ERR_NOT_FOUND) (void)ui::show_error_text("Rechnung inzwischen gelöscht ! Nicht gespeichert."_cp);
    else report_error(e, rc);
    return false;  // the entry stays on screen for another F1 or ESC
  }
  // Read before start_afresh clears the record. The figures include what another workstation
  // booked meanwhile, so they can differ from those on screen.
  ReceivableFigures stored = figures_of(store::record_of(F_AREBU));
  std::string invoice = store::get_trimmed(F_AREBU, R::RECHNUNGSNR);
  char line[80];
  std::snprintf(line, sizeof line, "Gebucht: %s  bezahlt %.2f  offen %.2f", invoice.c_str(), stored.paid, stored.open);
  start_afresh(e);
  show_result_line(line);
  return true;
}

bool really_leave() { return ui::ask_yes_no("wirklich beenden (J/N) : ", 0) == 'J'; }

constexpr int STAY = -1;  // the step is set already; no key to handle

// Returns STAY once it has dealt with the key itself, otherwise the key for enter_payments. ESC
// and F7 come first; after that, typed input makes any key start a lookup with the typed count,
// while Enter, Down or F1 on the untouched prefill use the full 6. F1 here therefore finds an
// invoice and does not store.
int find_invoice(Entry& e, int result, int typed) {
  int rc = store::ERR_NOT_FOUND;
  if (result == ui::EDIT_ESC) return result;
  if (result == ui::EDIT_F7) {
    if (documents::open_invoice_search() != 0) {
      start_afresh(e);  // the search cleared the record: the prefill again
      return STAY;
    }
    rc = master::lookup_record(F_AREBU, 1, 6);
  } else if (typed > 0 || result == ui::EDIT_ENTER || result == ui::EDIT_DOWN || result == ui::EDIT_F1) {
    rc = master::lookup_record(F_AREBU, 1, typed > 0 ? typed : 6);
  } else {
    return result;
  }
  if (rc == 0) {
    load_invoice(e);
    // From here on Up cannot return to the invoice number; another invoice can be chosen once this
    // entry is stored or the window is opened again.
    e.step = SETTLE_ALL;
    return STAY;
  }
  if (rc != store::ERR_NOT_FOUND && rc != -1) report_error(e, rc);
  invoice_not_found(e);
  return STAY;
}

int edit(Entry& e) {
  const FieldPlace& p = FIELDS[e.step];
  ui::FieldSpec f;
  f.row = int16_t(p.row);
  f.column = int16_t(p.column);
  f.type = int16_t(p.type);
  f.width = int16_t(p.width);
  switch (e.step) {
    case SETTLE_ALL: f.data = e.settle_all; break;
    case PAYMENT: f.data = &e.payment; f.decimals = 2; break;
    case PAYMENT_DATE: f.data = e.payment_date; break;
    case CASH_DISCOUNT: f.data = &e.cash_discount; f.decimals = 2; break;
    default: f.data = store::field_ptr(F_AREBU, p.slot); break;
  }
  if (!f.data) return ui::EDIT_ESC;
  field_colours();
  int r = ui::edit_field(f);
  text_colours();
  // Recalculating only on a change lets the user pass through the payment field after settling in
  // full without altering the figures. It happens before the key is returned, so F1 pressed in the
  // payment field stores the amount just typed.
  bool changed = f.entered > 0 || f.changed;
  switch (e.step) {
    case INVOICE: return find_invoice(e, r, f.entered);
    case SETTLE_ALL: if (changed) apply_settle_all(e); break;
    case PAYMENT: if (changed) apply_payment(e); break;
    case CASH_DISCOUNT: if (changed) apply_cash_discount(e); break;
    default: break;
  }
  return r;
}

}  // namespace

void enter_payments(int) {
  ui::save_cursor_position();
  ui::save_attribute();
  if (ui::load_window_image(WINDOW) != 0) {
    ui::sound_tone(30, 10);
    ui::restore_attribute();
    ui::restore_cursor_position();
    return;
  }
  ui::show_window_image(false, 0);
  Entry e;
  start_afresh(e);
  for (bool done = false; !done;) {
    int r = edit(e);
    // Worked out after edit, which may just have loaded an invoice.
    int first = e.loaded ? SETTLE_ALL : INVOICE;
    switch (r) {
      case STAY:
        break;
      case ui::EDIT_ENTER:
      case ui::EDIT_DOWN:
        if (e.loaded && e.step < LAST_STEP) ++e.step;
        break;
      case ui::EDIT_UP:
        if (e.step > first) --e.step;
        break;
      case ui::EDIT_ESC:
        // With no invoice loaded there is no entry to lose, so ESC leaves without asking.
        if (!e.loaded || really_leave()) done = true;
        break;
      case ui::EDIT_F1:
        if (e.loaded) (void)store_entry(e);  // a failure was shown and the entry stays
        break;
      case ui::EDIT_F6:
        if (e.loaded) show_payment_history(store::get_text(F_AREBU, R::RECHNUNGSNR));
        break;
      case ui::EDIT_HELP:
        ui::show_help(FIELDS[e.step].help);
        break;
      case ui::EDIT_F9:
        tools::special_functions_keeping(F_AREBU);  // the tools may read receivables
        break;
      default:
        break;
    }
  }
  ui::close_window();
  ui::restore_attribute();
  ui::restore_cursor_position();
}

}  // namespace payments
