/*
 * Adds up the hours of each staff member on the orders invoiced in the period, prices them and
 * lays them out as a paged table. staff_hours first collects the order numbers in one walk through
 * the order index, then adds up their time sheets by staff number, then looks up names and wages.
 * It overwrites the working records of the order and staff files on the way. staff_report turns
 * the finished list into text that goes to the sink and back to the caller alike.
 */
#include "closing/staff_hours.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "calc/money.h"
#include "documents/order_time_records.h"
#include "platform/dates.h"
#include "print/amounts.h"
#include "slots/apers.h"
#include "slots/aufdat.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"

namespace closing {

namespace {

namespace O = slots::aufdat;
namespace P = slots::apers;

bool invoiced(char state) { return state == 'R' || state == 'L' || state == 'T'; }

// "tt.mm.jj" in the month (year) of today, with the century rule.
bool in_period(const std::string& date, const std::string& today, Period p) {
  // A missing or blank date belongs to no period. The cast keeps bytes above 127 from comparing as
  // negative.
  if (date.size() < 8 || today.size() < 8 || uint8_t(date[0]) <= ' ') return false;
  // Dividing cuts digits off the end: a date number ending in 0315 loses the 15 for the month and
  // the whole 0315 for the year.
  const long d = platform::date_order(date.c_str()), t = platform::date_order(today.c_str());
  return p == Period::MONTH ? d / 100 == t / 100 : d / 10000 == t / 10000;
}

}  // namespace

std::vector<StaffHours> staff_hours(Period p, const std::string& today) {
  std::vector<std::string> orders;
  {
    const int key_no = store::key_number(store::F_AUFDAT, 1);
    store::LockScope locks(0);  // only reads
    store::IndexWalk walk(key_no);
    walk.start(nullptr, true);
    uint8_t key[store::KEY_BUFFER_SIZE];
    while (walk.step(key) > 0) {
      // An index entry whose record cannot be read is passed over; the fields below come from the
      // working record filled here.
      if (store::read_equal(key_no, key, store::record_of(store::F_AUFDAT)) != 0) continue;
      if (!invoiced(store::get_text(store::F_AUFDAT, O::STATUS)[0])) continue;
      if (!in_period(store::get_text(store::F_AUFDAT, O::RECHNUNGSDATUM), today, p)) continue;
      orders.push_back(store::get_text(store::F_AUFDAT, O::AUFTRAGSNR));
    }
  }
  // The map sorts by staff number as text, and the report keeps that order.
  std::map<std::string, StaffHours> by_staff;
  for (const std::string& order : orders) {
    std::vector<documents::TimeSheet> sheets;
    if (documents::order_time_sheets(order, sheets) != 0) continue;  // none booked
    for (const documents::TimeSheet& s : sheets) {
      StaffHours& h = by_staff[s.staff];
      h.number = s.staff;
      h.hours += documents::total_hours(s.hours);
      ++h.orders;
    }
  }
  std::vector<StaffHours> out;
  for (auto& [number, h] : by_staff) {
    uint8_t rec[store::WORK_RECORD_SIZE];
    // Read into a buffer and copied only on success, since get_text and get_double use the working
    // record. When the read fails the name stays empty and the wage 0, so the hours are still
    // reported, at no cost.
    if (store::read_by_fields(store::F_APERS, 1, {{P::NUMMER, number.data()}}, rec) == 0) {
      std::memcpy(store::record_of(store::F_APERS), rec, size_t(store::record_length(store::F_APERS)));
      h.name = store::get_text(store::F_APERS, P::NAME);
      h.wage = store::get_double(store::F_APERS, P::STUNDENLOHN);
    }
    // Rounded per person, so the total adds up the printed amounts: 7.75 hours at 18.33 are
    // 142.0575, kept as 142.06.
    h.cost = calc::round_cents(h.hours * h.wage);
    out.push_back(h);
  }
  return out;
}

std::string staff_report(const std::vector<StaffHours>& staff, Period p, const std::string& today,
                         const ReportSink& out) {
  std::string all;
  auto write = [&](const std::string& t) {
    all += t;
    if (out.text) out.text(t);
  };
  // Without staff there is not even a head, and the closing's report gets nothing from here.
  if (staff.empty()) return all;
  char b[160];
  std::snprintf(b, sizeof b, "     %s f\x81r Personal vom %8.8s (Stunden der berechneten Auftr\x84ge)\n",
                p == Period::MONTH ? "Monatsums\x84tze" : "Jahresums\x84tze", today.c_str());
  // Copied out of `b`, which the lines below reuse, so that it can be repeated on each page.
  const std::string head = std::string(b) + "     " + std::string(75, char(0xC4)) + "\n\n";
  write(head);
  double hours = 0, cost = 0;
  int lines = 3;
  for (const StaffHours& h : staff) {
    // The head counts as 3 lines, so 53 staff lines fit on a page before the next head.
    if (lines > 55) {
      write("\f" + head);
      lines = 3;
    }
    const std::string name = h.name.empty() ? "Personal-Nr. " + h.number + " gel\x94scht !" : h.name;
    std::snprintf(b, sizeof b, "     %-3.3s %-30.30s %3d Auftr. %10.2f Std. %s\n", h.number.c_str(), name.c_str(),
                  h.orders, h.hours, print::money_text(h.cost).c_str());
    write(b);
    hours += h.hours;
    cost += h.cost;
    ++lines;
  }
  write("     " + std::string(75, char(0xC4)) + "\n");
  std::snprintf(b, sizeof b, "     %-46.46s %10.2f Std. %s\n", "Summe", hours, print::money_text(cost).c_str());
  write(b);
  write("\f");
  return all;
}

}  // namespace closing
