/*
 * Picks the receivables dated before a cut-off, writes each with its document to a text file and
 * then deletes the receivable, its payments and the document in one batch per invoice.
 * invoices_before collects the numbers first, and delete_invoices reads every receivable again by
 * its number. The working record of arebu is the shared state: the archive text and the field
 * helpers take their values from whatever was read into it last, so a read must come directly
 * before its use. An invoice whose text file cannot be written is not deleted.
 */
#include "closing/invoice_deletion.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "calc/order_document.h"
#include "documents/order_delete.h"
#include "documents/order_store.h"
#include "platform/cp437.h"
#include "platform/dates.h"
#include "slots/aparams.h"
#include "slots/arebu.h"
#include "slots/aufdat.h"
#include "slots/azahlung.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/messages.h"

namespace closing {

namespace {

namespace R = slots::arebu;
namespace O = slots::aufdat;
constexpr int DEFAULT_RETENTION = 10, LEAST_RETENTION = 8;

std::string text(int file, int slot) { return store::get_text(file, slot); }
// Converts the field for the UTF-8 archive file and drops the padding blanks, so a blank field
// comes back empty.
std::string utf8(int file, int slot) {
  std::string s = platform::cp437_to_utf8(text(file, slot));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The fixed width of 12 lines the amounts up under each other in the archive.
std::string money(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%12.2f", v);
  return b;
}

bool write_archive(const std::string& invoice, const std::string& content) {
  std::error_code ec;
  std::filesystem::create_directories(ARCHIVE_DIRECTORY, ec);
  if (ec) return false;
  const std::string path = std::string(ARCHIVE_DIRECTORY) + "/RE" + invoice + ".TXT";
  // Truncating lets a repeated run replace the file an earlier attempt left for the same invoice.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  // Closing before the test matters: a full disk may show only when the buffered text is flushed.
  out.close();
  return bool(out);
}

// Reads the receivable by its number into the working record.
int read_invoice(const std::string& number) {
  return store::read_by_fields(store::F_AREBU, 1, {{R::RECHNUNGSNR, number.data()}}, store::record_of(store::F_AREBU));
}

}  // namespace

// An unset or negative parameter means 10 years, and 1 to 7 are raised to 8; 5 gives 8, 12 stays
// 12.
int retention_years() {
  const int y = store::get_int16(store::F_APARAMS, slots::aparams::AUFBEWAHRUNG_JAHRE);
  if (y <= 0) return DEFAULT_RETENTION;
  return y < LEAST_RETENTION ? LEAST_RETENTION : y;
}

bool cut_off_allowed(const char* cut_off, const char* today, int years) {
  if (!platform::is_calendar_date(cut_off) || !platform::is_calendar_date(today)) return false;
  // The same day `years` earlier, with its century.
  const long latest = platform::date_order(today) - long(years) * 10000;
  return platform::date_order(cut_off) <= latest;
}

// An order number wins when its first character is above a blank. Otherwise the document is the
// stand-alone one, whose name replaces the first digit of the invoice number: "312345" gives
// "R12345".
std::string document_of_invoice(const std::string& order_number, const std::string& invoice_number) {
  if (!order_number.empty() && uint8_t(order_number[0]) > ' ') return order_number;
  std::string number = invoice_number;
  if (!number.empty()) number[0] = 'R';
  return number;
}

std::vector<std::string> invoices_before(const char* cut_off, bool paid_only) {
  std::vector<std::string> out;
  const long limit = platform::date_to_days(cut_off);
  const int key_no = store::key_number(store::F_AREBU, 1);
  store::LockScope locks(0);  // only reads: the keys first, the deletions after
  store::IndexWalk walk(key_no);
  walk.start(nullptr, true);
  uint8_t key[store::KEY_BUFFER_SIZE];
  while (walk.step(key) > 0) {
    // This read fills the working record that the tests below look at; an entry whose record
    // cannot be read is left out.
    if (store::read_equal(key_no, key, store::record_of(store::F_AREBU)) != 0) continue;
    if (paid_only && text(store::F_AREBU, R::ERLEDIGT)[0] != 'J') continue;
    // The cut-off day itself is excluded: an invoice dated on it stays.
    if (platform::date_to_days(text(store::F_AREBU, R::RECHNUNGSDATUM).c_str()) >= limit) continue;
    out.push_back(text(store::F_AREBU, R::RECHNUNGSNR));
  }
  return out;
}

// Expects the receivable in its working record. A document that cannot be read is noted in the
// text and does not count as a failure.
std::string archive_text(const std::string& document) {
  std::string t;
  t += "Rechnung " + utf8(store::F_AREBU, R::RECHNUNGSNR) + " vom " + utf8(store::F_AREBU, R::RECHNUNGSDATUM) + "\n";
  t += "Auftrag       : " + utf8(store::F_AREBU, R::AUFTRAGSNR) + "\n";
  t += "Kunde         : " + utf8(store::F_AREBU, R::KUNDENNR) + " " + utf8(store::F_AREBU, R::KUNDENNAME) + "\n";
  t += "Rechnungsart  : " + utf8(store::F_AREBU, R::RECHNUNGSART) + "\n";
  const struct {
    const char* label;
    int slot;
  } amounts[] = {{"Netto         ", R::NETTO},      {"Rabatt        ", R::RABATT},
                 {"Netto n. Rab. ", R::NETTO_RABATT}, {"MwSt          ", R::MWST},
                 {"Rechnungsbetr.", R::RECHNUNGSBETRAG}, {"Skonto        ", R::SKONTO},
                 {"Akonto        ", R::AKONTO},     {"Zahlbetrag    ", R::ZAHLBETRAG},
                 {"Bezahlt       ", R::BEZAHLT},    {"Offen         ", R::OFFEN}};
  for (const auto& a : amounts) t += std::string(a.label) + ": " + money(store::get_double(store::F_AREBU, a.slot)) + "\n";
  t += "Zahlungsdatum : " + utf8(store::F_AREBU, R::ZAHLUNGSDATUM) + "\n";
  t += "Erledigt      : " + utf8(store::F_AREBU, R::ERLEDIGT) + "   Mahnstufe: " + utf8(store::F_AREBU, R::MAHNSTUFE) + "\n";

  uint8_t order[store::WORK_RECORD_SIZE];
  if (store::read_by_fields(store::F_AUFDAT, 1, {{O::AUFTRAGSNR, document.data()}}, order) != 0) {
    t += "\n(kein Beleg gespeichert)\n";
    return t;
  }
  // The field helpers read from the working record, so the order has to be copied there before the
  // address is printed; the local image still serves for reading the lines.
  std::memcpy(store::record_of(store::F_AUFDAT), order, size_t(store::record_length(store::F_AUFDAT)));
  t += "\nBeleg " + document + "\n";
  for (int slot : {O::ANREDE, O::VORNAME, O::NAME, O::NAME2, O::STRASSE, O::ORT}) {
    std::string line = utf8(store::F_AUFDAT, slot);
    if (!line.empty()) t += "  " + line + "\n";
  }
  std::vector<calc::OrderLine> lines;
  (void)documents::read_stored_lines(order, lines);  // what can be read is archived
  t += "\nPos.     Text                                                 Menge Einh.    Material       Lohn\n";
  for (const calc::OrderLine& l : lines) {
    if (l.kind == calc::KIND_EMPTY) continue;
    char b[256];
    const std::string pos = platform::cp437_to_utf8(calc::field_text(l.position_text, 7));
    const std::string unit = platform::cp437_to_utf8(calc::field_text(l.unit, 4));
    // The first block shares its row with the quantity and the amounts. Further blocks are
    // indented by nine blanks, the width of the position column and its gap, so they continue
    // under the text.
    for (size_t i = 0; i < l.texts.size(); ++i) {
      const std::string txt = platform::cp437_to_utf8(calc::field_text(l.texts[i].text, calc::TEXT_BLOCK_WIDTH));
      if (i == 0)
        std::snprintf(b, sizeof b, "%-8s %-50s %9.2f %-5s %10.2f %10.2f\n", pos.c_str(), txt.c_str(), double(l.quantity),
                      unit.c_str(), double(l.material_price), double(l.labour_price));
      else
        std::snprintf(b, sizeof b, "         %s\n", txt.c_str());
      t += b;
    }
  }
  return t;
}

// Each invoice stands for itself: a failure puts its number into `failed` and the loop goes on. A
// receivable that can no longer be read at the start is skipped and counted nowhere.
DeletionResult delete_invoices(const std::vector<std::string>& invoices,
                               const std::function<void(const std::string&)>& progress) {
  DeletionResult r;
  for (const std::string& number : invoices) {
    if (read_invoice(number) != 0) continue;  // gone meanwhile
    if (progress) progress(text(store::F_AREBU, R::KUNDENNAME));
    const std::string order = text(store::F_AREBU, R::AUFTRAGSNR);
    const std::string document = document_of_invoice(order, number);
    // A stand-alone document holds its invoice number: "R12345" may be
    // 312345's or 212345's, and only the receivable's own goes with it.
    bool with_document = false;
    uint8_t doc[store::WORK_RECORD_SIZE];
    if (store::read_by_fields(store::F_AUFDAT, 1, {{O::AUFTRAGSNR, document.data()}}, doc) == 0) {
      const store::FieldDescriptor* d = store::field_descriptor(store::F_AUFDAT, O::RECHNUNGSNR);
      with_document = document[0] != 'R' || (d && std::memcmp(doc + d->offset, number.data(), 6) == 0);
    }
    // The archive must be written before the batch starts, since afterwards the records it is made
    // from are gone. On failure here nothing has been deleted yet.
    if (read_invoice(number) != 0 || !write_archive(number, archive_text(with_document ? document : ""))) {
      r.failed.push_back(number);
      continue;
    }
    // Every step below runs only while rc is 0, so the first error passes over the remaining
    // deletions and reaches cancel_batch.
    int rc = store::begin_batch();
    if (rc == 0 && with_document) {
      rc = documents::delete_order_records(document.c_str());
      if (rc == store::ERR_NOT_FOUND) rc = 0;  // deleted meanwhile: the invoice goes alone
    }
    // The payments booked on it go with it.
    if (rc == 0) rc = documents::delete_numbered_records(store::F_AZAHLUNG, slots::azahlung::RECHNUNGSNR, number.data());
    // delete_record is given the file but no number, so the receivable is read again right before
    // it.
    if (rc == 0) rc = read_invoice(number);
    if (rc == 0) rc = store::delete_record(store::F_AREBU);
    if (rc == 0) rc = store::end_batch();
    else (void)store::cancel_batch();  // the invoice and its document stay as they were
    if (rc != 0) {
      (void)ui::report_file_error(store::F_AREBU);
      // The text file written above stays although the invoice was not deleted; the next
      // successful attempt overwrites it.
      r.failed.push_back(number);
      continue;
    }
    // Counted after end_batch has succeeded, so the totals hold committed deletions; `documents`
    // is the smaller one when invoices went without a document.
    ++r.deleted;
    if (with_document) ++r.documents;
  }
  (void)store::flush_disk_buffers();  // committed invoice by invoice; a failure shows with the next write
  return r;
}

}  // namespace closing
