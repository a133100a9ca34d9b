#pragma once
// Money and rounding. Amounts are doubles (the record format fixes them);
// every amount derived from others goes through one of these helpers at
// the moment it is computed, so that a stored amount never carries more
// than its cents and two equal sums compare equal.
//
// The addend is 0.501, not 0.5: a product like 1.00499 that should have
// been 1.005 before the binary fraction lost it still rounds up. The
// truncation goes through 64 bits; 32 would wrap above 21 million.
// Infinities and NaN become 0, so no such value is ever stored.

namespace calc {

// sign(x) × trunc(|x| × 100 + 0.501) × 0.01.
double round_cents(double x);
// The same to thousandths (measurement results).
double round_thousandths(double x);
// |x| to a multiple of `step`, halves away from zero, sign kept; a step
// of 0.005 or less (or none) rounds to cents.
double round_to_step(double x, double step);

// The one rule for "is there an amount": above 0.009 or below -0.009.
// Anything within is taken as zero when deciding, dividing or printing.
inline bool amount_present(double v) { return v > 0.009 || v < -0.009; }
inline bool amount_is_zero(double v) { return !amount_present(v); }

}  // namespace calc
