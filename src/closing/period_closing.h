#pragma once
// "Monats - Abschluß" (1) and "Jahres - Abschluß" (2): the form of
// one-character answers, started with F1; F8 prints an earlier closing
// again.
#include <string>

namespace closing {

void period_closing(int kind);

// The answers of a form as they stand when F1 starts the closing.
struct ClosingAnswers {
  bool print_customers = false, reset_customers = false;
  bool print_articles = false, reset_articles = false;
  bool print_staff = false;  // hours and wages of the staff on the period's invoiced orders
  bool delete_invoices = false, paid_only = false;
  std::string cut_off = "        ";
};
// Runs a closing with those answers (the month: kind 1, the year: 2).
// Questions and messages on the screen; `today` "tt.mm.jj".
void run_closing(int kind, const ClosingAnswers& answers, const std::string& today);

}  // namespace closing
