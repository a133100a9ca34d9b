#pragma once
// The batch print: up to 20 orders printed one after the other as the
// same kind of document (quotations, blank forms, price records, site
// descriptions, material usage lists).
namespace invoicing {

constexpr int BATCH_SCREEN = 281;
constexpr int BATCH_ROWS = 20;
constexpr unsigned HELP_BATCH_NUMBER = 30020;

void print_batch(int kind);

// The number a field moved into while empty gets: the one above plus 1,
// "%06ld"; false when the one above is no number.
bool next_batch_number(const char* above6, char* out6);

}  // namespace invoicing
