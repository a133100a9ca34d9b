// The time records of orders on file: read, booked as differences and
// listed by order (deleting an order takes them with it, order_delete).
#include "documents/order_time_records.h"

#include <cstring>

#include "slots/aufkalk.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"

namespace documents {

namespace {

using store::F_AUFKALK;
namespace K = slots::aufkalk;
// decode and encode reach a day's field as STUNDEN01 + d, so the slots must run without a gap.
static_assert(K::STUNDEN18 - K::STUNDEN01 == TIME_DAYS - 1, "the day fields follow each other");

// A day counts as booked from a hundredth of an hour on.
constexpr double HOURS_EPSILON = 0.005;

// Gives -1 when the dictionary has no such field; text_at, decode and encode test for that before
// they touch the record.
int offset_of(int slot) {
  const store::FieldDescriptor* d = store::field_descriptor(F_AUFKALK, slot);
  return d ? d->offset : -1;
}

// The result has exactly `width` characters. Zero bytes become spaces, so the text compares equal
// to one made by padded().
std::string text_at(const uint8_t* rec, int slot, size_t width) {
  int o = offset_of(slot);
  if (o < 0) return std::string(width, ' ');
  std::string s(reinterpret_cast<const char*>(rec + o), width);
  for (char& c : s)
    if (c == 0) c = ' ';
  return s;
}

// A day whose field is missing reads as 0 hours.
void decode(const uint8_t* rec, TimeSheet& t) {
  t.order = text_at(rec, K::AUFTRAGSNR, 6);
  t.staff = text_at(rec, K::PERSONALNR, 3);
  for (int d = 0; d < TIME_DAYS; ++d) {
    int o = offset_of(K::STUNDEN01 + d);
    float v = 0;
    if (o >= 0) std::memcpy(&v, rec + o, sizeof v);
    t.hours[size_t(d)] = v;
  }
}

// Writes only the order, staff and day fields. The other bytes of `rec` stay, so a rewrite keeps
// what was read and a new record must be cleared first.
void encode(const TimeSheet& t, uint8_t* rec) {
  auto put_text = [&](int slot, const std::string& s, size_t width) {
    int o = offset_of(slot);
    if (o < 0) return;
    std::memset(rec + o, ' ', width);
    std::memcpy(rec + o, s.data(), std::min(width, s.size()));
  };
  put_text(K::AUFTRAGSNR, t.order, 6);
  put_text(K::PERSONALNR, t.staff, 3);
  for (int d = 0; d < TIME_DAYS; ++d) {
    int o = offset_of(K::STUNDEN01 + d);
    if (o >= 0) std::memcpy(rec + o, &t.hours[size_t(d)], sizeof(float));
  }
}

// Cuts or fills to the field width: "12" with width 6 becomes "12" and four spaces.
std::string padded(const std::string& s, size_t width) {
  std::string out = s.substr(0, width);
  out.resize(width, ' ');
  return out;
}

int read_record(const std::string& order, const std::string& staff, uint8_t* rec) {
  std::string o = padded(order, 6), p = padded(staff, 3);
  return store::read_by_fields(F_AUFKALK, 1, {{K::AUFTRAGSNR, o.data()}, {K::PERSONALNR, p.data()}}, rec);
}

// Compares with the tolerance because float sums may leave a tiny remainder.
bool all_zero(const DayHours& h) {
  for (float v : h)
    if (v > HOURS_EPSILON || v < -HOURS_EPSILON) return false;
  return true;
}

// Walks the records of the order in key order; `each` returns non-zero to
// stop with that result.
template <class Each>
int walk_order(const std::string& order, Each each) {
  uint8_t key[store::KEY_BUFFER_SIZE] = {};
  std::string o = padded(order, 6);
  // The key holds the order number alone, without staff, so the walk can start at the order's
  // first record.
  int n = store::key_of_fields(F_AUFKALK, 1, {{K::AUFTRAGSNR, o.data()}}, key);
  int key_no = store::key_number(F_AUFKALK, 1);
  if (n <= 0 || !key_no) return store::ERR_BAD_FILE;
  uint8_t rec[store::WORK_RECORD_SIZE] = {};
  int rc = store::read_greater_or_equal(key_no, key, rec);
  while (rc == 0) {
    // The first record of another order ends the walk; rc is still 0 then, which counts as
    // success.
    if (std::memcmp(rec + offset_of(K::AUFTRAGSNR), o.data(), 6) != 0) break;
    if (int stop = each(rec)) return stop;
    rc = store::read_next(key_no, rec);
  }
  // Running out of records is a normal end; other store errors go to the caller.
  return rc == 0 || rc == store::ERR_NOT_FOUND ? 0 : rc;
}

}  // namespace

double total_hours(const DayHours& h) {
  double sum = 0;
  for (float v : h) sum += double(v);
  return sum;
}

// Returns nullptr when the hours are acceptable; -0.004 still passes, -0.01 does not.
const char* day_hours_problem(double hours) {
  if (hours < -HOURS_EPSILON) return NEGATIVE_HOURS;
  if (hours > double(MAX_DAY_HOURS) + HOURS_EPSILON) return TOO_MANY_HOURS;
  return nullptr;
}

// When no record is found, `out` still carries the padded keys and zero hours, and the store's
// result is returned.
int read_time_sheet(const std::string& order, const std::string& staff, TimeSheet& out) {
  uint8_t rec[store::WORK_RECORD_SIZE] = {};
  out = TimeSheet{};
  out.order = padded(order, 6);
  out.staff = padded(staff, 3);
  int rc = read_record(order, staff, rec);
  if (rc == 0) decode(rec, out);
  return rc;
}

// Books the change between `read` and `now` onto what is on file at this moment. If 2 was read, 3
// entered and another user has meanwhile stored 5, the day becomes 5 + 3 - 2 = 6.
int book_time_sheet(const DayHours& read, const TimeSheet& now, TimeSheet& stored) {
  if (int rc = store::begin_batch()) return rc;
  int rc = 0;
  {
    // Held from the read to the write: nobody books in between.
    store::LockScope lock(2);
    uint8_t rec[store::WORK_RECORD_SIZE] = {};
    rc = read_record(now.order, now.staff, rec);
    bool exists = rc == 0;
    stored = TimeSheet{};
    stored.order = padded(now.order, 6);
    stored.staff = padded(now.staff, 3);
    if (exists) decode(rec, stored);
    if (rc == 0 || rc == store::ERR_NOT_FOUND) {
      rc = 0;
      TimeSheet next = stored;
      for (size_t d = 0; d < size_t(TIME_DAYS); ++d) {
        double v = double(stored.hours[d]) + double(now.hours[d]) - double(read[d]);
        // One bad day refuses the whole sheet. A day over the limit takes precedence over one
        // below zero, whichever comes first.
        if (v > double(MAX_DAY_HOURS) + HOURS_EPSILON) rc = BOOKING_DAY_OVER;
        else if (v < -HOURS_EPSILON && rc == 0) rc = BOOKING_DAY_BELOW;
        // Sums of floats: keep hundredths, as the fields show them.
        next.hours[d] = float(double(long(v * 100.0 + (v < 0 ? -0.5 : 0.5))) / 100.0);
      }
      if (rc == 0) {
        if (!exists) {
          std::memset(rec, 0, size_t(store::record_length(F_AUFKALK)));
          encode(next, rec);
          // A sheet without hours gets no record, and below an existing one that falls to zero is
          // deleted.
          rc = all_zero(next.hours) ? 0 : store::add_record(F_AUFKALK, rec);
        } else if (all_zero(next.hours)) {
          rc = store::delete_record(F_AUFKALK);
        } else {
          encode(next, rec);
          rc = store::rewrite_record(F_AUFKALK, rec);
        }
        // Until here `stored` holds the values on file, so after a refused booking the caller can
        // see what it collided with.
        if (rc == 0) stored = next;
      }
    }
  }
  if (rc == 0) return store::end_batch();
  (void)store::cancel_batch();  // nothing was written, or what was is undone
  return rc;
}

// After a read error `out` keeps the sheets collected so far.
int order_time_sheets(const std::string& order, std::vector<TimeSheet>& out) {
  out.clear();
  return walk_order(order, [&](const uint8_t* rec) {
    TimeSheet t;
    decode(rec, t);
    out.push_back(t);
    return 0;
  });
}

}  // namespace documents
