/*
 * Collects invoices into booking lines and writes them to the accounting file, the DATEV batch or
 * both. The walk goes through the working record of arebu, from which the line, the DATEV row and
 * the month test take their fields, and everything is gathered in memory first. Then follow, in
 * this order, the files, the exported mark on the invoices and the note of the month, and a
 * failure ends the run before the next step. The menu wraps a run in its questions, its window and
 * its report.
 */
#include "receivables/booking_file.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "print/print_engine.h"
#include "lists/report_dialog.h"
#include "platform/cp437.h"
#include "platform/dates.h"
#include "receivables/datev_batch.h"
#include "slots/akunden.h"
#include "slots/aparams.h"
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

namespace P = slots::aparams;
namespace R = slots::arebu;
constexpr const char* EXPORT_NOTE = "booking_file_months";

std::string arebu(int slot) { return store::get_text(store::F_AREBU, slot); }

// "%011.2f": false when the amount needs more than its 11 characters.
bool amount_field(double v, char* out) { return std::snprintf(out, 16, "%011.2f", v) == 11; }

bool in_month(const lists::ReportSelection& sel) {
  if (sel.month.month == 0) return true;
  return lists::date_in_month(arebu(R::RECHNUNGSDATUM).c_str(), sel.month);
}

// The debtor of the DATEV row: the customer's own account when the
// customer record has one, else the company's.
std::string datev_debtor(const BookingAccounts& accounts) {
  const std::string number = arebu(R::KUNDENNR);
  uint8_t record[store::WORK_RECORD_SIZE];
  if (store::read_by_fields(store::F_AKUNDEN, 1, {{slots::akunden::NUMMER, number.data()}}, record) == 0) {
    // An account counts as set when its first character lies above the blank. The field is taken
    // at its full length, padding included, and trimmed when the row is built.
    const store::FieldDescriptor* d = store::field_descriptor(store::F_AKUNDEN, slots::akunden::KONTO);
    if (d && record[d->offset] > ' ') return std::string(reinterpret_cast<const char*>(record + d->offset), size_t(d->length));
  }
  return accounts.debtor;
}

// The first and last day of the month chosen, or of the invoices written.
void period(const lists::ReportSelection& sel, const std::string& first, const std::string& last, std::string& from,
            std::string& to) {
  if (sel.month.month != 0) {
    static const int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int y = sel.month.year, m = sel.month.month;
    int days = DAYS[m - 1];
    // February 2024 gets 29 days and so runs from 20240201 to 20240229; 1900 would stay at 28,
    // while 2000 has 29.
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) days = 29;
    char b[16];
    std::snprintf(b, sizeof b, "%04d%02d01", y, m);
    from = b;
    std::snprintf(b, sizeof b, "%04d%02d%02d", y, m, days);
    to = b;
    return;
  }
  from = first;
  to = last;
}

bool write_all(const std::string& path, const std::string& bytes, bool append, std::string& error) {
  std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  if (out) out.write(bytes.data(), std::streamsize(bytes.size()));
  // Closing before the test brings the buffered bytes to the file, so that a full disk shows up as
  // an error here and not after the invoices were marked.
  if (out) out.close();
  if (!out) {
    error = "Datei " + path + " kann nicht geschrieben werden !";
    return false;
  }
  return true;
}

// All marks stand or fall together: one invoice that cannot be read or saved cancels the batch.
// Each is read again by its number, as the walk has moved the working record on since.
int mark_exported(const std::vector<std::string>& invoices, const std::string& today) {
  if (invoices.empty()) return 0;
  if (int rc = store::begin_batch()) return rc;
  for (const std::string& number : invoices) {
    int rc = store::read_by_fields(store::F_AREBU, 1, {{R::RECHNUNGSNR, number.data()}}, store::record_of(store::F_AREBU));
    if (rc == 0) {
      store::take_before_image(store::F_AREBU);
      store::set_text(store::F_AREBU, R::EXPORTIERT, today);
      rc = store::save_working_record(store::F_AREBU);
    }
    if (rc != 0) {
      (void)store::cancel_batch();  // the error of the save is the one told
      return rc;
    }
  }
  return store::end_batch();
}

}  // namespace

BookingAccounts booking_accounts() {
  BookingAccounts a;
  a.debtor = store::get_text(store::F_APARAMS, P::FIBU_DEBITOR);
  a.ledger = store::get_text(store::F_APARAMS, P::FIBU_SACHKONTO);
  a.code = store::get_text(store::F_APARAMS, P::FIBU_KENNZEICHEN);
  return a;
}

bool booking_line(const BookingAccounts& a, std::string& line) {
  char total[16], discount[16], open[16];
  // 1234.5 becomes 00001234.50. A minus sign takes one of the places, so -9999999.99 still fits
  // and -10000000.00, with 12 characters, does not. One amount that does not fit refuses the whole
  // invoice and leaves `line` untouched.
  if (!amount_field(store::get_double(store::F_AREBU, R::RECHNUNGSBETRAG), total) ||
      !amount_field(store::get_double(store::F_AREBU, R::SKONTO), discount) ||
      !amount_field(store::get_double(store::F_AREBU, R::OFFEN), open))
    return false;
  char b[160];
  // Each text has a width and an equal precision, so short values are padded and long ones cut,
  // and no field can shift those after it. The customer's name fills columns 105 to 121, the end
  // of the line.
  std::snprintf(b, sizeof b,
                "*,5,D%-5.5s         ,S%-5.5s         ,%-6.6s    ,%s,%s,%s,000,%1.1s,00,%8.8s,RA %-17.17s\r\n",
                a.debtor.c_str(), a.ledger.c_str(), arebu(R::RECHNUNGSNR).c_str(), total, discount, open,
                a.code.c_str(), arebu(R::RECHNUNGSDATUM).c_str(), arebu(R::KUNDENNAME).c_str());
  line = b;
  return true;
}

std::string month_key(const lists::MonthFilter& m) {
  char b[16];
  // The zero padding keeps the key at 7 characters, on which the steps of 8 through the note
  // depend.
  std::snprintf(b, sizeof b, "%04d-%02d", m.year, m.month);
  return b;
}

std::vector<std::string> exported_months() {
  std::string note;
  std::vector<std::string> months;
  if (store::read_store_note(EXPORT_NOTE, note) != 0) return months;
  // The note "2026-03;2026-04;" has 16 bytes: entries start at 0 and 8, and at 16 no full key is
  // left.
  for (size_t i = 0; i + 7 <= note.size(); i += 8) months.push_back(note.substr(i, 7));
  return months;
}

BookingResult export_bookings(const lists::ReportSelection& sel, const BookingExport& how,
                              const std::function<bool()>& stop) {
  BookingResult result;
  const BookingAccounts accounts = booking_accounts();
  DatevSettings datev;
  // Tested before the walk, so that nothing is written or marked when the numbers are missing.
  if (how.datev && !datev_settings(datev)) {
    result.failed = true;
    result.error = "Für den DATEV-Stapel fehlen Berater- oder Mandantennummer !"_cp;
    return result;
  }
  std::string khk, rows, first, last;
  std::vector<std::string> written;
  (void)lists::walk_key_range(store::F_AREBU, sel, [&] {
    if (!in_month(sel)) return true;
    if (how.skip_exported && !store::text_empty(store::F_AREBU, R::EXPORTIERT)) {
      ++result.skipped_exported;
      return true;
    }
    std::string line;
    if (!booking_line(accounts, line)) {
      // A refused invoice goes into neither file and stays unmarked, so a later run over the same
      // range meets it again.
      result.refused.push_back(arebu(R::RECHNUNGSNR));
      return true;
    }
    khk += line;
    if (how.datev) {
      DatevBooking b;
      b.amount = store::get_double(store::F_AREBU, R::RECHNUNGSBETRAG);
      b.account = datev_debtor(accounts);
      b.contra = accounts.ledger;
      b.date = arebu(R::RECHNUNGSDATUM);
      b.document = arebu(R::RECHNUNGSNR);
      b.text = arebu(R::KUNDENNAME);
      rows += datev_row(b);
      const std::string d = datev_date(b.date);
      // As YYYYMMDD the texts compare like dates: 20260131 lies before 20260201, whereas 31.01.26
      // would sort after 01.02.26.
      if (first.empty() || d < first) first = d;
      if (last.empty() || d > last) last = d;
    }
    written.push_back(arebu(R::RECHNUNGSNR));
    // Asked after the invoice was taken in: a stop after the third of ten still writes and marks
    // these three.
    if (stop && stop()) {
      result.stopped = true;
      return false;
    }
    return true;
  });
  // Without an invoice no file is touched and the month is not noted.
  if (written.empty()) return result;
  if (how.khk && !write_all(BOOKING_FILE, khk, true, result.error)) {
    result.failed = true;
    return result;
  }
  if (how.datev) {
    std::string from, to;
    period(sel, first, last, from, to);
    result.datev_file = "EXTF_Buchungsstapel_" + from + "_" + to + ".csv";
    const std::string bytes = datev_header(datev, how.created, from, to, "Ausgangsrechnungen") + datev_column_head() + rows;
    if (!write_all(result.datev_file, bytes, false, result.error)) {
      result.failed = true;
      return result;
    }
  }
  result.written = long(written.size());
  // The invoices count as exported only once their lines are on disk.
  if (mark_exported(written, how.today) != 0) {
    result.failed = true;
    result.error = "Die Rechnungen konnten nicht als übertragen markiert werden !"_cp;
    return result;
  }
  if (sel.month.month != 0) {
    std::string note;
    (void)store::read_store_note(EXPORT_NOTE, note);  // none yet: an empty list
    const std::string key = month_key(sel.month);
    if (note.find(key) == std::string::npos && store::write_store_note(EXPORT_NOTE, note + key + ";") != 0) {
      result.failed = true;
      result.error = "Der übertragene Monat konnte nicht vermerkt werden !"_cp;
    }
  }
  return result;
}

void booking_file_menu() {
  lists::ReportSelection sel;
  sel.today = ui::today_text();
  if (!lists::ask_report_selection(42, sel)) return;
  BookingExport how;
  how.today = sel.today;
  // D switches the accounting file off, K the DATEV batch; any other choice writes both.
  how.khk = sel.booking_format != 'D';
  how.datev = sel.booking_format != 'K';
  how.skip_exported = sel.skip_exported;
  // The day alone is known here, so nine zeros fill the places of hours, minutes, seconds and
  // milliseconds.
  how.created = datev_date(sel.today) + "000000000";
  if (sel.month.month != 0) {
    for (const std::string& m : exported_months()) {
      if (m != month_key(sel.month)) continue;
      if (ui::ask_yes_no(" Monat wurde schon übertragen, trotzdem (J/N) ? : "_cp, 'N') != 'J') return;
      break;
    }
  }
  // Declared outside the block, whose end closes the window before the result is told. The run
  // goes on even when the window cannot be opened.
  BookingResult r;
  {
    ui::BoxScope box;
    if (box.open(10, 24, 13, 56, 15, 4, 1, false, 1)) {
      ui::set_cursor(0, 1);
      ui::write_text("  Mit der ESC-Taste k\x94nnen   ");
      ui::set_cursor(1, 1);
      ui::write_text("Sie den Datei-Druck abbrechen");
    }
    r = export_bookings(sel, how, print::escape_ends_printout);
  }
  if (r.failed) {
    (void)ui::show_error_text(r.error.c_str());
    return;
  }
  std::string report = std::to_string(r.written) + " Buchungen geschrieben";
  if (r.skipped_exported) report += ", " + std::to_string(r.skipped_exported) + " schon übertragen"_cp;
  ui::show_notice(report.c_str());
  for (const std::string& number : r.refused)
    (void)ui::show_error_text(("Rechnung " + number + ": Betrag zu groß für die Buchungsdatei !"_cp).c_str());
}

}  // namespace receivables
