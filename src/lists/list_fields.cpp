// What the list definitions read from records and the company parameters.
#include <cmath>

#include "calc/money.h"
#include "lists/list_types.h"
#include "slots/aparams.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/record_access.h"

namespace lists {

// Cuts the field at its first NUL, so bytes left behind the terminator never reach the list; a
// field without one keeps its full width, blanks included.
std::string text_of(int file, int slot) {
  std::string s = store::get_text(file, slot);
  size_t zero = s.find('\0');
  if (zero != std::string::npos) s.resize(zero);
  return s;
}

std::string trimmed_of(int file, int slot) {
  std::string s = text_of(file, slot);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool blank_field(int file, int slot) { return store::text_empty(file, slot); }

CompanyValues read_company_values() {
  CompanyValues c;
  // Without a parameter record every value stays 0 and the lists print
  // without rates, as a fresh company has none yet.
  if (store::read_single_record(store::F_APARAMS) != 0) return c;
  namespace p = slots::aparams;
  const int f = store::F_APARAMS;
  c.vat_percent = store::get_double(f, p::MWST);
  c.monthly_turnover = store::get_double(f, p::MONATSUMSATZ);
  c.minute_rate = store::get_double(f, p::MINUTENSATZ);
  c.overhead1 = store::get_double(f, p::GEMEINKOSTEN1);
  c.overhead2 = store::get_double(f, p::GEMEINKOSTEN2);
  c.material_percent = store::get_double(f, p::MATERIALKOSTEN);
  int gap = store::get_int16(f, p::ETIKETT_ABSTAND);
  // A gap outside 1 to 19 counts as none, so a stray value cannot push the labels apart.
  c.label_gap = (gap >= 1 && gap <= 19) ? gap : 0;
  c.sender_line = trimmed_of(f, p::ABSENDER);
  return c;
}

double labour_minute_rate(const CompanyValues& c) {
  const double r = c.minute_rate;
  // Each overhead share is rounded before adding, the base rate is not: 0.75 with overheads of 15
  // and 15 percent gives 0.11 + 0.75 + 0.11 = 0.97, not 0.975.
  return calc::round_cents(r * c.overhead1 * 0.01) + r + calc::round_cents(r * c.overhead2 * 0.01);
}

double ratio_or_zero(double value, double count) {
  if (count == 0.0 || !std::isfinite(count)) return 0.0;
  double r = value / count;
  // A tiny count can still overflow the quotient, and a NaN value passes through the division;
  // both print as 0.
  return std::isfinite(r) ? r : 0.0;
}

bool always_printed(int type) { return type == 2 || type == 19 || type == 41; }
// Differs from always_printed: type 4 is a label list whose output is still asked.
bool label_list(int type) { return type == 2 || type == 4 || type == 19; }

}  // namespace lists
