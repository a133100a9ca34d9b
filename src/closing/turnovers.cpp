/*
 * Reads the turnovers of customers and articles for a month or year, formats them as paged reports
 * and takes them off the stored fields. The lists link these steps: the reset subtracts the listed
 * amounts instead of writing 0, so a turnover booked in between survives. The reset and the
 * report's entry in the history share one batch, so they take effect together or not at all. The
 * history is an index note, newest line first, with one further note per closing for its text.
 */
#include "closing/turnovers.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "print/amounts.h"
#include "platform/cp437.h"
#include "slots/aartikel.h"
#include "slots/akunden.h"
#include "slots/aliefer.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"

namespace closing {

namespace {

namespace K = slots::akunden;
namespace A = slots::aartikel;
constexpr int PAGE_LINES = 55;
constexpr int HEAD_LINES = 3;
constexpr const char* HISTORY_NOTE = "closing_history";
constexpr const char* MARGIN = "     ";

int customer_slot(Period p) { return p == Period::MONTH ? K::UMSATZ_MONAT : K::UMSATZ_JAHR; }
int quantity_slot(Period p) { return p == Period::MONTH ? A::MENGE_MONAT : A::MENGE_JAHR; }
int amount_slot(Period p) { return p == Period::MONTH ? A::UMSATZ_MONAT : A::UMSATZ_JAHR; }

std::string text(int file, int slot) { return store::get_text(file, slot); }

// Every record of `file` in the order of key slot `key_slot`, each in the
// file's working record.
void each_record(int file, int key_slot, const std::function<void()>& visit) {
  const int key_no = store::key_number(file, key_slot);
  store::LockScope locks(0);  // only reads
  store::IndexWalk walk(key_no);
  walk.start(nullptr, true);
  uint8_t key[store::KEY_BUFFER_SIZE];
  // Entries whose record cannot be read are skipped. `visit` must copy what it needs, because the
  // next step overwrites the working record.
  while (walk.step(key) > 0)
    if (store::read_equal(key_no, key, store::record_of(file)) == 0) visit();
}

// The part of a field up to its trailing blanks, or "" when it starts
// with a blank.
std::string part(const std::string& s) {
  // The cast keeps CP437 umlauts, which are above 127, from counting as blanks.
  if (s.empty() || uint8_t(s[0]) <= ' ') return "";
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

// Declared separately to carry the attribute, which lets the compiler check the arguments against
// the format.
std::string format(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* f, ...) {
  char b[512];
  va_list ap;
  va_start(ap, f);
  int n = std::vsnprintf(b, sizeof b, f, ap);
  va_end(ap);
  // vsnprintf returns the length it would have needed, so it is limited to what fits: a text of
  // 600 characters is cut to 511, and an error gives "".
  return std::string(b, size_t(std::max(0, std::min<int>(n, int(sizeof b) - 1))));
}

// Collects the text while handing it to the sink.
struct Report {
  explicit Report(const ReportSink& sink) : out(sink) {}
  // Held by reference, so the sink must outlive the report.
  const ReportSink& out;
  std::string all;
  bool started = false;
  int page = 0, lines = 0;
  void write(const std::string& t) {
    all += t;
    if (out.text) out.text(t);
  }
  // Controls go to the sink only; `all`, and with it the history, holds plain text.
  void control(int c) {
    if (out.control) out.control(c);
  }
  // The next page's head; `title` gets the page number.
  void head(const std::function<std::string(int page)>& title) {
    // The form feed belongs to the page before, so the first head goes without one.
    if (started) write("\f");
    started = true;
    ++page;
    write(MARGIN + title(page));
    write(MARGIN + std::string(75, char(0xC4)) + "\n\n");
    lines = HEAD_LINES;
  }
  // True before the first line, so the first head comes by itself and a report without lines stays
  // empty. After a head, 53 lines bring the count from 3 to 56, and the next line starts a new
  // page.
  bool full() const { return !started || lines > PAGE_LINES; }
  // The controls enclose the body alone; margin and tail are written outside them.
  void line(const std::string& body, const std::string& tail) {
    write(MARGIN);
    control(10);
    write(body);
    control(11);
    write(tail);
    ++lines;
  }
  void end() {
    // Ends the last page; a report that never started sends nothing.
    if (started) write("\f");
  }
};

std::string supplier_name(const std::string& number) {
  // A buffer of its own leaves the supplier file's working record untouched, which is why the name
  // is cut out by offset and length below.
  uint8_t rec[store::WORK_RECORD_SIZE];
  if (store::read_by_fields(store::F_ALIEFER, 1, {{slots::aliefer::NUMMER, number.data()}}, rec) != 0) return "";
  const store::FieldDescriptor* d = store::field_descriptor(store::F_ALIEFER, slots::aliefer::NAME);
  return d ? std::string(reinterpret_cast<const char*>(rec + d->offset), size_t(d->length)) : "";
}

// Takes `amount` off the stored field (what is left came in since the
// report); exactly 0 when nothing did.
void take_off(int file, int slot, double amount) {
  // With 150.00 stored and 120.00 reported, 30.00 stays for the next closing.
  double left = store::get_double(file, slot) - amount;
  // Subtracting doubles can leave a tiny remainder, which the v == 0 test of the next closing
  // would take for a turnover.
  if (std::fabs(left) < 1e-9) left = 0;
  store::set_double(file, slot, left);
}

int reset_record(int file, std::initializer_list<store::FieldValue> key, const std::function<void()>& change) {
  // Read afresh, so `change` works on today's values in the working record, and the whole record
  // is written back. Any error other than "not found" goes to the caller, which cancels the batch.
  int rc = store::read_by_fields(file, 1, key, store::record_of(file));
  if (rc == store::ERR_NOT_FOUND) return 0;  // deleted since the report: nothing to reset
  if (rc != 0) return rc;
  change();
  return store::rewrite_record(file, store::record_of(file));
}

std::string history_label(Period p, const std::string& today) {
  // The time tells closings of the same day apart in the reprint menu. The label must hold no tab
  // or line break, as these separate the history's index.
  const platform::WallTime t = platform::now();
  return format("%s vom %8.8s %02d:%02d", p == Period::MONTH ? "Monats-Abschlu\xe1" : "Jahres-Abschlu\xe1", today.c_str(),
                t.hour, t.minute);
}

}  // namespace

// Amounts below a cent are not worth a line: 0.005 is left out, 0.01 and -0.01 are printed. The
// lists themselves take any value other than 0, so such remainders are still reset.
bool turnover_present(double v) { return v > 0.009 || v < -0.009; }

std::vector<CustomerTurnover> customer_turnovers(Period p) {
  std::vector<CustomerTurnover> out;
  const int slot = customer_slot(p);
  each_record(store::F_AKUNDEN, 2, [&] {
    const double v = store::get_double(store::F_AKUNDEN, slot);
    if (v == 0) return;
    out.push_back({text(store::F_AKUNDEN, K::NUMMER), text(store::F_AKUNDEN, K::NAME),
                   text(store::F_AKUNDEN, K::VORNAME), text(store::F_AKUNDEN, K::STRASSE),
                   text(store::F_AKUNDEN, K::ORT), v});
  });
  return out;
}

std::vector<ArticleTurnover> article_turnovers(Period p) {
  std::vector<ArticleTurnover> out;
  const int q = quantity_slot(p), a = amount_slot(p);
  each_record(store::F_AARTIKEL, 1, [&] {
    const double quantity = store::get_double(store::F_AARTIKEL, q), amount = store::get_double(store::F_AARTIKEL, a);
    // Either value is enough: an article with quantity 0 but an amount left must be listed, or the
    // amount would not be reset.
    if (quantity == 0 && amount == 0) return;
    out.push_back({text(store::F_AARTIKEL, A::LIEFERANT), text(store::F_AARTIKEL, A::ARTIKELNR),
                   text(store::F_AARTIKEL, A::TEXT1), text(store::F_AARTIKEL, A::TEXT2),
                   text(store::F_AARTIKEL, A::EINHEIT), quantity, amount});
  });
  return out;
}

std::string customer_report(const std::vector<CustomerTurnover>& customers, const std::string& today,
                            const ReportSink& out) {
  Report r(out);
  for (const CustomerTurnover& c : customers) {
    // Tested before the head, so skipped customers cannot cause an empty page.
    if (!turnover_present(c.amount)) continue;
    if (r.full())
      r.head([&](int page) {
        return format("Monatsums\x84tze f\x81r Kunden vom %8.8s                             Seite %3d\n", today.c_str(), page);
      });
    std::string address;
    // Empty parts drop out with their comma, so a customer without a first name gives "name,
    // street, city".
    for (const std::string* s : {&c.name, &c.first_name, &c.street}) {
      std::string t = part(*s);
      if (!t.empty()) address += t + ", ";
    }
    address += part(c.city);
    // The address is cut or padded to 104 characters to keep the amounts in one column.
    r.line(format("%-5.5s %-104.104s ", c.number.c_str(), address.c_str()), format("%10.2f\n", c.amount));
  }
  r.end();
  return r.all;
}

std::string article_report(const std::vector<ArticleTurnover>& articles, const std::string& today,
                           const ReportSink& out) {
  Report r(out);
  std::string supplier;
  bool first = true;
  for (const ArticleTurnover& a : articles) {
    if (!turnover_present(a.quantity) && !turnover_present(a.amount)) continue;
    // Relies on the list being in key order, which keeps a supplier's articles together; otherwise
    // a supplier would get several page runs.
    const bool other_supplier = !first && a.supplier != supplier;
    if (r.full() || other_supplier) {
      if (other_supplier) r.page = 0;  // each supplier's pages are numbered from 1
      // Looked up only when a head is due, not for each article. An unknown supplier gives a blank
      // name.
      const std::string name = supplier_name(a.supplier);
      r.head([&](int page) {
        return format("Monatsums\x84tze f\x81r Artikel vom %8.8s f\x81r %-21.21s Seite %3d\n", today.c_str(), name.c_str(),
                      page);
      });
    }
    first = false;
    supplier = a.supplier;
    std::string t;
    for (const std::string* s : {&a.text1, &a.text2}) {
      std::string p = part(*s);
      if (!p.empty()) t += p + ", ";
    }
    r.line(format("%-15.15s %-82.82s ", a.number.c_str(), t.c_str()),
           format("%10.2f %4.4s %10.2f %s\n", a.quantity, a.unit.c_str(), a.amount, print::currency().c_str()));
  }
  r.end();
  return r.all;
}

int reset_turnovers(const ClosingRun& run) {
  store::LockScope locks(2);
  // When the batch cannot be started there is nothing to cancel, so the code is returned directly.
  if (int rc = store::begin_batch()) return rc;
  long done = 0;
  auto fail = [](int rc) {
    (void)store::cancel_batch();  // the error of the write is the one told
    return rc;
  };
  if (run.reset_customers) {
    const int slot = customer_slot(run.period);
    for (const CustomerTurnover& c : run.customers) {
      int rc = reset_record(store::F_AKUNDEN, {{K::NUMMER, c.number.data()}},
                            [&] { take_off(store::F_AKUNDEN, slot, c.amount); });
      if (rc != 0) return fail(rc);
      // Customers deleted since the report count too, so the number reaches the total the caller
      // worked out.
      if (run.progress) run.progress(++done);
    }
  }
  if (run.reset_articles) {
    const int q = quantity_slot(run.period), a = amount_slot(run.period);
    for (const ArticleTurnover& art : run.articles) {
      // Supplier and article number together make the key.
      int rc = reset_record(store::F_AARTIKEL, {{A::LIEFERANT, art.supplier.data()}, {A::ARTIKELNR, art.number.data()}},
                            [&] {
                              // Both fields change before the one rewrite, so quantity and amount
                              // stay in step.
                              take_off(store::F_AARTIKEL, q, art.quantity);
                              take_off(store::F_AARTIKEL, a, art.amount);
                            });
      if (rc != 0) return fail(rc);
      if (run.progress) run.progress(++done);
    }
  }
  // The report goes into the history with the reset: a reprint shows what
  // was taken off.
  if (!run.report.empty()) {
    std::string index;
    (void)store::read_store_note(HISTORY_NOTE, index);  // none yet: the first closing
    // One index line per closing gives the next number: with two lines the new note is "closing
    // 3". Removing index lines would make a number come up again and overwrite an older report.
    const std::string name = format("closing %ld", long(index.empty() ? 1 : std::count(index.begin(), index.end(), '\n') + 1));
    if (int rc = store::write_store_note(name.c_str(), run.report)) return fail(rc);
    // Put in front of the old index, which is what makes the history newest first.
    if (int rc = store::write_store_note(HISTORY_NOTE, name + "\t" + history_label(run.period, run.today) + "\n" + index))
      return fail(rc);
  }
  // The reset holds only when this returns 0; its code is the caller's answer.
  return store::end_batch();
}

std::vector<ClosingRecord> closing_history() {
  std::vector<ClosingRecord> out;
  std::string index;
  if (store::read_store_note(HISTORY_NOTE, index) != 0) return out;
  size_t pos = 0;
  // A line counts only with its line break; text after the last one is ignored.
  for (size_t end; (end = index.find('\n', pos)) != std::string::npos; pos = end + 1) {
    const std::string line = index.substr(pos, end - pos);
    // The name before the tab is the key for closing_report, the rest is the label shown in the
    // menu. Lines without a tab are skipped.
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) out.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return out;
}

std::string closing_report(const std::string& name) {
  std::string report;
  // A note that cannot be read gives the same "" as an empty one, so the caller cannot tell them
  // apart.
  if (store::read_store_note(name.c_str(), report) != 0) return "";
  return report;
}

}  // namespace closing
