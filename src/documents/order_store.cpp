#include "documents/order_store.h"

#include <cstring>
#include <vector>

#include "calc/money.h"
#include "calc/order_calculation.h"
#include "platform/cp437.h"
#include "slots/aparams.h"
#include "slots/aufdat.h"
#include "slots/aufjum.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/linked_records.h"
#include "store/record_access.h"
#include "ui/box_scope.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace documents {

using calc::OrderDocument;
using calc::OrderHeader;
using calc::OrderLine;
using store::F_AUFDAT;
using store::F_AUFJUM;
namespace A = slots::aufdat;

OrderStoreState& order_store_state() {
  static OrderStoreState s;
  return s;
}
void reset_order_store_state() { order_store_state() = OrderStoreState{}; }

namespace {

const OrderStoreHooks& hooks() { return order_store_state().hooks; }

void file_error(int file, int error, int error_file) {
  if (hooks().file_error) hooks().file_error(file);
  else (void)ui::report_file_error(file, error, error_file);
}
void file_error(int file) { file_error(file, store::last_error(), store::last_error_file()); }

// "    Einen Moment bitte !" over the line saying what happens.
class WaitWindow {
 public:
  explicit WaitWindow(const char* what) {
    if (order_store_state().quiet || !box_.open(9, 20, 12, 59, 0, 7, 1, false, ui::SHADOW_ON)) return;
    ui::set_cursor(0, 1);
    ui::write_text("    Einen Moment bitte !");
    ui::set_cursor(1, 1);
    ui::write_text(what);
  }

 private:
  ui::BoxScope box_;
};

// The header fields as the order record holds them.
struct TextField {
  int slot;
  char* text;
  int width;
};
std::vector<TextField> text_fields(OrderHeader& h) {
  std::vector<TextField> f = {
      {A::AUFTRAGSNR, h.order_number, 6},     {A::RECHNUNGSNR, h.invoice_number, 6},
      {A::KUNDENNR, h.customer_number, 5},    {A::ANREDE, h.salutation, 15},
      {A::NAME, h.address_lines[0], 40},      {A::VORNAME, h.first_name, 20},
      {A::NAME2, h.address_lines[1], 40},     {A::STRASSE, h.address_lines[2], 40},
      {A::ORT, h.address_lines[3], 40},       {A::BAUSTELLE, h.site_name, 40},
      {A::BAUSTELLE1, h.site_lines[0], 40},   {A::BAUSTELLE2, h.site_lines[1], 40},
      {A::BAUSTELLE3, h.site_lines[2], 40},   {A::BAUSTELLENTEXT, h.site_text, 40},
      {A::BESTELLNR, h.reference1, 20},       {A::BESTELLDATUM, h.reference_date1, 8},
      {A::REFERENZ, h.reference2, 20},        {A::RECHNUNGSDATUM, h.reference_date2, 8},
      {A::ZAHLUNGSTEXT, h.payment_text, 20},  {A::INGENIEUR, h.engineer_number, 5},
      {A::ARCHITEKT, h.architect_number, 5},  {A::NUMMER3, h.further_numbers[0], 5},
      {A::NUMMER4, h.further_numbers[1], 5},  {A::NUMMER5, h.further_numbers[2], 5},
      {A::KENNZEICHEN, &h.parameter_flag, 1}, {A::PAUSCHAL_KZ, &h.lump_sum_flag, 1},
      {A::NUMMERIERUNG, &h.numbering_mode, 1}, {A::ZEICHEN, &h.header_character, 1},
  };
  return f;
}
struct NumberField {
  int slot;
  double* value;
};
std::vector<NumberField> number_fields(OrderHeader& h) {
  return {
      {A::MWST_PROZENT, &h.vat_percent},
      {A::MINUTENSATZ, &h.titles[0].minute_rate},
      {A::ZUSCHLAG_LOHN, &h.titles[0].labour_surcharge},
      {A::ZUSCHLAG_MATERIAL, &h.titles[0].material_surcharge},
      {A::MATERIALKOSTEN, &h.titles[0].material_cost},
      {A::PARAMETER1, &h.parameters[0]},
      {A::PARAMETER2, &h.parameters[1]},
      {A::PARAMETER3, &h.parameters[2]},
      {A::PARAMETER4, &h.parameters[3]},
      {A::PAUSCHALE, &h.lump_sum},
      {A::RABATT_PROZENT, &h.discount_percent},
      {A::GEMEINKOSTEN_LOHN, &h.labour_overhead_percent},
      {A::PROZENT47, &h.further_percent},
      {A::SKONTO_PROZENT, &h.cash_discount_percent},
      {A::GESAMTMINUTEN, &h.total_minutes},
      {A::AKONTO_SUMME, &h.deposits_paid},
      {A::TEILRECHNUNG, &h.further_value},
      {A::BRUTTO, &h.gross_total},
      {A::ZEITZUSCHLAG, &h.time_surcharge_percent},
      {A::ZEILEN_PROZENT, &h.line_figures_percent},
      {A::ANFAHRT_MINUTEN, &h.travel_minutes},
  };
}
struct CounterField {
  int slot;
  int16_t* value;
};
std::vector<CounterField> counter_fields(OrderHeader& h) {
  return {{A::PREISBASIS, &h.price_basis},   {A::ZAEHLER1, &h.counters[0]}, {A::AKONTO_ANZAHL, &h.counters[1]},
          {A::ZAEHLER3, &h.counters[2]},     {A::SKONTO_TAGE, &h.cash_discount_days}};
}

// Numbers by the type the dictionary gives the field.
void set_number(int slot, double v) {
  const store::FieldDescriptor* d = store::field_descriptor(F_AUFDAT, slot);
  if (!d) return;
  switch (d->type) {
    case store::FT_FLOAT: store::set_float(F_AUFDAT, slot, float(v)); break;
    case store::FT_DOUBLE: store::set_double(F_AUFDAT, slot, v); break;
    case store::FT_INT16: store::set_int16(F_AUFDAT, slot, static_cast<int16_t>(v)); break;
    case store::FT_INT32: store::set_int32(F_AUFDAT, slot, static_cast<int32_t>(v)); break;
    default: break;
  }
}
double get_number(int slot) {
  const store::FieldDescriptor* d = store::field_descriptor(F_AUFDAT, slot);
  if (!d) return 0;
  switch (d->type) {
    case store::FT_FLOAT: return double(store::get_float(F_AUFDAT, slot));
    case store::FT_DOUBLE: return store::get_double(F_AUFDAT, slot);
    case store::FT_INT16: return store::get_int16(F_AUFDAT, slot);
    case store::FT_INT32: return store::get_int32(F_AUFDAT, slot);
    default: return 0;
  }
}

void record_from_header(OrderHeader& h) {
  for (const TextField& f : text_fields(h))
    store::set_text(F_AUFDAT, f.slot, std::string_view(f.text, size_t(f.width)));
  for (const NumberField& f : number_fields(h)) set_number(f.slot, *f.value);
  for (const CounterField& f : counter_fields(h)) store::set_int16(F_AUFDAT, f.slot, *f.value);
  // The print state: kept for every invoice kind and cancellation (the
  // invoice run books stock by it), else quotation until the document
  // has an invoice number.
  uint8_t* state = store::field_ptr(F_AUFDAT, A::STATUS);
  if (state && !std::memchr("RLTGSU", *state, 6))
    *state = uint8_t(h.invoice_number[0] >= '0' && h.invoice_number[0] <= '9' ? 'B' : 'A');
  if (state) h.state = char(*state);
}

// The loop bound of a chain walk: no chain holds more records than the
// store has.
long chain_bound() {
  store::LinkStoreHeader lh;
  if (store::read_link_header(store::ORDER_LINE_STORE, lh) != 0) return 0;
  return lh.next_at_end;
}

}  // namespace

calc::ChainEnd read_stored_lines(int32_t first, int32_t last, int32_t tag, std::vector<OrderLine>& out) {
  if (store::open_link_store(store::ORDER_LINE_STORE) != 0) return calc::ChainEnd::READ_ERROR;
  auto read = [](int32_t n, uint8_t* rec) {
    store::LinkRecord r;
    if (store::read_link_record(store::ORDER_LINE_STORE, r, n) != 0) return -1;
    std::memcpy(rec, r.image, calc::LINE_RECORD_SIZE);
    return 0;
  };
  return calc::read_order_chain(first, last, tag, chain_bound(), read,
                                [&](OrderLine&& l) { out.push_back(std::move(l)); });
}

calc::ChainEnd read_stored_lines(const uint8_t* record, std::vector<OrderLine>& out) {
  auto at = [&](int slot) { return record + store::field_descriptor(F_AUFDAT, slot)->offset; };
  int32_t first, last;
  std::memcpy(&first, at(A::KETTE_ANFANG), 4);
  std::memcpy(&last, at(A::KETTE_ENDE), 4);
  int32_t tag = calc::owner_tag_of(reinterpret_cast<const char*>(at(A::AUFTRAGSNR)),
                                   reinterpret_cast<const char*>(at(A::RECHNUNGSNR)));
  return read_stored_lines(first, last, tag, out);
}

namespace {

int32_t stored_tag() {
  return calc::owner_tag_of(reinterpret_cast<const char*>(store::field_ptr(F_AUFDAT, A::AUFTRAGSNR)),
                            reinterpret_cast<const char*>(store::field_ptr(F_AUFDAT, A::RECHNUNGSNR)));
}

// Writes the lines as a new chain; its first and last record numbers and
// the number of records. 0 or -1 (the chain is undone).
int write_chain(OrderDocument& doc, int32_t tag, long& first, long& last, long& count) {
  OrderHeader& h = doc.header;
  const int S = store::ORDER_LINE_STORE;
  store::LinkRecord rec;
  std::memset(rec.image, ' ', sizeof rec.image);
  count = 0;
  first = store::next_link_position(S);
  if (first <= 0) return -1;
  calc::GroupSums group;
  for (OrderLine& line : doc.lines) {
    if (line.kind == calc::KIND_EMPTY) continue;  // the line where new lines are typed
    if (calc::kind_is_recalculated(line.kind)) calc::sum_kept_line(h, line);
    calc::group_take_line(group, line);
    if (line.kind == calc::KIND_TITLE) calc::title_params_into_line(h, line);
    calc::encode_line_record(line, tag, rec.image);
    if (store::write_link_record(S, rec, 1) != 0) return -1;
    ++count;
    for (size_t b = 1; b < line.texts.size(); ++b) {
      calc::encode_continuation_record(line, line.texts[b], rec.image);
      rec.set_tag(tag);
      if (store::write_link_record(S, rec, 1) != 0) return -1;
      ++count;
    }
  }
  // The end record.
  last = store::next_link_position(S);
  if (last <= 0) return -1;
  std::memset(rec.image, 0, sizeof rec.image);
  rec.set_tag(tag);
  if (store::write_link_record(S, rec, 0) != 0) return -1;
  ++count;
  return 0;
}

// Why a save failed, noted before it was undone.
struct Failure {
  int file = F_AUFDAT, error = 0, error_file = 0;
};

// Undoes the save and notes why it failed.
int fail_save(int rc, Failure& why) {
  why.error = store::last_error();
  why.error_file = store::last_error_file();
  store::abandon_link_chain(store::ORDER_LINE_STORE);
  (void)store::cancel_batch();  // undoes everything of this save; its own failure changes nothing more
  return rc;
}

// The save's transaction under its lock scope. 0, or the error with the
// save undone.
int store_document(OrderDocument& doc, int32_t tag, Failure& why) {
  OrderHeader& h = doc.header;
  store::LockScope lock(2);
  if (int rc = store::begin_batch()) return fail_save(rc, why);
  // The stored version: slots the save does not fill keep its values.
  uint8_t stored[store::WORK_RECORD_SIZE] = {};
  int rc = store::read_by_fields(F_AUFDAT, 1, {{A::AUFTRAGSNR, h.order_number, 6}}, stored);
  const bool exists = rc == 0;
  if (rc != 0 && rc != store::ERR_NOT_FOUND) return fail_save(rc, why);
  store::clear_record(F_AUFDAT);
  long old_first = 0, old_last = 0;
  int32_t old_tag = 0;
  if (exists) {
    std::memcpy(store::record_of(F_AUFDAT), stored, size_t(store::record_length(F_AUFDAT)));
    old_first = store::get_int32(F_AUFDAT, A::KETTE_ANFANG);
    old_last = store::get_int32(F_AUFDAT, A::KETTE_ENDE);
    old_tag = stored_tag();
  }

  long first = 0, last = 0, count = 0;
  if (write_chain(doc, tag, first, last, count) != 0)
    return fail_save(store::last_error() ? store::last_error() : ORDER_CHAIN_FAILED, why);
  // The totals the calculation screen shows for these sums: a fixed
  // price replaces the sales, the travel adds its minutes.
  calc::store_totals(h, calc::calculation_figures(h, calc::travel_of(h, doc.lines)));
  record_from_header(h);
  store::set_int32(F_AUFDAT, A::ZEILEN, int32_t(count));
  store::set_int32(F_AUFDAT, A::KETTE_ANFANG, int32_t(first));
  store::set_int32(F_AUFDAT, A::KETTE_ENDE, int32_t(last));
  if (exists) {
    // Current again: the chain's writes went through the same store.
    rc = store::read_by_fields(F_AUFDAT, 1, {{A::AUFTRAGSNR, h.order_number, 6}}, stored);
    if (rc == 0) rc = store::rewrite_record(F_AUFDAT, store::record_of(F_AUFDAT));
  } else {
    rc = store::add_record(F_AUFDAT, store::record_of(F_AUFDAT));
  }
  if (rc != 0) return fail_save(rc, why);
  // The old chain goes last; one that is no longer this document's (a
  // foreign tag, a broken link) stays where it is.
  if (exists && old_first > 0 && old_first != first)
    (void)store::free_link_chain(store::ORDER_LINE_STORE, old_first, old_last, old_tag);
  if ((rc = store::end_batch()) != 0) {
    why.error = store::last_error();
    why.error_file = store::last_error_file();
    return rc;
  }
  return 0;
}

}  // namespace

int reserve_order_number(OrderHeader& h) {
  char out[8] = {};
  store::NumberInUse in_use{F_AUFDAT, 1, A::AUFTRAGSNR};
  int rc = store::take_free_running_number(slots::aparams::AUFTRAGSNR, in_use, out);
  if (rc == store::NUMBER_RANGE_EXHAUSTED || rc == store::NUMBER_COUNTER_DAMAGED) {
    ui::show_error_text(store::running_number_message(rc));
    return ORDER_NUMBER_REFUSED;
  }
  if (rc != 0) {
    file_error(store::F_APARAMS);
    return rc;
  }
  std::memcpy(h.order_number, out, sizeof h.order_number);
  h.keep_number = true;
  return 0;
}

int save_order(OrderDocument& doc, const char* wait_text) {
  OrderHeader& h = doc.header;
  WaitWindow wait(wait_text ? wait_text : "Der Auftrag wird gespeichert.");
  calc::reset_order_sums(h);
  if (!h.keep_number)
    if (int rc = reserve_order_number(h)) return rc;
  const int32_t tag = calc::owner_tag_of(h.order_number, h.invoice_number);
  if (store::open_link_store(store::ORDER_LINE_STORE) != 0) {
    file_error(F_AUFDAT);
    return store::last_error() ? store::last_error() : ORDER_CHAIN_FAILED;
  }
  std::vector<uint8_t> before(store::record_of(F_AUFDAT), store::record_of(F_AUFDAT) + store::WORK_RECORD_SIZE);
  Failure why;
  if (int rc = store_document(doc, tag, why)) {
    // Told once the store and the locks are free again: the box waits
    // for a key, other workstations must not wait with it.
    std::memcpy(store::record_of(F_AUFDAT), before.data(), store::WORK_RECORD_SIZE);
    file_error(why.file, why.error, why.error_file);
    return rc;
  }
  // Committed: the document is stored. The flush copies the log into the
  // database file; when that fails (a full disk) the log still holds the
  // save and the next write reports the disk.
  (void)store::flush_disk_buffers();
  store::take_before_image(F_AUFDAT);
  h.changed = false;
  return 0;
}

void header_from_record(OrderHeader& h) {
  for (const TextField& f : text_fields(h)) std::memcpy(f.text, store::field_ptr(F_AUFDAT, f.slot), size_t(f.width));
  for (const NumberField& f : number_fields(h)) *f.value = get_number(f.slot);
  for (const CounterField& f : counter_fields(h)) *f.value = store::get_int16(F_AUFDAT, f.slot);
  if (h.price_basis < 0) h.price_basis = 0;
  if (h.price_basis > 4) h.price_basis = 4;
  h.state = char(store::field_ptr(F_AUFDAT, A::STATUS)[0]);
  h.keep_number = true;
}

int load_order_lines(OrderDocument& doc, int variant, const char* wait_text) {
  OrderHeader& h = doc.header;
  WaitWindow wait(wait_text ? wait_text : "Der Auftrag wird eingelesen.");
  calc::reset_order_sums(h);
  h.priced_lines = 0;
  doc.lines.clear();
  const int32_t tag = calc::owner_tag_of(h.order_number, h.invoice_number);
  calc::ChainEnd end = read_stored_lines(store::get_int32(F_AUFDAT, A::KETTE_ANFANG),
                                         store::get_int32(F_AUFDAT, A::KETTE_ENDE), tag, doc.lines);
  int16_t title = 0;
  for (OrderLine& line : doc.lines) {
    if (line.kind < calc::KIND_TEXT) ++h.priced_lines;
    line.title_number = static_cast<int16_t>(calc::title_slot(line.title_number));
    if (line.kind == calc::KIND_TITLE) {
      title = line.title_number;
      calc::title_params_from_line(h, line);
    }
    if (variant == LOAD_FOR_MEASUREMENT && hooks().measurement_line) hooks().measurement_line(h, line);
    // Restore mode prices and adds nothing to the sums: only lines with a
    // price of their own (kinds below 20) are priced. A "ZU  " line has
    // none (its amounts are a percentage of the sums a calculation
    // builds); it is counted, as the lines editor keeps that count.
    if (line.kind < calc::KIND_TEXT && hooks().price_restored) hooks().price_restored(h, line);
    if (line.kind == calc::KIND_SURCHARGE) ++h.surcharge_lines;
  }
  h.current_title = title;
  calc::ensure_trailing_empty_line(doc);
  return end == calc::ChainEnd::END_RECORD || end == calc::ChainEnd::LAST_RECORD ? 0 : -1;
}

int load_order(OrderDocument& doc, const char* order_number, int variant, const char* wait_text) {
  uint8_t rec[store::WORK_RECORD_SIZE] = {};
  int rc = store::read_by_fields(F_AUFDAT, 1, {{A::AUFTRAGSNR, order_number, 6}}, rec);
  if (rc != 0) return rc;
  std::memcpy(store::record_of(F_AUFDAT), rec, size_t(store::record_length(F_AUFDAT)));
  store::take_before_image(F_AUFDAT);
  header_from_record(doc.header);
  return load_order_lines(doc, variant, wait_text);
}

int copy_order_lines(OrderDocument& doc, size_t at, const uint8_t* other) {
  const char* other_number =
      reinterpret_cast<const char*>(other + store::field_descriptor(F_AUFDAT, A::AUFTRAGSNR)->offset);
  std::vector<OrderLine> copied;
  (void)read_stored_lines(other, copied);  // what a damaged chain still holds is copied
  if (copied.empty()) return -1;

  OrderHeader& h = doc.header;
  // The Jumbo compositions of the copied lines under this document's number.
  for (OrderLine& line : copied) {
    if (line.article_number[0] != 'J' || line.jumbo_record <= 0) continue;
    uint8_t jumbo[store::WORK_RECORD_SIZE] = {};
    int16_t from = line.jumbo_record;
    int rc = store::read_by_fields(F_AUFJUM, 1,
                                   {{slots::aufjum::AUFTRAGSNR, other_number, 6},
                                    {slots::aufjum::JUMBONR, line.article_number + 1, 14},
                                    {slots::aufjum::SATZNR, &from, 2}},
                                   jumbo);
    if (rc != 0) {
      line.jumbo_record = 0;  // the master composition serves
      continue;
    }
    int16_t to = static_cast<int16_t>(h.counters[0] + 1);
    std::memcpy(store::record_of(F_AUFJUM), jumbo, size_t(store::record_length(F_AUFJUM)));
    store::set_text(F_AUFJUM, slots::aufjum::AUFTRAGSNR, std::string_view(h.order_number, 6));
    store::set_int16(F_AUFJUM, slots::aufjum::SATZNR, to);
    if (store::add_record(F_AUFJUM, store::record_of(F_AUFJUM)) != 0) {
      file_error(F_AUFJUM);
      line.jumbo_record = 0;
      continue;
    }
    h.counters[0] = to;
    line.jumbo_record = to;
  }
  (void)store::flush_disk_buffers();  // the copies are done; a failure here showed with the add

  if (at > doc.lines.size()) at = doc.lines.size();
  if (at == doc.lines.size() && !doc.lines.empty() && doc.lines.back().kind == calc::KIND_EMPTY) --at;
  const int n = int(copied.size());
  doc.lines.insert(doc.lines.begin() + long(at), std::make_move_iterator(copied.begin()),
                   std::make_move_iterator(copied.end()));
  calc::ensure_trailing_empty_line(doc);
  (void)calc::renumber_lines(doc);
  h.changed = true;
  return n;
}

}  // namespace documents
