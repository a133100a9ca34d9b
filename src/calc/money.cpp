#include "calc/money.h"

#include <cmath>
#include <cstdint>

namespace calc {

namespace {

// Beyond this the scaled value no longer fits 64 bits; a double that
// large has no fraction left to round anyway.
constexpr double INT64_LIMIT = 9.2e18;

// trunc(|x| × scale + 0.501) as a whole number of units; -1 when |x| is
// too large to scale (the caller keeps x then).
int64_t scaled_units(double x, double scale) {
  double s = std::fabs(x) * scale + 0.501;
  if (!(s < INT64_LIMIT)) return -1;
  return static_cast<int64_t>(s);
}

// A rounded magnitude with the sign of x; never -0, which would print as
// "-0.00".
double with_sign_of(double x, double magnitude) { return x < 0 && magnitude > 0 ? -magnitude : magnitude; }

double round_by(double x, double scale, double unit) {
  if (!std::isfinite(x)) return 0;
  int64_t units = scaled_units(x, scale);
  if (units < 0) return x;
  return with_sign_of(x, static_cast<double>(units) * unit);
}

}  // namespace

double round_cents(double x) { return round_by(x, 100, 0.01); }

double round_thousandths(double x) { return round_by(x, 1000, 0.001); }

double round_to_step(double x, double step) {
  if (!std::isfinite(step) || step <= 0.005) return round_cents(x);
  if (!std::isfinite(x)) return 0;
  int64_t a = scaled_units(x, 100);
  int64_t s = scaled_units(step, 100);
  if (a < 0 || s <= 0) return x;
  double t = static_cast<double>(a / s) * step;
  // Halves away from zero: the remainder compared with half a step
  // exactly (2 × remainder against the step), not with s / 2 cut to a
  // whole number, which would round 1.02 up to 1.05 on a step of 0.05.
  if (2 * (a % s) >= s) t += step;
  return with_sign_of(x, t);
}

}  // namespace calc
