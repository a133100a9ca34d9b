// The rounding helpers every amount goes through: the 0.501 addend, the
// sign, halves, values beyond 32 bits, steps that are not whole cents, and
// the one rule for "no amount".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "calc/money.h"

namespace calc_test {

namespace {

struct Case {
  double in, out;
};

TEST(RoundCents, TableOfAmounts) {
  const Case cases[] = {
      {0, 0},
      {0.125, 0.13},            // a half cent goes up
      {-0.125, -0.13},          // and down below zero: the sign is kept
      {1.00499, 1.01},          // the 0.501 addend: just below a half goes up
      {-1.00499, -1.01},
      {2.004, 2.0},
      {2.0049, 2.0},            // below 0.499 of a cent stays down
      {0.994, 0.99},
      {-0.994, -0.99},
      {0.0049, 0},              // less than half a cent is no amount
      {-0.0049, 0},
      {19.995, 20.0},
      {123456789.996, 123456790.0},
      {21474836.48, 21474836.48},   // 2^31 cents: would wrap through 32 bits
      {-21474836.49, -21474836.49},
      {99999999999.994, 99999999999.99},  // through 64 bits
      {1e15, 1e15},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(calc::round_cents(c.in), c.out, 1e-9 * std::max(1.0, std::fabs(c.out))) << c.in;
}

TEST(RoundCents, NothingLeftIsAPlainZeroNeverMinusZero) {
  for (double v : {-0.004, -0.0, -0.0049})
    EXPECT_FALSE(std::signbit(calc::round_cents(v))) << v;  // "-0.00" on every printout otherwise
  EXPECT_FALSE(std::signbit(calc::round_thousandths(-0.0004)));
  EXPECT_FALSE(std::signbit(calc::round_to_step(-0.02, 0.1)));
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", calc::round_cents(-0.003));
  EXPECT_STREQ(text, "0.00");
}

TEST(RoundCents, NonFiniteAndHugeValuesNeverTurnIntoGarbage) {
  EXPECT_EQ(calc::round_cents(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(calc::round_cents(-std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(calc::round_cents(std::nan("")), 0);
  // Too large for 64 bits of cents: the value itself, which has no
  // fraction left at that size.
  EXPECT_EQ(calc::round_cents(1e300), 1e300);
  EXPECT_EQ(calc::round_cents(-1e300), -1e300);
}

TEST(RoundThousandths, TableOfMeasurements) {
  const Case cases[] = {
      {0, 0},          {1.2345, 1.235},  {-1.2345, -1.235}, {1.2344995, 1.235},
      {1.2344, 1.234}, {-0.0004, 0},     {3e9 + 0.0016, 3e9 + 0.002},
  };
  for (const Case& c : cases) EXPECT_NEAR(calc::round_thousandths(c.in), c.out, 1e-6) << c.in;
}

TEST(RoundToStep, TableOfSteps) {
  struct StepCase {
    double in, step, out;
  } cases[] = {
      {1.234, 0.005, 1.23},    // small steps round to cents
      {1.234, 0, 1.23},
      {1.234, -1, 1.23},
      {1.02, 0.05, 1.0},       // nearest multiple, not up from a fifth
      {1.025, 0.05, 1.05},     // the half goes up
      {1.024, 0.05, 1.0},
      {-1.025, 0.05, -1.05},   // away from zero below it too
      {-1.02, 0.05, -1.0},
      {2.49, 1.0, 2.0},
      {2.5, 1.0, 3.0},
      {-2.5, 1.0, -3.0},
      {7.49, 0.1, 7.5},
      {0.04, 0.1, 0.0},
      {1234567890.5, 1.0, 1234567891.0},  // beyond 32 bits of cents
  };
  for (const StepCase& c : cases)
    EXPECT_NEAR(calc::round_to_step(c.in, c.step), c.out, 1e-9 * std::max(1.0, std::fabs(c.out)))
        << c.in << " step " << c.step;
}

TEST(AmountPresent, WithinNineThousandthsIsZero) {
  const struct {
    double v;
    bool present;
  } cases[] = {{0, false},     {0.009, false}, {-0.009, false}, {0.0091, true},
               {-0.0091, true}, {0.01, true},  {-5, true},      {std::nan(""), false}};
  for (const auto& c : cases) {
    EXPECT_EQ(calc::amount_present(c.v), c.present) << c.v;
    EXPECT_EQ(calc::amount_is_zero(c.v), !c.present) << c.v;
  }
}

}  // namespace

}  // namespace calc_test
