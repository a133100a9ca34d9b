#pragma once
// The reminder run over a range of customers: one letter per customer and
// dunning level for the invoices that are due, printed first; the levels
// of the invoices in the letters are raised only after the letters were
// delivered, in one store transaction.
#include <functional>
#include <string>
#include <vector>

#include "lists/list_engine.h"
#include "receivables/reminder_letter.h"

namespace receivables {

struct ReminderRun {
  int letters = 0;
  std::vector<std::string> invoices;  // the invoice numbers reminded, in the order printed
  bool stopped = false;               // the user ended the run
};

// The customers' order and range as the dialog fills it (number or name).
lists::ListDefinition customer_range_list();

// Prints the letters of the customers in `customers` into the current
// job. `letter` gives the date, parameters and page length; `stop` is
// asked after each customer (true ends the run).
ReminderRun print_reminder_letters(const lists::ListSelection& customers, ReminderLetter letter,
                                   const std::function<bool()>& stop = {});

// Raises the level of each invoice and sets its state date to `today`, all
// in one transaction, merged into what other workstations stored. 0, or
// the store's error with `failed` the invoice at fault (nothing raised).
int raise_reminded_levels(const std::vector<std::string>& invoices, const std::string& today, std::string& failed);

// The menu's customer run: range, printer, letters, levels.
void print_reminders();

}  // namespace receivables
