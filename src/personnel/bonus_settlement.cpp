// The bonus settlement: the hours of the order's time records against the
// target the bonus evaluation leaves, printed after it.
#include "personnel/bonus_settlement.h"

#include <cstdio>
#include <cstring>

#include "calc/money.h"
#include "documents/order_store.h"
#include "documents/order_time_records.h"
#include "platform/cp437.h"
#include "print/amounts.h"
#include "print/page_model.h"
#include "print/print_engine.h"
#include "slots/apers.h"
#include "slots/aufdat.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/messages.h"

namespace personnel {

namespace {

// The single and double horizontal line characters of code page 437.
constexpr char SINGLE = char(0xC4), DOUBLE = char(0xCD);
// Both rules end at column 80: 5 blanks and 75 characters, or 49 blanks and 31. The 31 are an
// 18-character label, a 10-digit amount and " DM".
constexpr int RULE = 75, TOTAL_RULE = 31;
constexpr int BLOCK_LINES = 10, PAGE_LINES = 60;
constexpr double HOURS_BAND = 0.01;

// Hours within a hundredth of zero count as none, in either direction, so bookings that cancel
// each other leave no worker behind.
bool has_hours(double h) { return h > HOURS_BAND || h < -HOURS_BAND; }

// The result has exactly `width` characters: a shorter or missing field is filled with blanks and
// zero bytes become blanks, which keeps printed columns in place.
std::string text_at(int file, const uint8_t* rec, int slot, size_t width) {
  const store::FieldDescriptor* d = store::field_descriptor(file, slot);
  std::string s(width, ' ');
  if (!d) return s;
  for (size_t i = 0; i < width && int(i) < d->length; ++i) {
    char c = char(rec[d->offset + int(i)]);
    s[i] = c == 0 ? ' ' : c;
  }
  return s;
}

double double_at(int file, const uint8_t* rec, int slot) {
  const store::FieldDescriptor* d = store::field_descriptor(file, slot);
  double v = 0;
  if (d) std::memcpy(&v, rec + d->offset, sizeof v);
  return v;
}

// The success goes into the order record as it is stored now; nothing
// else of it changes.
int store_success(const std::string& order_number, double success) {
  uint8_t rec[store::WORK_RECORD_SIZE] = {};
  // The lock spans reading and rewriting. Taken after the read, it would let another workstation's
  // change in between be overwritten with the older record.
  store::LockScope lock(2);
  // The key is passed without a length, so the number must already be padded to six characters, as
  // print_bonus_settlement does.
  int rc = store::read_by_fields(store::F_AUFDAT, 1, {{slots::aufdat::AUFTRAGSNR, order_number.data()}}, rec);
  if (rc != 0) return rc;
  const store::FieldDescriptor* d = store::field_descriptor(store::F_AUFDAT, slots::aufdat::PRAEMIE_ERFOLG);
  if (!d) return store::ERR_BAD_FILE;
  std::memcpy(rec + d->offset, &success, sizeof success);
  rc = store::rewrite_record(store::F_AUFDAT, rec);
  // The buffers are flushed after a successful rewrite, and a failed flush counts as a failure of
  // the whole step.
  if (rc == 0) rc = store::flush_disk_buffers();
  return rc;
}

void indented_rule(char c, int n) {
  print::print_spaces(5);
  print::print_repeated(c, n);
  print::print_newlines(1);
}

// Labels are passed with 18 characters, trailing blanks included; another length would push the
// amount out of its column and past the rules.
void total_line(const char* label, double amount) {
  print::print_spaces(49);
  print::print_formatted(print::currency_in("%s%10.2f DM").c_str(), label, amount);
  print::print_newlines(1);
}

void total_rule(char c) {
  print::print_spaces(49);
  print::print_repeated(c, TOTAL_RULE);
  print::print_newlines(1);
}

void print_settlement(const calc::OrderHeader& h, const Settlement& s) {
  using print::print_formatted;
  std::string number = calc::field_text(h.order_number, 6);
  std::string site = calc::field_text(h.site_name, 40), site2 = calc::field_text(h.site_lines[1], 40);
  indented_rule(SINGLE, RULE);
  print::print_spaces(5);
  print_formatted("Erfolgsprämien-Abrechnung-Nr. %6.6s     vom %8.8s"_cp, number.c_str(),
                  print::print_engine().print_date.c_str());
  print::print_newlines(1);
  indented_rule(SINGLE, RULE);
  print::print_spaces(5);
  print::print_text("Über ausgeführte Arbeiten am Objekt :"_cp);
  print::print_newlines(1);
  print::print_spaces(5);
  print_formatted("%-40.40s", site.c_str());
  print::print_newlines(1);
  print::print_spaces(5);
  print_formatted("%-40.40s", site2.c_str());
  print::print_newlines(2);
  indented_rule(SINGLE, RULE);
  for (const SettledWorker& w : s.workers) {
    print::print_spaces(5);
    print_formatted(print::currency_in("%7.2f Std. %-30.30s ..................%10.2f DM").c_str(), w.hours, w.name.c_str(), w.pay);
    print::print_newlines(1);
  }
  indented_rule(SINGLE, RULE);
  total_line("Summe Lohn netto  ", s.labour);
  total_rule(DOUBLE);
  total_line("Summe Vorgabe     ", s.target);
  // A set-up allowance of a cent or less gets no line of its own but is still part of the total
  // sum below.
  if (s.setup > 0.01) total_line("+ Einrichtung     ", s.setup);
  total_rule(SINGLE);
  total_line("Gesamtsumme       ", s.setup + s.target);
  total_rule(DOUBLE);
  total_line("Erfolg      netto ", s.success);
  total_rule(DOUBLE);
  // The summary ends its sheet here; the workers' blocks start on a new one.
  print::print_text("\f");

  // One block per worker, ten lines each; a new page before a block once
  // more than sixty lines are on it.
  int lines = 0;
  for (const SettledWorker& w : s.workers) {
    // The test comes before the block is counted: after six blocks the count is 60 and a seventh
    // still follows, then 70 sends the eighth to a new page.
    if (lines > PAGE_LINES) {
      print::print_text("\f");
      lines = 0;
    }
    indented_rule(DOUBLE, RULE);
    print::print_spaces(5);
    print_formatted(print::currency_in("Name                             Lohnsatz%6.2f DM   Prozent     Auszahlung").c_str(),
                    w.wage);
    print::print_newlines(1);
    indented_rule(DOUBLE, RULE);
    print::print_spaces(5);
    print_formatted(print::currency_in("%-30.30s %6.2f Std.=%8.2f *%6.2f %% =%9.2f DM").c_str(), w.name.c_str(), w.hours, w.pay, s.rate,
                    w.bonus);
    print::print_newlines(1);
    print::print_spaces(5);
    print_formatted("Baustelle : %40.40s", site2.c_str());
    print::print_newlines(1);
    indented_rule(DOUBLE, RULE);
    print::print_newlines(5);
    lines += BLOCK_LINES;
  }
  print::print_text("\f");
}

}  // namespace

// Target 1000.00 with 10 percent overhead gives a set-up of 100.00. One worker with 40 hours at
// 20.00 earns 800.00, so the success is 300.00, the rate 37.5 percent and the bonus 300.00. When
// the pay exceeds target and set-up, success, rate and bonuses turn negative.
Settlement settle(double target, double overhead_percent, std::vector<SettledWorker> workers) {
  Settlement s;
  s.target = target;
  for (SettledWorker& w : workers) {
    if (!has_hours(w.hours)) continue;
    w.pay = calc::round_cents(w.hours * w.wage);
    s.labour += w.pay;
    s.workers.push_back(w);
  }
  // The sum of rounded pays is rounded again to drop the binary residue of adding doubles.
  s.labour = calc::round_cents(s.labour);
  s.setup = calc::round_cents(overhead_percent * target * 0.01);
  s.success = calc::round_cents(s.setup + target - s.labour);
  // Without pay there is nothing to relate the success to.
  s.rate = s.labour > 0.009 ? (s.setup - s.labour + target) / s.labour * 100.0 : 0.0;
  // A second loop is needed because the rate depends on the pay of all workers. Each bonus is
  // rounded by itself, so their sum can miss the success by cents: three workers with 100.00 pay
  // each and a success of 100.00 get 33.33 each, 99.99 together.
  for (SettledWorker& w : s.workers) w.bonus = calc::round_cents(w.pay * s.rate * 0.01);
  return s;
}

int workers_of_order(const std::string& order_number, std::vector<SettledWorker>& out) {
  out.clear();
  std::vector<documents::TimeSheet> sheets;
  if (int rc = documents::order_time_sheets(order_number, sheets)) return rc;
  for (const documents::TimeSheet& t : sheets) {
    // A new worker starts whenever the staff number differs from the one before. This relies on
    // the sheets coming grouped by staff number; otherwise one person would appear twice.
    if (out.empty() || out.back().staff != t.staff) {
      SettledWorker w;
      w.staff = t.staff;
      uint8_t rec[store::WORK_RECORD_SIZE] = {};
      int rc = store::read_by_fields(store::F_APERS, 1, {{slots::apers::NUMMER, t.staff.data()}}, rec);
      if (rc == 0) {
        w.name = text_at(store::F_APERS, rec, slots::apers::NAME, 30);
        w.wage = double_at(store::F_APERS, rec, slots::apers::STUNDENLOHN);
      } else if (rc == store::ERR_NOT_FOUND) {
        char name[40];
        std::snprintf(name, sizeof name, "Personal-Nr. %3.3s gelöscht !"_cp, t.staff.c_str());
        w.name = name;
      } else {
        // On this return `out` may already hold some of the workers, so callers must go by the
        // result.
        return rc;
      }
      out.push_back(w);
    }
    out.back().hours += documents::total_hours(t.hours);
  }
  return 0;
}

int print_bonus_settlement(const std::string& order_number, Settlement* out) {
  calc::OrderDocument doc;
  std::string number = order_number.substr(0, 6);
  number.resize(6, ' ');
  int rc = documents::load_order(doc, number.c_str());
  if (rc != 0 && rc != -1) {  // -1: a chain that ended early still prints what was read
    if (rc == store::ERR_NOT_FOUND) (void)ui::show_error_text("Auftrag nicht vorhanden !");
    else (void)ui::report_file_error(store::F_AUFDAT);
    return SETTLEMENT_NO_ORDER;
  }
  std::vector<SettledWorker> workers;
  // All time records are read before the printer is selected, so a store error is reported without
  // a print job having been opened.
  rc = workers_of_order(number, workers);
  std::vector<documents::TimeSheet> sheets;
  // Whether there are sheets at all decides below between a settlement and the evaluation alone,
  // even if their hours cancel out and no worker is left.
  if (rc == 0) rc = documents::order_time_sheets(number, sheets);
  if (rc != 0) {
    (void)ui::report_file_error(store::F_AUFKALK);
    return SETTLEMENT_NO_ORDER;
  }
  if (print::select_printer(1, print::JobTitle{"Prämienauswertung"_cp, number, print::print_engine().print_date}) !=
      print::PRINT_OK)
    return SETTLEMENT_NOT_PRINTED;
  print::PageState ps = print::start_page_state(print::kind::BONUS_EVALUATION, 0);
  print::print_page_head(doc.header, ps);
  double target = 0;
  // This has to run before settle because it produces the target. It also overwrites sums and
  // prices in `doc`, which is this function's own copy.
  bool cancelled = print_bonus_evaluation(doc, ps, target) != 0;
  int result = cancelled ? SETTLEMENT_CANCELLED : SETTLEMENT_NO_TIMES;
  if (!cancelled && !sheets.empty()) {
    Settlement s = settle(target, doc.header.labour_overhead_percent, workers);
    print_settlement(doc.header, s);
    // A failure to store the success is reported, but the result stays SETTLEMENT_PRINTED since
    // the sheets have already been produced.
    if (int e = store_success(number, s.success)) (void)ui::report_file_error(store::F_AUFDAT, e, store::F_AUFDAT);
    if (out) *out = s;
    result = SETTLEMENT_PRINTED;
  }
  // The job is closed after a cancelled evaluation too. A failure here replaces the result,
  // although the success may be stored and `out` filled by then.
  if (print::finish_printout() != print::PRINT_OK) return SETTLEMENT_NOT_PRINTED;
  return result;
}

}  // namespace personnel
