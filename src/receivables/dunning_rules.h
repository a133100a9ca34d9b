#pragma once
// When an open invoice is due for a reminder, and what a reminder does to
// it. The receivable is an arebu record image (the working record where
// none is given); the intervals and fees come from the company parameters.
#include <cstdint>

namespace receivables {

struct DunningParameters {
  int interval_days[3] = {};  // after the state date, for levels 0, 1, 2
  double fees[3] = {};        // added to a letter of level 0, 1, 2
};
// From the working record of aparams.
DunningParameters dunning_parameters();

constexpr int HIGHEST_LEVEL = 3;

// The level of a receivable's level character: a digit, a blank (or
// anything below '!') counts as 0.
int dunning_level(char level);
// The level after a reminder: one higher, never above 3 and never lower
// than it was (a reminder at level 3 stays 3).
char raised_level(char level);
// Only an amount above 0.009 is owed: credit notes and paid items are
// never dunned.
bool amount_owed(double open_amount);
// A fee of 0.01 or less prints no fee line.
inline bool fee_charged(double fee) { return fee > 0.01; }

// Not settled, something owed, level below 3 and the level's interval
// passed since the state date. `today` is "tt.mm.jj".
bool reminder_due(const uint8_t* receivable, const char* today, const DunningParameters& p);
bool reminder_due(const char* today, const DunningParameters& p);

}  // namespace receivables
