#pragma once
// The deposit request screen ("Akontoforderung drucken"): the order chosen
// by its number, the request counted on, the deposits paid so far summed,
// the address and the figures changeable; F1 prints the request on the
// document printer and writes its receivable and the order's deposit
// fields.
namespace invoice_entry {

constexpr int DEPOSIT_SCREEN = 361;
constexpr unsigned HELP_DEPOSIT_FIELDS = 34300;  // + field

void print_deposit_request_screen();

}  // namespace invoice_entry
