/*
 * Carries a list from the index to its output. walk_key_range loads the records of the chosen
 * range into the file's working record one by one and calls back; what the callback writes goes
 * through ReportRun, whose write hands the text to `emit` and counts its newlines.
 * page_after_record compares that count with the page length and starts the next page. Text that
 * reaches `emit` without ReportRun::write is therefore missing from the paging.
 */
#include "lists/report_run.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/dates.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"

namespace lists {

void ReportRun::write(std::string_view text) {
  lines += int(std::count(text.begin(), text.end(), '\n'));
  if (emit) emit(text);
}

void ReportRun::printf(const char* format, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  // vsnprintf returns the length the whole text would have had, so a result of 1500 characters is
  // cut to the 1023 that fit in `buf`; after a format error (negative) nothing is written.
  if (n > 0) write(std::string_view(buf, size_t(std::min<int>(n, int(sizeof buf) - 1))));
}

void ReportRun::repeat(char c, int n) { write(std::string(size_t(n), c)); }

namespace {
// Only an all-blank bound is open: customer numbers are right-aligned
// ("  100"), so a bound with leading blanks still bounds the range.
bool blank(const std::string& s) {
  // The unsigned cast keeps CP437 letters above 0x7F from turning negative and passing for blanks.
  // An empty text counts as blank.
  for (char c : s)
    if (uint8_t(c) > ' ') return false;
  return true;
}
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
}  // namespace

long walk_key_range(int file, const ReportSelection& sel, const std::function<bool()>& each) {
  const int key_no = store::key_number(file, sel.key_slot);
  const int key_len = store::key_length(key_no);
  if (key_no < 0 || key_len <= 0) return -1;
  // The key's first field: number or name, as the key declaration has it.
  int field_slot = -1;
  for (int slot = 0; slot < 300 && field_slot < 0; ++slot) {
    const store::FieldDescriptor* d = store::field_descriptor(file, slot);
    if (d && d->key_slot == sel.key_slot) field_slot = slot;
  }
  if (field_slot < 0) return -1;
  uint8_t start[store::KEY_BUFFER_SIZE] = {}, upper[store::KEY_BUFFER_SIZE] = {}, key[store::KEY_BUFFER_SIZE] = {};
  const std::string from = trimmed(sel.from), to = trimmed(sel.to);
  int upper_len = 0;
  if (!blank(to)) {
    upper_len = store::key_of_fields(file, sel.key_slot, {{field_slot, to.data(), int(to.size())}}, upper);
    if (upper_len <= 0) return -1;
  }
  store::LockScope locks(0);  // a list only reads
  store::IndexWalk walk(key_no);
  if (!blank(from)) {
    if (store::key_of_fields(file, sel.key_slot, {{field_slot, from.data(), int(from.size())}}, start) <= 0) return -1;
    walk.start(start, true, true);
  } else {
    walk.start(nullptr, true);
  }
  long visited = 0;
  uint8_t* rec = store::record_of(file);
  while (walk.step(key, rec) > 0) {  // the record with its entry: no seek per record
    // Only the bound's own bytes are compared: with `to` = "Mei" a name "Meier" still compares
    // equal and is listed, while "Mf" ends the walk.
    if (upper_len > 0 && std::memcmp(key, upper, size_t(upper_len)) > 0) break;
    ++visited;
    if (!each()) break;
  }
  return visited;
}

const char* german_month(int month) {
  static const char* const names[] = {"Januar", "Februar", "M\x84rz",     "April",   "Mai",      "Juni",
                                      "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  return month >= 1 && month <= 12 ? names[month - 1] : "";
}

std::string head_date(const std::string& today, int& day, int& year) {
  day = 0;
  year = 0;
  int month = 0;
  // "03.12.26" gives day 3, month 12 and the full form of year 26; eight blanks match nothing and
  // leave 0, 0 and an empty name.
  if (today.size() >= 8 && std::sscanf(today.c_str(), "%2d.%2d.%2d", &day, &month, &year) == 3)
    year = platform::full_year(year);
  return german_month(month);
}

void print_report_head(ReportRun& run, const char* title, const char* column_head) {
  if (!run.sel.screen) {
    int day = 0, year = 0;
    std::string month = head_date(run.sel.today, day, year);
    run.repeat(RULE, 80);
    run.printf("\n %-40.40s    vom   %2d. %8.8s  %4d  Seite %d\n", title, day, month.c_str(), year, run.page);
  }
  run.repeat(RULE, 80);
  run.write("\n");
  run.write(column_head);
  run.write("\n");
  run.repeat(RULE, 80);
  run.write("\n");
}

void page_after_record(ReportRun& run, int page_length, const std::function<void(ReportRun&, bool)>& end,
                       const std::function<void(ReportRun&)>& head) {
  if (run.sel.screen || run.lines <= page_length) return;
  end(run, false);
  ++run.page;
  head(run);
  // Zeroed after the new head is written, so the head's lines don't count against the page begun
  // here. `end` ran while `page` still held the old number.
  run.lines = 0;
}

}  // namespace lists
