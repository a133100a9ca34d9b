#pragma once
// The bonus evaluation of an order ("Prämienauswertung": the measured work
// valued by its labour only, the target of the site) and the bonus
// settlement ("Erfolgsprämien-Abrechnung"): the hours booked on the order
// per staff member, their pay, the success against the target and each
// worker's share of it.
#include <string>
#include <vector>

#include "calc/order_document.h"
#include "print/page_state.h"

namespace personnel {

struct SettledWorker {
  std::string staff;  // 3 characters
  std::string name;   // 30 characters; "Personal-Nr. nnn gelöscht !" without a staff record
  double wage = 0;    // per hour; 0 without a staff record
  double hours = 0;
  double pay = 0;
  double bonus = 0;
};

struct Settlement {
  double target = 0;  // V: the labour value of the measured work
  double setup = 0;   // E: the set-up allowance (labour overhead % of V)
  double labour = 0;  // the pay of all workers
  double success = 0; // E + V - labour
  double rate = 0;    // bonus in percent of the pay
  std::vector<SettledWorker> workers;  // those with hours, in staff order
};

// The figures of the settlement from the target, the order's labour
// overhead percent and the workers with their hours and wages. Workers
// whose hours come to nothing are left out. Without any pay there is no
// rate to share out: the rate and every bonus are 0.
Settlement settle(double target, double overhead_percent, std::vector<SettledWorker> workers);

// The workers of the order's time records with their hours summed and
// their names and wages from the personnel file. 0, or the store's error.
[[nodiscard]] int workers_of_order(const std::string& order_number, std::vector<SettledWorker>& out);

// Prints the bonus evaluation of the loaded document into the open job
// (page heads of its kind, one line per measured position with its labour
// value, the site sum); `target` gets the site's net sum. 0, or 1 when the
// user ended the printout with ESC (" Ausdruck beenden (J/N) : ").
int print_bonus_evaluation(calc::OrderDocument& doc, print::PageState& ps, double& target);

// Results of print_bonus_settlement.
constexpr int SETTLEMENT_PRINTED = 0;
constexpr int SETTLEMENT_CANCELLED = 1;   // ended with ESC during the evaluation: no settlement
constexpr int SETTLEMENT_NO_TIMES = -1;   // only the evaluation was printed
constexpr int SETTLEMENT_NO_ORDER = -2;   // the order could not be read (message shown)
constexpr int SETTLEMENT_NOT_PRINTED = -3; // the printout did not get through

// Prints the evaluation and the settlement of the order on printer 1 and
// stores the success in the order record. `out` (may be null) gets the
// figures.
int print_bonus_settlement(const std::string& order_number, Settlement* out = nullptr);

}  // namespace personnel
