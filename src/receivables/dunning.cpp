/*
 * Sends menu variant 1 to the single-invoice window and other values to the run.
 */
#include "receivables/dunning.h"

#include "receivables/dunning_run.h"
#include "receivables/single_reminder.h"

namespace receivables {

void dunning(int variant) {
  if (variant == 1) remind_single_invoice();
  else print_reminders();
}

}  // namespace receivables
