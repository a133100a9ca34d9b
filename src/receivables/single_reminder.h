#pragma once
// A reminder for one invoice, due or not, chosen by number or customer name
// in its window ("Einzelne Rechnungen mahnen").
#include <string>

#include "receivables/reminder_letter.h"

namespace receivables {

// Brings the address of the invoice in arebu's working record into the
// working record of akunden: the customer, or when the customer is gone
// the order's (or stand-alone invoice's) address. False when neither is
// on file.
bool load_reminder_address();

// Prints the reminder of the invoice in arebu's working record into the
// current job (the address already loaded): head, opening text, the
// invoice, the claim and the closing text of its level.
void print_single_reminder(ReminderLetter& letter);

// The invoice with that number reminded: address, printout delivered,
// then its level raised. 0; 1 when the address is missing (nothing
// printed); 2 when the printout failed (level unchanged); or the store's
// error of the level update.
int remind_invoice(const std::string& invoice_number, ReminderLetter letter);

// The menu's window.
void remind_single_invoice();

}  // namespace receivables
