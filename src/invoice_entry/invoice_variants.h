#pragma once
// The variants of the invoice entry: what each is called on its screen
// and which document kind its printout is.
#include <cstdint>

namespace invoice_entry {

constexpr int VARIANT_REPAIR = 0;
constexpr int VARIANT_MAINTENANCE = 19;
constexpr int VARIANT_DEPOSIT = 20;

// The title at row 0 (18 characters).
const char* variant_title(int variant);
// The print kind: 0 → 4 (repair), 19 → 19, 20 → 20, 2 → 19 (the
// maintenance layout, as kind 14 has none), 3 → 15, every other value →
// 13 (delivery invoice).
int16_t print_kind_of(int variant);

}  // namespace invoice_entry
