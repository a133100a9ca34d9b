/*
 * Walks a range of customers, prints their due invoices as letters and afterwards raises the
 * levels of what was printed. The walks leave customer and invoice in the working records, which
 * the letter functions read. The invoice numbers gathered while printing are the link between the
 * two phases: they are used once the print job has finished without error. A failure in the second
 * phase cancels the level changes of the whole run.
 */
#include "receivables/dunning_run.h"

#include <cstring>

#include "print/print_engine.h"
#include "lists/list_menu.h"
#include "lists/list_walk.h"
#include "lists/report_run.h"
#include "slots/akunden.h"
#include "slots/arebu.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/box_scope.h"
#include "ui/input.h"
#include "ui/input_state.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace receivables {

namespace {

namespace K = slots::akunden;
namespace R = slots::arebu;

// The customer's invoices in the order of invoice numbers, each in the
// working record of arebu.
void each_invoice_of(const std::string& customer_number, const std::function<bool()>& each) {
  // Equal bounds narrow the walk to one customer's entries.
  lists::ReportSelection sel;
  sel.key_slot = 3;
  sel.from = sel.to = customer_number;
  (void)lists::walk_key_range(store::F_AREBU, sel, each);  // -1: no such key, nothing to remind
}

// Takes 40 characters from the string unchecked, so the name must come at full field width;
// print_reminder_head passes it untrimmed.
void show_progress(const std::string& name) {
  ui::set_cursor(12, 26);
  ui::write_text_n(name.data(), 40);
}

}  // namespace

lists::ListDefinition customer_range_list() {
  lists::ListDefinition list;
  list.file = store::F_AKUNDEN;
  list.title = "Mahnungen an Kunden drucken";
  list.orders = {{1, K::NUMMER, 5}, {2, K::NAME, 40}};
  return list;
}

// The letter is a private copy: its level, page and sum change during the run without touching the
// caller's.
ReminderRun print_reminder_letters(const lists::ListSelection& customers, ReminderLetter letter,
                                   const std::function<bool()>& stop) {
  ReminderRun run;
  lists::walk_list_range(customer_range_list(), customers, [&] {
    const std::string number = store::get_text(store::F_AKUNDEN, K::NUMMER);
    bool open = false;
    // Returning true moves the walk to the next invoice, so an invoice that is not due is simply
    // passed over.
    each_invoice_of(number, [&] {
      if (!reminder_due(letter.today.c_str(), letter.parameters)) return true;
      const int level = dunning_level(store::get_text(store::F_AREBU, R::MAHNSTUFE)[0]);
      // A letter carries one level in its title, texts and fee. Invoices come in number order and
      // are not grouped, so levels 0, 0, 1, 0 give three letters.
      if (open && level != letter.level) {
        close_letter(letter);
        open = false;
      }
      if (!open) {
        open_letter(letter, level);
        open = true;
        ++run.letters;
      }
      print_invoice_line(letter);
      run.invoices.push_back(store::get_text(store::F_AREBU, R::RECHNUNGSNR));
      return true;
    });
    // Closes the customer's last letter before the stop question, so a stopped run does not end in
    // the middle of a letter.
    if (open) close_letter(letter);
    if (stop && stop()) {
      // The caller treats a stopped run like a full one: what was printed is finished and its
      // levels are raised.
      run.stopped = true;
      return false;
    }
    return true;
  });
  return run;
}

int raise_reminded_levels(const std::vector<std::string>& invoices, const std::string& today, std::string& failed) {
  if (invoices.empty()) return 0;
  // No invoice has been touched yet when this fails; the first one is named so that the message
  // has a number.
  if (int rc = store::begin_batch()) {
    failed = invoices.front();
    return rc;
  }
  for (const std::string& number : invoices) {
    // Read again by number, because after printing the working record no longer holds this
    // invoice.
    int rc = store::read_by_fields(store::F_AREBU, 1, {{R::RECHNUNGSNR, number.data()}}, store::record_of(store::F_AREBU));
    if (rc == 0) {
      // Has to capture the record as read, hence ahead of the two changes.
      store::take_before_image(store::F_AREBU);
      // The level comes from the fresh record, not from the letter: a stored '1' becomes '2'.
      const char level = store::get_text(store::F_AREBU, R::MAHNSTUFE)[0];
      store::set_text(store::F_AREBU, R::MAHNSTUFE, std::string(1, raised_level(level)));
      store::set_text(store::F_AREBU, R::STATUSDATUM, today);
      rc = store::save_working_record(store::F_AREBU);
    }
    // One failure also takes back the invoices already saved in this batch.
    if (rc != 0) {
      failed = number;
      (void)store::cancel_batch();  // the error of the save is the one told
      return rc;
    }
  }
  return store::end_batch();
}

void print_reminders() {
  lists::ListSelection customers;
  lists::RangeQuestions q;
  q.ask_output = false;
  bool csv = false;
  if (!lists::ask_list_range(customer_range_list(), customers, q, csv)) return;

  ReminderLetter letter;
  // Fixed once for the due test, the printed date and the new state date, so a run past midnight
  // stays consistent.
  letter.today = ui::today_text();
  letter.parameters = dunning_parameters();
  letter.page_length = reminder_page_length();
  letter.progress = show_progress;
  if (store::read_single_record(store::F_TEXTPARM) != 0) ui::report_file_error(store::F_TEXTPARM);  // letters without texts

  print::JobTitle job{"Mahnungen", "", letter.today};
  if (print::select_printer(2, job) != print::PRINT_OK) return;
  ReminderRun run;
  {
    ui::BoxScope box;
    if (box.open(10, 24, 14, 70, 15, 4, 1, false, 1)) {
      ui::set_cursor(0, 1);
      ui::write_text("  Mit der ESC-Taste k\x94nnen   ");
      ui::set_cursor(1, 1);
      ui::write_text("   Sie den Druck abbrechen   ");
    }
    run = print_reminder_letters(customers, letter, print::escape_ends_printout);
  }
  if (run.letters == 0) {
    (void)print::finish_printout(false);  // nothing printed: no empty job
    ui::show_notice("Keine Rechnungen zu mahnen.");
    return;
  }
  // Only delivered letters count: a printer that failed raises no level.
  if (print::finish_printout(true) != print::PRINT_OK) return;
  std::string failed;
  if (raise_reminded_levels(run.invoices, letter.today, failed) != 0) {
    ui::report_file_error(store::F_AREBU);
    (void)ui::show_error_text(("Mahnstufen nicht gespeichert (Rechnung " + failed + ") !").c_str());
    return;
  }
  ui::show_notice((std::to_string(run.letters) + (run.letters == 1 ? " Mahnung" : " Mahnungen") + " gedruckt.").c_str());
}

}  // namespace receivables
