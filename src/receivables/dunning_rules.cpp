/*
 * Judges from the raw bytes of an arebu record whether a reminder is due, and works out the level
 * that follows one. Fields are found through the dictionary's offsets, so the same test serves a
 * list row and the working record. Callers fetch the parameters first and pass them in with
 * today's date.
 */
#include "receivables/dunning_rules.h"

#include <cstring>
#include <string>

#include "platform/dates.h"
#include "slots/aparams.h"
#include "slots/arebu.h"
#include "store/dictionary.h"
#include "store/file_table.h"

namespace receivables {

namespace {

namespace R = slots::arebu;

// Null when the dictionary lacks the slot; the readers below then fall back to a blank, 0 or eight
// blanks.
const uint8_t* field_in(const uint8_t* rec, int slot) {
  const store::FieldDescriptor* d = store::field_descriptor(store::F_AREBU, slot);
  return d ? rec + d->offset : nullptr;
}

char first_char(const uint8_t* rec, int slot) {
  const uint8_t* p = field_in(rec, slot);
  return p ? char(*p) : ' ';
}

double double_in(const uint8_t* rec, int slot) {
  double v = 0;
  if (const uint8_t* p = field_in(rec, slot)) std::memcpy(&v, p, sizeof v);  // little-endian as on file
  return v;
}

std::string date_in(const uint8_t* rec, int slot) {
  const uint8_t* p = field_in(rec, slot);
  return p ? std::string(reinterpret_cast<const char*>(p), 8) : std::string(8, ' ');
}

}  // namespace

DunningParameters dunning_parameters() {
  namespace P = slots::aparams;
  DunningParameters p;
  const int days[3] = {P::MAHN_TAGE0, P::MAHN_TAGE1, P::MAHN_TAGE2};
  const int fees[3] = {P::MAHN_GEBUEHR0, P::MAHN_GEBUEHR1, P::MAHN_GEBUEHR2};
  for (int i = 0; i < 3; ++i) {
    p.interval_days[i] = store::get_int16(store::F_APARAMS, days[i]);
    p.fees[i] = store::get_double(store::F_APARAMS, fees[i]);
  }
  return p;
}

int dunning_level(char level) {
  if (level >= '0' && level <= '9') return level - '0';
  return 0;
}

// A blank becomes '1', '2' becomes '3', and '3' stays.
char raised_level(char level) {
  int l = dunning_level(level);
  return char('0' + (l >= HIGHEST_LEVEL ? HIGHEST_LEVEL : l + 1));
}

bool amount_owed(double open_amount) { return open_amount > 0.009; }

bool reminder_due(const char* today, const DunningParameters& p) {
  return reminder_due(store::record_of(store::F_AREBU), today, p);
}

bool reminder_due(const uint8_t* rec, const char* today, const DunningParameters& p) {
  if (first_char(rec, R::ERLEDIGT) == 'J') return false;
  if (!amount_owed(double_in(rec, R::OFFEN))) return false;
  const int level = dunning_level(first_char(rec, R::MAHNSTUFE));
  // Also keeps level inside the three entries of interval_days read below.
  if (level >= HIGHEST_LEVEL) return false;
  const std::string state_date = date_in(rec, R::STATUSDATUM);
  const long since = platform::date_to_days(today) - platform::date_to_days(state_date.c_str());
  // The last day counts: with an interval of 14, day 14 after the state date is due.
  return since >= p.interval_days[level];
}

}  // namespace receivables
